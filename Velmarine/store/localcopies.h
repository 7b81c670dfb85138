#pragma once
// Decoded copies of the cached lists that the labels read while views are drawn: "projectsData"
// of both stores, and "proposalsData", "clientsData" and "ratecardsData" of the preferences.
// A label then costs a hash lookup, never a read and a JSON decoding.
//
// Invalidation: a copy is decoded at its first read and dropped as soon as its store announces
// a change of its key (Settings::changed and SyncStore::changed, which the store forwards to
// preferenceChanged() and syncedChanged()). Every write and removal of these keys goes through
// those two objects — the store's own caching, the data reset, tests — so the next read after
// any change decodes the bytes as they are then.
//
// The data reset removes the stored copies for the next start only: keepAll(), just before,
// keeps what they hold for the rest of the run. What is stored afterwards comes first; what
// was kept fills in what no store holds any more.

#include "records.h"
#include "settingkeys.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <functional>
#include <optional>

class LocalCopies {
public:
    using Names = QMap<QString, QString>;
    using RateCards = QMap<QString, QList<records::ProjectRateCard>>;
    using Reader = std::function<QByteArray(const SettingKey<QByteArray> &key)>;

    // A list of projects with the position of the first project of each id. It keeps its own
    // (shared) copy of the list, so what find() gives stays valid as long as the index lives.
    class Projects {
    public:
        Projects() = default;
        explicit Projects(QList<records::Project> list);
        // The first project with that id (exact comparison), or nothing.
        const records::Project *find(const QString &id) const;
        const QList<records::Project> &list() const { return m_list; }

    private:
        QList<records::Project> m_list;
        QHash<QString, qsizetype> m_first;
    };

    LocalCopies(Reader preferenceBytes, Reader syncedBytes);

    // Absent or unreadable data gives an empty list.
    const Projects &syncedProjects() const;
    const Projects &preferenceProjects() const;
    // A project of the copies: the key-value copy, then the preferences copy, then what was
    // kept of each; null when none knows it. For immediate use: invalid once a copy changes.
    const records::Project *project(const QString &id) const;
    // Nothing when absent or unreadable.
    const std::optional<Names> &proposals() const;
    const std::optional<Names> &clients() const;
    const std::optional<RateCards> &preferenceRateCards() const;

    // Drop what was decoded from that key; true when one of the copies comes from it.
    bool preferenceChanged(const QString &key);
    bool syncedChanged(const QString &key);
    // Keeps what every copy holds now for the rest of the run, whatever later happens to the
    // stored copies.
    void keepAll();

private:
    template <class T>
    struct Slot {
        mutable std::optional<T> stored; // decoded from the key; unset until the first read after a drop
        mutable std::optional<T> value;  // `stored` over `kept`, as the accessors give it
        T kept{};                        // what keepAll() kept
    };
    template <class T>
    const T &load(const Slot<T> &slot, const Reader &read, const SettingKey<QByteArray> &key) const;
    template <class T>
    const T &loadStored(const Slot<T> &slot, const Reader &read, const SettingKey<QByteArray> &key) const;
    template <class T>
    static void drop(Slot<T> &slot);
    template <class T>
    void keep(Slot<T> &slot, const Reader &read, const SettingKey<QByteArray> &key);

    Reader m_preferenceBytes;
    Reader m_syncedBytes;
    Slot<Projects> m_syncedProjects;
    Slot<Projects> m_preferenceProjects;
    Slot<std::optional<Names>> m_proposals;
    Slot<std::optional<Names>> m_clients;
    Slot<std::optional<RateCards>> m_preferenceRateCards;
};
