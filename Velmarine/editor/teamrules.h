#pragma once
// The rules of the editor's team section, without widgets: the firm a person is listed
// under, the chips of one firm, a tap on a chip and the people chosen when the section is
// shown.

#include "records.h"

#include <QList>
#include <QSet>
#include <optional>

namespace TeamRules {

using User = records::User;
using EntityType = records::EntityType;

// The firm of the "userEntity" setting; `tisserans` when the text is none of the raw values.
EntityType entityFromSetting(const QString &userEntity);
// "7_tisserans" (exactly) is listed under `tisserans`; any other text under `miraSolene`.
EntityType firmOf(const User &person);
// The people listed under `entity`, in the order of `users` (nobody under `interne`).
QList<User> members(const QList<User> &users, EntityType entity);

// A tap on `person`: toggles it when several people are allowed, else makes it the only one.
QSet<User> tapped(QSet<User> chosen, const User &person, bool multiUser);

// The people chosen when the section is shown: the first person of `users` named by each
// pseudo of the sprint's `_users` (possibly nobody), or else the one named by its
// `assigned_people`, or else the one named `userName`. Nothing: the choice stays as it is.
std::optional<QSet<User>> preselection(const QList<User> &users, const records::Sprint &sprint,
                                       const QString &userName);

} // namespace TeamRules
