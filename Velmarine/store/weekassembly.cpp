#include "weekassembly.h"

#include <QHash>
#include <algorithm>
#include <queue>
#include <set>

namespace WeekAssembly {

namespace {

// An item's place in the list with its instants, read once.
struct Timed {
    qsizetype index;
    QDateTime start;
    QDateTime end;
};

void stableSortByStart(QList<Timed> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const Timed &a, const Timed &b) { return a.start < b.start; });
}

// Overlap groups: an item joins the group holding a member that ends after its start. Items
// come in start order, so once a group's latest end is at or before an item's start no
// later item can join it: only the group opened last can ever take the next item.
QList<QList<Timed>> cluster(const QList<Timed> &sorted)
{
    QList<QList<Timed>> groups;
    QDateTime openEnd;
    for (const Timed &t : sorted) {
        if (!groups.isEmpty() && openEnd > t.start) {
            groups.last().append(t);
            openEnd = std::max(openEnd, t.end);
        } else {
            groups.append({t});
            openEnd = t.end;
        }
    }
    return groups;
}

// Columns within one group: the lowest-numbered column whose last item ended at or before
// the item's start, else a new one. Returns the column of each member and the group's count.
std::pair<QList<qint64>, qint64> placeColumns(const QList<Timed> &group)
{
    using Busy = std::pair<QDateTime, qint64>; // end, column
    const auto later = [](const Busy &a, const Busy &b) { return a.first > b.first; };
    std::priority_queue<Busy, std::vector<Busy>, decltype(later)> busy(later);
    std::set<qint64> free;
    qint64 opened = 0;
    QList<qint64> columns;
    columns.reserve(group.size());
    for (const Timed &t : group) {
        // Starts only grow within a group, so a column freed now stays free for what follows.
        while (!busy.empty() && busy.top().first <= t.start) {
            free.insert(busy.top().second);
            busy.pop();
        }
        qint64 c;
        if (!free.empty()) {
            c = *free.begin();
            free.erase(free.begin());
        } else {
            c = opened++;
        }
        busy.push({t.end, c});
        columns.append(c);
    }
    return {columns, opened};
}

template <class R>
QList<R> layout(const QList<R> &items, const QList<Timed> &candidates)
{
    QList<R> result = items;
    // The layout fields go to the first item of each id.
    QHash<QString, qsizetype> firstById;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QString id = text::nfc(result[i].id);
        if (!firstById.contains(id))
            firstById.insert(id, i);
    }
    QList<Timed> sorted = candidates;
    stableSortByStart(sorted);
    for (const QList<Timed> &group : cluster(sorted)) {
        const auto [columns, total] = placeColumns(group);
        for (qsizetype k = 0; k < group.size(); ++k)
            result[firstById.value(text::nfc(items[group[k].index].id))]._columnIndex = columns[k];
        for (const Timed &t : group)
            result[firstById.value(text::nfc(items[t.index].id))]._totalColumns = total;
    }
    return result;
}

QList<Timed> timedSprints(const QList<records::Sprint> &sprints)
{
    QList<Timed> out;
    for (qsizetype i = 0; i < sprints.size(); ++i) {
        if (isTimed(sprints[i]))
            out.append({i, sprints[i].startDateTime(), sprints[i].endDateTime()});
    }
    return out;
}

QList<Timed> allReservations(const QList<records::Reservation> &reservations)
{
    QList<Timed> out;
    out.reserve(reservations.size());
    for (qsizetype i = 0; i < reservations.size(); ++i)
        out.append({i, reservations[i].startDateValue(), reservations[i].endDateValue()});
    return out;
}

// The merge key: title, days and hours, texts by canonical equivalence, an absent hour apart
// from an empty one.
QString mergeKey(const records::Sprint &s)
{
    const auto hour = [](const std::optional<QString> &h) { return h ? QStringLiteral("+") + text::nfc(*h) : QStringLiteral("-"); };
    const QChar sep(0x1F);
    return text::nfc(s.title) + sep + text::nfc(s.start_date) + sep + hour(s.start_hour) + sep +
           text::nfc(s.end_date) + sep + hour(s.end_hour);
}

} // namespace

bool isTimed(const records::Sprint &sprint)
{
    return sprint.start_hour.has_value() && !(sprint.end_hour.has_value() && sprint.end_hour->isEmpty());
}

QList<records::Sprint> mergeDuplicateSprints(const QList<records::Sprint> &sprints)
{
    QList<records::Sprint> out;
    QHash<QString, qsizetype> groupOf;
    for (const records::Sprint &s : sprints) {
        const QString key = mergeKey(s);
        const auto it = groupOf.constFind(key);
        if (it == groupOf.constEnd()) {
            groupOf.insert(key, out.size());
            records::Sprint first = s;
            first._users = QStringList{s.assigned_people};
            out.append(first);
        } else {
            out[*it]._users->append(s.assigned_people);
        }
    }
    return out;
}

QList<records::Sprint> filterForPeople(const QList<records::Sprint> &sprints, const QSet<QString> &pseudos)
{
    QSet<QString> chosen;
    for (const QString &p : pseudos)
        chosen.insert(text::nfc(p));
    QList<records::Sprint> out;
    for (const records::Sprint &s : sprints) {
        bool keep = chosen.contains(text::nfc(s.assigned_people));
        if (!keep && s._users)
            keep = std::any_of(s._users->begin(), s._users->end(), [&](const QString &u) { return chosen.contains(text::nfc(u)); });
        if (!keep)
            keep = s.assigned_people == QLatin1String("holiday");
        if (keep)
            out.append(s);
    }
    return out;
}

void sortSprintsByStart(QList<records::Sprint> &sprints)
{
    QList<Timed> keys;
    keys.reserve(sprints.size());
    for (qsizetype i = 0; i < sprints.size(); ++i)
        keys.append({i, sprints[i].startDateTime(), {}});
    stableSortByStart(keys);
    QList<records::Sprint> sorted;
    sorted.reserve(sprints.size());
    for (const Timed &k : keys)
        sorted.append(sprints[k.index]);
    sprints = sorted;
}

void sortReservationsByStart(QList<records::Reservation> &reservations)
{
    QList<Timed> keys = allReservations(reservations);
    stableSortByStart(keys);
    QList<records::Reservation> sorted;
    sorted.reserve(reservations.size());
    for (const Timed &k : keys)
        sorted.append(reservations[k.index]);
    reservations = sorted;
}

QList<QList<records::Sprint>> clusterTimedSprints(const QList<records::Sprint> &sprints)
{
    QList<Timed> timed = timedSprints(sprints);
    stableSortByStart(timed);
    QList<QList<records::Sprint>> out;
    for (const QList<Timed> &group : cluster(timed)) {
        QList<records::Sprint> members;
        for (const Timed &t : group)
            members.append(sprints[t.index]);
        out.append(members);
    }
    return out;
}

QList<QList<records::Reservation>> clusterReservations(const QList<records::Reservation> &reservations)
{
    QList<Timed> all = allReservations(reservations);
    stableSortByStart(all);
    QList<QList<records::Reservation>> out;
    for (const QList<Timed> &group : cluster(all)) {
        QList<records::Reservation> members;
        for (const Timed &t : group)
            members.append(reservations[t.index]);
        out.append(members);
    }
    return out;
}

QList<records::Sprint> layoutSprintColumns(const QList<records::Sprint> &sprints)
{
    return layout(sprints, timedSprints(sprints));
}

QList<records::Reservation> layoutReservationColumns(const QList<records::Reservation> &reservations)
{
    return layout(reservations, allReservations(reservations));
}

std::optional<qint64> maxColumnKey(const QMap<qint64, QDateTime> &columns)
{
    if (columns.isEmpty())
        return std::nullopt;
    return columns.lastKey();
}

} // namespace WeekAssembly
