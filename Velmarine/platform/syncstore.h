#pragma once
// The synchronised key-value store: one JSON file ($XDG_DATA_HOME/Velmarine/sync-store.json)
// mapping keys to JSON values, replaced by a complete, checked write on every change (a write
// that fails keeps the previous file and the values in memory).

#include <QJsonObject>
#include <QObject>
#include <QString>

class SyncStore : public QObject {
    Q_OBJECT
public:
    explicit SyncStore(const QString &filePath, QObject *parent = nullptr);
    // The application's store, at its standard place.
    static SyncStore &shared();
    static QString defaultPath();

    // The value's JSON bytes (compact); empty when absent.
    QByteArray data(const QString &key) const;
    void setData(const QString &key, const QByteArray &json);
    void remove(const QString &key);
    bool contains(const QString &key) const;
    // Writes the file now (every change already does; kept for callers that ask). False when
    // the file could not be written: the previous one stays, and writeError() says why.
    bool synchronize();
    // Why the last write failed, in French; empty after a successful one.
    QString writeError() const { return m_writeError; }
    QString filePath() const { return m_path; }

Q_SIGNALS:
    void changed(const QString &key);

private:
    void load();
    QString m_path;
    QJsonObject m_values;
    QString m_writeError;
};
