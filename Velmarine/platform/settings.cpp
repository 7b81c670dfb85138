#include "settings.h"

Settings::Settings(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmarine"),
                                             QStringLiteral("Velmarine")))
{
}

Settings::Settings(const QString &iniPath, QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    m_settings->setFallbacksEnabled(false);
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
    Q_EMIT changed(key);
}

QString Settings::fileName() const
{
    return m_settings->fileName();
}

void Settings::sync()
{
    m_settings->sync();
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
