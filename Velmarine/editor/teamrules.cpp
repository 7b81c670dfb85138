/*
 * Widget-free rules for the editor's team section. A person's firm depends only on whether their
 * entity text is one exact value. members filters a user list by firm and keeps its order. tapped
 * applies one chip tap to a chosen set. preselection picks who is chosen when the section appears.
 * Pseudos are matched with the first user in the list winning, so a duplicated pseudo always
 * resolves to the earliest entry.
 */
#include "teamrules.h"

namespace TeamRules {

namespace {
const QString tisseransRaw = QStringLiteral("7_tisserans");

std::optional<User> firstNamed(const QList<User> &users, const QString &pseudo)
{
    for (const User &person : users) {
        if (person.pseudo == pseudo)
            return person;
    }
    return std::nullopt;
}
} // namespace

EntityType entityFromSetting(const QString &userEntity)
{
    return json::enumFromText<EntityType>(userEntity).value_or(EntityType::tisserans);
}

EntityType firmOf(const User &person)
{
    return person.entity == tisseransRaw ? EntityType::tisserans : EntityType::miraSolene;
}

QList<User> members(const QList<User> &users, EntityType entity)
{
    QList<User> out;
    for (const User &person : users) {
        if (firmOf(person) == entity)
            out.append(person);
    }
    return out;
}

// `chosen` arrives by value, so the caller's set is never touched; in single mode it is discarded
// even when the same person is tapped again.
QSet<User> tapped(QSet<User> chosen, const User &person, bool multiUser)
{
    if (!multiUser)
        return {person};
    if (chosen.contains(person))
        chosen.remove(person);
    else
        chosen.insert(person);
    return chosen;
}

std::optional<QSet<User>> preselection(const QList<User> &users, const records::Sprint &sprint, const QString &userName)
{
    // A present but empty `_users` still takes this branch and returns an empty set, not nullopt,
    // so `assigned_people` and `userName` are not tried.
    if (sprint._users) {
        QSet<User> chosen;
        for (const QString &pseudo : *sprint._users) {
            if (const auto person = firstNamed(users, pseudo))
                chosen.insert(*person);
        }
        return chosen;
    }
    if (const auto person = firstNamed(users, sprint.assigned_people))
        return QSet<User>{*person};
    if (const auto person = firstNamed(users, userName))
        return QSet<User>{*person};
    return std::nullopt;
}

} // namespace TeamRules
