/*
 * Holds every value in one QJsonObject, read once from the file at construction. Each setData or
 * remove that really changes a value rewrites the whole file through CheckedWrite::replaceFile,
 * then emits changed with the key. Reads answer from memory only, so after a failed write memory
 * is ahead of the disk until a later write succeeds.
 */
#include "syncstore.h"

#include "checkedwrite.h"
#include "diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

SyncStore::SyncStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_path(filePath)
{
    load();
}

QString SyncStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Velmarine/sync-store.json");
}

SyncStore &SyncStore::shared()
{
    // Created on the first call and never deleted.
    static SyncStore *instance = new SyncStore(defaultPath());
    return *instance;
}

void SyncStore::load()
{
    QFile file(m_path);
    // An absent or unreadable file starts the store empty without a message. A file that is not a
    // JSON object is left on disk until the next successful write replaces it.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        Diagnostics::print(QStringLiteral("❌ sync store unreadable, starting empty: ") + Diagnostics::outside(m_path));
        return;
    }
    m_values = doc.object();
}

QByteArray SyncStore::data(const QString &key) const
{
    const QJsonValue v = m_values.value(key);
    // An absent key, or a number, boolean or null read from the file, gives empty bytes.
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isString())
        return v.toString().toUtf8();
    return {};
}

void SyncStore::setData(const QString &key, const QByteArray &json)
{
    // JSON lists and objects are kept as such (readable file); anything else as text.
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Bytes that are not a JSON list or object, invalid JSON included, are kept as text, so data()
    // returns them unchanged. A list is returned compacted instead: "[1, 2]" comes back as
    // "[1,2]".
    QJsonValue value;
    if (doc.isArray())
        value = doc.array();
    else if (doc.isObject())
        value = doc.object();
    else
        value = QString::fromUtf8(json);
    // An equal value writes nothing and emits nothing. An absent key never matches.
    if (m_values.value(key) == value)
        return;
    m_values.insert(key, value);
    // The write comes before the signal, so writeError() already describes this change when
    // listeners run.
    synchronize();
    Q_EMIT changed(key);
}

void SyncStore::remove(const QString &key)
{
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    synchronize();
    Q_EMIT changed(key);
}

bool SyncStore::contains(const QString &key) const
{
    return m_values.contains(key);
}

bool SyncStore::synchronize()
{
    // The values stay in memory whatever happens: the next write carries them all again.
    const QString folder = QFileInfo(m_path).absolutePath();
    std::optional<QString> failure;
    if (!QDir().mkpath(folder))
        failure = QStringLiteral("impossible de créer le dossier ") + folder;
    else
        failure = CheckedWrite::replaceFile(m_path, QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    // A successful write clears the previous failure's text.
    m_writeError = failure.value_or(QString());
    if (failure) {
        Diagnostics::print(QStringLiteral("❌ sync store not written: ") + Diagnostics::outside(*failure));
        return false;
    }
    return true;
}
