#pragma once
// The displayed week built from the loaded one: the multi-user merge of shared sprints, the
// people filter and the overlap columns of timed sprints and of bookings. Pure functions:
// each item's instants are read once per run, and items are indexed by id and merge key
// instead of scanned, so a run stays near-linear.

#include "records.h"

#include <QDateTime>
#include <QMap>
#include <QSet>

namespace WeekAssembly {

// The key that merges copies of one shared sprint: title, days and hours, texts by canonical
// equivalence, an absent hour apart from an empty one.
QString mergeKey(const records::Sprint &sprint);
// mergeKey(sprint) == key, without building the key when the sprint's texts are already NFC.
bool hasMergeKey(const records::Sprint &sprint, QStringView key);

// Copies of sprints with equal title, days and hours merged into the first one, whose
// `_users` lists everybody's pseudo in load order.
QList<records::Sprint> mergeDuplicateSprints(QList<records::Sprint> sprints);

// The sprints of the chosen pseudos (own pseudo or one in `_users`) and the public holidays.
QList<records::Sprint> filterForPeople(QList<records::Sprint> sprints, const QSet<QString> &pseudos);

// A sprint with hours on the timed grid (a start hour, and an end hour that is not "").
bool isTimed(const records::Sprint &sprint);

// Stable sorts by start instant.
void sortSprintsByStart(QList<records::Sprint> &sprints);
void sortReservationsByStart(QList<records::Reservation> &reservations);

// Groups of overlapping items, each in start order (timed sprints only for sprints). Items
// overlap day by day: an item over several days is in the group of each of its days.
QList<QList<records::Sprint>> clusterTimedSprints(const QList<records::Sprint> &sprints);
QList<QList<records::Reservation>> clusterReservations(const QList<records::Reservation> &reservations);

// The same list, same order, with `_columnIndex` and `_totalColumns` set (on the first item
// of each id) for every item of an overlap group. An item over several days takes a column
// on each day among the items of that day only: `_columnIndex` and `_totalColumns` are those
// of its start day, `_laterDayColumns` those of the following days up to the Sunday of its
// week (absent for an item of one day).
QList<records::Sprint> layoutSprintColumns(QList<records::Sprint> sprints);
QList<records::Reservation> layoutReservationColumns(QList<records::Reservation> reservations);

// The largest column number of a column table, or nothing when it is empty.
std::optional<qint64> maxColumnKey(const QMap<qint64, QDateTime> &columns);

} // namespace WeekAssembly
