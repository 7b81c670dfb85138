#pragma once
// The rules by which the sidebar and the toolbar chips show and choose people, without
// widgets: the user's own firm, the groups by firm and their order, toggling a person in the
// choice and what a change of the choice asks of the week.

#include "people.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace PeopleFilter {

using User = records::User;

// The raw value of the user's own firm: the setting's text when it is one of the three raw
// values, "7_tisserans" for anything else (the empty text included).
QString ownEntityRaw(const QString &userEntitySetting);

// Whether a person belongs to the own firm (plain text equality of `entity`).
bool isOwnEntity(const User &person, const QString &ownRaw);
// Whether a firm's text differs from the own firm's raw value.
bool isOtherEntity(const QString &entity, const QString &ownRaw);

// The people of one `entity` text, in the order of the store's list.
struct PeopleGroup {
    QString key;
    QList<User> people;
};

// Whether group `a` comes before group `b`: ascending keys when the own firm is
// "7_tisserans", descending otherwise; keys compare in Unicode scalar order.
bool entityOrder(const PeopleGroup &a, const PeopleGroup &b, const QString &ownRaw);
// One group per distinct `entity` text, sorted with entityOrder.
QList<PeopleGroup> groupPeopleByEntity(const QList<User> &users, const QString &ownRaw);
// The header of a group: "7°tisserans" for the key "7_tisserans", "Mirasolene" otherwise.
QString sectionTitle(const QString &key);

// The choice with the person removed when a record equal in all four fields is in it,
// added otherwise.
QSet<User> toggled(QSet<User> chosen, const User &person);

// What a change of the choice asks for: a reload from the back end, or a rebuild of the
// week already loaded.
enum class SelectionEffect { reload, rebuild };
// A reload for the first choice after an empty one, when a firm other than the own one
// enters the choice, and whenever a chosen person is not among `loaded` (the pseudos the
// week in the store was loaded for): a rebuild would show nothing of theirs. A rebuild
// otherwise (removals included).
SelectionEffect selectionEffect(const QSet<User> &before, const QSet<User> &after, const QString &ownRaw,
                                const QStringList &loaded);

} // namespace PeopleFilter
