#include "localcopies.h"

namespace {
const QString projectsKey = QStringLiteral("projectsData");
const QString proposalsKey = QStringLiteral("proposalsData");
const QString clientsKey = QStringLiteral("clientsData");
const QString rateCardsKey = QStringLiteral("ratecardsData");

template <class T>
T decoded(const QByteArray &bytes)
{
    if constexpr (std::is_same_v<T, LocalCopies::Projects>)
        return LocalCopies::Projects(
            json::tryDecode<QList<records::Project>>(bytes).value_or(QList<records::Project>{}));
    else
        return json::tryDecode<typename T::value_type>(bytes);
}
} // namespace

LocalCopies::Projects::Projects(QList<records::Project> list)
    : m_list(std::move(list))
{
    m_first.reserve(m_list.size());
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const QString &id = std::as_const(m_list)[i].id; // no detach: the data stays shared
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
const T &LocalCopies::load(const Slot<T> &slot, const Reader &read, const QString &key) const
{
    if (!slot.value)
        slot.value.emplace(decoded<T>(read(key)));
    return *slot.value;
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
    if (key == projectsKey)
        m_preferenceProjects.value.reset();
    else if (key == proposalsKey)
        m_proposals.value.reset();
    else if (key == clientsKey)
        m_clients.value.reset();
    else if (key == rateCardsKey)
        m_preferenceRateCards.value.reset();
    else
        return false;
    return true;
}

bool LocalCopies::syncedChanged(const QString &key)
{
    if (key != projectsKey)
        return false;
    m_syncedProjects.value.reset();
    return true;
}
