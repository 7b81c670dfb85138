#include "settings.h"

#include "checkedwrite.h"
#include "diagnostics.h"

#include <QFile>
#include <cmath>
#include <optional>
#include <sys/stat.h>

namespace {

// The number of "key=value" lines of an INI text, and whether it ends with a whole line. Qt
// writes one line per key (line breaks in values are escaped), so a file cut short has fewer
// of them or ends inside a line.
struct IniShape {
    qsizetype keyLines = 0;
    bool endsWithLine = true;
};

IniShape iniShape(const QByteArray &bytes)
{
    IniShape shape;
    shape.endsWithLine = bytes.isEmpty() || bytes.endsWith('\n');
    for (const QByteArray &rawLine : bytes.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('[') || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.contains('='))
            ++shape.keyLines;
    }
    return shape;
}

// Which file a path names: Qt replaces a settings file by renaming a new one over it, so a
// write that happened changes the identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;

    static std::optional<FileIdentity> of(const QString &path)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return std::nullopt;
        return FileIdentity{info.st_dev, info.st_ino};
    }
};

} // namespace

Settings::Settings(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmarine"),
                                             QStringLiteral("Velmarine")))
{
    m_fileExisted = QFile::exists(fileName());
    m_lastComplete = fileBytes();
}

Settings::Settings(const QString &iniPath, QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    m_settings->setFallbacksEnabled(false);
    m_fileExisted = QFile::exists(fileName());
    m_lastComplete = fileBytes();
}

Settings::~Settings() = default;

Settings &Settings::shared()
{
    static Settings *instance = new Settings();
    return *instance;
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings->value(key, defaultValue);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    if (m_settings->contains(key) && m_settings->value(key) == value)
        return;
    m_settings->setValue(key, value);
    save(key);
    Q_EMIT changed(key);
}

bool Settings::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void Settings::remove(const QString &key)
{
    if (!m_settings->contains(key))
        return;
    m_settings->remove(key);
    save(key);
    Q_EMIT changed(key);
}

QString Settings::fileName() const
{
    return m_settings->fileName();
}

bool Settings::sync()
{
    return save(QString());
}

QByteArray Settings::fileBytes() const
{
    QFile file(fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

qsizetype Settings::ownKeyCount() const
{
    const bool fallbacks = m_settings->fallbacksEnabled();
    m_settings->setFallbacksEnabled(false);
    const qsizetype count = m_settings->allKeys().size();
    m_settings->setFallbacksEnabled(fallbacks);
    return count;
}

bool Settings::save(const QString &key)
{
    // QSettings keeps its first error for good and reports success after a failed buffered
    // write, so the file itself tells: a change replaces it by a new one (Qt writes a new file
    // and renames it over the old), which must hold every key, each on a whole line.
    const QString path = fileName();
    const std::optional<FileIdentity> before = FileIdentity::of(path);
    m_settings->sync();
    const std::optional<FileIdentity> after = FileIdentity::of(path);
    const QByteArray bytes = fileBytes();
    const IniShape shape = iniShape(bytes);
    const qsizetype keys = ownKeyCount();
    QString reason;
    if (!key.isEmpty() && (!after || after == before))
        reason = QStringLiteral("le fichier %1 ne peut pas être écrit (dossier en lecture seule, plein ou absent)");
    else if ((keys > 0 && !after) || !shape.endsWithLine || shape.keyLines != keys)
        reason = QStringLiteral("le fichier %1 n'a été écrit qu'en partie (disque plein ?)");
    if (reason.isEmpty()) {
        m_lastComplete = bytes;
        m_fileExisted = after.has_value();
        m_saveError.clear();
        return true;
    }
    reason = reason.arg(path);
    const QString label = key.isEmpty() ? QStringLiteral("❌ Réglages non enregistrés : ")
                                        : QStringLiteral("❌ Réglage « %1 » non enregistré : ").arg(key);
    Diagnostics::print(label + Diagnostics::outside(reason));
    if (after != before) {
        // A cut file took the place of the complete one: the complete one goes back, and the
        // values held become its values again, so that what is shown is what is kept.
        std::optional<QString> restoreFailure;
        if (m_fileExisted)
            restoreFailure = CheckedWrite::replaceFile(path, m_lastComplete);
        else if (!QFile::remove(path))
            restoreFailure = QStringLiteral("impossible d'effacer ") + path;
        if (restoreFailure)
            Diagnostics::print(QStringLiteral("❌ Réglages précédents non rétablis : ") +
                               Diagnostics::outside(*restoreFailure));
        else
            m_settings->sync();
    }
    m_saveError = reason;
    Q_EMIT saveFailed(key, reason);
    return false;
}

QString Settings::text(const QString &key, const QString &defaultValue) const
{
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return defaultValue;
    // An INI value written by hand without quotes ("16,38") reads as a list of texts.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

QByteArray Settings::bytes(const QString &key) const
{
    return m_settings->value(key).toByteArray();
}

bool Settings::flag(const QString &key, bool defaultValue) const
{
    const QVariant v = m_settings->value(key);
    return v.isValid() ? v.toBool() : defaultValue;
}

std::optional<double> Settings::number(const SettingKey<double> &key) const
{
    bool ok = false;
    const double number = m_settings->value(key.name).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<QString> Settings::plainText(const SettingKey<QString> &key) const
{
    const QVariant v = m_settings->value(key.name);
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}
