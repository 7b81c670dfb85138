/*
 * Holds decoded copies of cached lists, loaded lazily through readers and merged with copies kept
 * for the run. A slot's stored decoding is made at first read and merged over the kept value. A
 * change notification drops both the stored decoding and the merged value, while the kept value
 * survives until the next keepAll().
 */
#include "localcopies.h"

namespace {
const SettingKey<QByteArray> &projectsKey = SettingKeys::projectsData;
const SettingKey<QByteArray> &proposalsKey = SettingKeys::proposalsData;
const SettingKey<QByteArray> &clientsKey = SettingKeys::clientsData;
const SettingKey<QByteArray> &rateCardsKey = SettingKeys::ratecardsData;

template <class T>
T decoded(const QByteArray &bytes)
{
    // A projects copy is never absent: bytes that are missing or cannot be decoded give an empty
    // list. The other copies stay optional.
    if constexpr (std::is_same_v<T, LocalCopies::Projects>)
        return LocalCopies::Projects(
            json::tryDecode<QList<records::Project>>(bytes).value_or(QList<records::Project>{}));
    else
        return json::tryDecode<typename T::value_type>(bytes);
}

// A stored copy over what was kept: the stored entries win.
LocalCopies::Projects over(const LocalCopies::Projects &stored, const LocalCopies::Projects &kept)
{
    // The stored list comes first, so find(), which indexes the first position of each id, returns
    // the stored project over a kept one with the same id.
    if (kept.list().isEmpty())
        return stored;
    return LocalCopies::Projects(stored.list() + kept.list());
}

template <class Map>
std::optional<Map> over(const std::optional<Map> &stored, const std::optional<Map> &kept)
{
    if (!kept)
        return stored;
    // Starting from the kept map and inserting the stored one overwrites equal keys, so stored
    // entries win. When nothing was kept, the stored optional is returned as is, even if empty.
    Map merged = *kept;
    if (stored)
        merged.insert(*stored);
    return merged;
}
} // namespace

LocalCopies::Projects::Projects(QList<records::Project> list)
    : m_list(std::move(list))
{
    m_first.reserve(m_list.size());
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        // Non-const indexing would detach, copying a list shared with the caller.
        const QString &id = std::as_const(m_list)[i].id; // no detach: the data stays shared
        // When ids repeat, the first position is kept. For example, ids a, b, a give a→0 and b→1.
        if (!m_first.contains(id))
            m_first.insert(id, i);
    }
}

const records::Project *LocalCopies::Projects::find(const QString &id) const
{
    const auto it = m_first.constFind(id);
    return it == m_first.constEnd() ? nullptr : &m_list[*it];
}

LocalCopies::LocalCopies(Reader preferenceBytes, Reader syncedBytes)
    : m_preferenceBytes(std::move(preferenceBytes))
    , m_syncedBytes(std::move(syncedBytes))
{
}

template <class T>
const T &LocalCopies::loadStored(const Slot<T> &slot, const Reader &read, const SettingKey<QByteArray> &key) const
{
    // The slot members are mutable, so const accessors can fill them. The reader is called only
    // once until the next drop.
    if (!slot.stored)
        slot.stored.emplace(decoded<T>(read(key)));
    return *slot.stored;
}

template <class T>
const T &LocalCopies::load(const Slot<T> &slot, const Reader &read, const SettingKey<QByteArray> &key) const
{
    // The merge is computed once, then reused until a drop.
    if (!slot.value)
        slot.value.emplace(over(loadStored(slot, read, key), slot.kept));
    return *slot.value;
}

template <class T>
void LocalCopies::drop(Slot<T> &slot)
{
    slot.stored.reset();
    slot.value.reset();
}

template <class T>
void LocalCopies::keep(Slot<T> &slot, const Reader &read, const SettingKey<QByteArray> &key)
{
    // Keeps the merged value, so a second keepAll() also retains what an earlier one kept.
    slot.kept = load(slot, read, key);
}

void LocalCopies::keepAll()
{
    keep(m_syncedProjects, m_syncedBytes, projectsKey);
    keep(m_preferenceProjects, m_preferenceBytes, projectsKey);
    keep(m_proposals, m_preferenceBytes, proposalsKey);
    keep(m_clients, m_preferenceBytes, clientsKey);
    keep(m_preferenceRateCards, m_preferenceBytes, rateCardsKey);
}

const records::Project *LocalCopies::project(const QString &id) const
{
    // The stored copies come before the kept ones, and synced comes before preferences. Each
    // stored copy is decoded here if it has not been yet.
    for (const Projects *copy : {&loadStored(m_syncedProjects, m_syncedBytes, projectsKey),
                                 &loadStored(m_preferenceProjects, m_preferenceBytes, projectsKey),
                                 &m_syncedProjects.kept, &m_preferenceProjects.kept}) {
        if (const records::Project *p = copy->find(id))
            return p;
    }
    return nullptr;
}

const LocalCopies::Projects &LocalCopies::syncedProjects() const
{
    return load(m_syncedProjects, m_syncedBytes, projectsKey);
}

const LocalCopies::Projects &LocalCopies::preferenceProjects() const
{
    return load(m_preferenceProjects, m_preferenceBytes, projectsKey);
}

const std::optional<LocalCopies::Names> &LocalCopies::proposals() const
{
    return load(m_proposals, m_preferenceBytes, proposalsKey);
}

const std::optional<LocalCopies::Names> &LocalCopies::clients() const
{
    return load(m_clients, m_preferenceBytes, clientsKey);
}

const std::optional<LocalCopies::RateCards> &LocalCopies::preferenceRateCards() const
{
    return load(m_preferenceRateCards, m_preferenceBytes, rateCardsKey);
}

bool LocalCopies::preferenceChanged(const QString &key)
{
    // A key that feeds no copy changes nothing and returns false.
    if (key == projectsKey.name)
        drop(m_preferenceProjects);
    else if (key == proposalsKey.name)
        drop(m_proposals);
    else if (key == clientsKey.name)
        drop(m_clients);
    else if (key == rateCardsKey.name)
        drop(m_preferenceRateCards);
    else
        return false;
    return true;
}

bool LocalCopies::syncedChanged(const QString &key)
{
    // Only the projects list is read from the synced store.
    if (key != projectsKey.name)
        return false;
    drop(m_syncedProjects);
    return true;
}
