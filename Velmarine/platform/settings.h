#pragma once
// The user's preferences: QSettings in INI syntax ($XDG_CONFIG_HOME/Velmarine/Velmarine.conf), with
// the installation-wide file as fallback. Typed accessors give each key's default while
// it is absent; every change is announced with the key.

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
    void sync();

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

private:
    std::unique_ptr<QSettings> m_settings;
};
