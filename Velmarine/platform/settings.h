#pragma once
// The user's preferences: QSettings in INI syntax ($XDG_CONFIG_HOME/Velmarine/Velmarine.conf), with
// the installation-wide file as fallback. The keys are named once, in settingkeys.h: get() reads
// one typed, with its default while it is absent; every change is announced with the key, and
// onChange() follows one key.
//
// Every change is written at once and the file read back: a file that could not be written,
// or was written only in part (a full disk, a file-size limit: Qt's own write reports success
// then), is a failed save. It is printed and announced (saveFailed), and a cut file is
// replaced by the last complete one again, whose values are then the ones held.

#include "settingkeys.h"

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QVariant>
#include <memory>
#include <optional>
#include <type_traits>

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

    // A key's value, or its default while it is absent.
    QString get(const SettingKey<QString> &key) const { return text(key.name, key.defaultValue); }
    bool get(const SettingKey<bool> &key) const { return flag(key.name, key.defaultValue); }
    // A value that is no finite number counts as absent.
    double get(const SettingKey<double> &key) const { return number(key).value_or(key.defaultValue); }
    QByteArray get(const SettingKey<QByteArray> &key) const { return bytes(key.name); }
    QDateTime get(const SettingKey<QDateTime> &key) const { return value(key.name).toDateTime(); }
    // A key's value as it is stored, without its default: nothing while it is absent or holds
    // no finite number.
    std::optional<double> number(const SettingKey<double> &key) const;
    // Nothing while it is absent or holds anything but one plain text (a value written
    // without quotes that holds a comma is a list).
    std::optional<QString> plainText(const SettingKey<QString> &key) const;

    template <class T>
    void set(const SettingKey<T> &key, const std::type_identity_t<T> &value)
    {
        setValue(key.name, QVariant::fromValue(value));
    }
    template <class T>
    bool contains(const SettingKey<T> &key) const
    {
        return contains(key.name);
    }
    template <class T>
    void remove(const SettingKey<T> &key)
    {
        remove(key.name);
    }

    // Runs `slot` after each change of `key` (its removal included), while `context` lives.
    template <class T, class Slot>
    QMetaObject::Connection onChange(const SettingKey<T> &key, const QObject *context, Slot slot)
    {
        return connect(this, &Settings::changed, context,
                       [name = key.name, slot = std::move(slot)](const QString &changed) {
                           if (changed == name)
                               slot();
                       });
    }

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
