#pragma once
// Whose sprints a week load asks for: the chosen people, then the people of the user's
// own firm who were not chosen.

#include "records.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace WeekPeople {

// The firm named by the setting "userEntity"; a text that names none counts as `tisserans`.
records::EntityType ownFirm(const QString &userEntityRaw);
// A person's firm for the load: `tisserans` for the entity text "7_tisserans", else `miraSolene`.
records::EntityType loadFirm(const records::User &person);

// The pseudos of `selectPeople` in the set's own order, then those of `users` (in list
// order) whose firm is the own firm and whose pseudo is not in the list yet.
QStringList forWeekLoad(const QSet<records::User> &selectPeople, const QList<records::User> &users,
                        const QString &userEntityRaw);

} // namespace WeekPeople
