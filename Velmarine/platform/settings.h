#pragma once
// The user's preferences: QSettings in INI syntax ($XDG_CONFIG_HOME/Velmarine/Velmarine.conf), with
// the installation-wide file as fallback. Typed accessors give each key's default while
// it is absent; every change is announced with the key.
//
// Every change is written at once and the file read back: a file that could not be written,
// or was written only in part (a full disk, a file-size limit: Qt's own write reports success
// then), is a failed save. It is printed and announced (saveFailed), and a cut file is
// replaced by the last complete one again, whose values are then the ones held.

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QVariant>
#include <memory>

class Settings : public QObject {
    Q_OBJECT
public:
    // The user's own settings (with the installation-wide fallback).
    Settings(QObject *parent = nullptr);
    // A settings file of its own (tests, previews): no fallback.
    explicit Settings(const QString &iniPath, QObject *parent = nullptr);
    ~Settings() override;

    // The application's instance.
    static Settings &shared();

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const;
    void setValue(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;
    void remove(const QString &key);
    QString fileName() const;
    // Writes the file now and checks it; false when it could not be written in full.
    bool sync();
    // Why the last save failed, in French; empty after a successful one.
    QString saveError() const { return m_saveError; }

    // Texts and bytes; an absent key gives the default.
    QString text(const QString &key, const QString &defaultValue = {}) const;
    QByteArray bytes(const QString &key) const;
    bool flag(const QString &key, bool defaultValue) const;

    // Keys of the application's behaviour, with their defaults.
    QString userName() const { return text(QStringLiteral("userName")); }
    QString userEntity() const { return text(QStringLiteral("userEntity"), QStringLiteral("7_tisserans")); }
    bool isMultiUser() const { return flag(QStringLiteral("isMultiUser"), true); }
    QString selectedBrowser() const { return text(QStringLiteral("selectedBrowser")); }

Q_SIGNALS:
    void changed(const QString &key);
    // A change of `key` (empty: a sync asked for) was not saved; `reason` in French.
    void saveFailed(const QString &key, const QString &reason);

private:
    // Writes and checks the file after a change of `key`; on failure prints, puts back the last
    // complete file if a cut one took its place, and announces it.
    bool save(const QString &key);
    // The user's own file as it is on disk.
    QByteArray fileBytes() const;
    // How many keys the user's own file holds (the installation-wide ones left out).
    qsizetype ownKeyCount() const;

    std::unique_ptr<QSettings> m_settings;
    // The file's content when it was last known complete (read at start, after each save).
    QByteArray m_lastComplete;
    bool m_fileExisted = false;
    QString m_saveError;
};
