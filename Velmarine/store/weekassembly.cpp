#include "weekassembly.h"

#include "clock.h"
#include "datetext.h"

#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <queue>

namespace WeekAssembly {

namespace {

// An item's place in the list with its instants (ms since 1970), read once; for an item over
// several days, one of its day parts (`piece` 0 on its start day, 1 on the next day, ...).
struct Timed {
    qsizetype index;
    qint64 start;
    qint64 end;
    qsizetype piece = 0;
};

// An item's start or end as read: the instant and its local day and time.
struct Moment {
    qint64 msecs;
    QDate day;
    QTime time;
};

// Reads the instants of one run. A local date-time conversion through the C library looks at
// the zone rules again each time (a zone-file read when TZ is unset), so one run reads the
// machine's zone once and works per distinct day: on a day whose UTC offset does not change,
// a wall-clock time converts by that offset; a day with a clock change gets full conversions.
class InstantReader {
public:
    qint64 sprintStart(const records::Sprint &s) { return dayHour(s.start_date, s.start_hour).msecs; }
    Moment sprintStartMoment(const records::Sprint &s) { return dayHour(s.start_date, s.start_hour); }
    Moment sprintEndMoment(const records::Sprint &s) { return dayHour(s.end_date, s.end_hour); }
    Moment bookingTime(const QString &text)
    {
        const auto parts = datetext::parseDayHourSeconds(text);
        return parts ? Moment{local(parts->first, parts->second), parts->first, parts->second} : now();
    }
    // 00:00 of a local day (the first time of the day that exists).
    qint64 dayStart(QDate day) { return local(day, QTime(0, 0)); }

private:
    Moment dayHour(const QString &day, const std::optional<QString> &hour)
    {
        const auto date = datetext::parseDay(day);
        const auto time = hour && !hour->isEmpty() ? datetext::parseHour(*hour) : std::optional<QTime>(QTime(0, 0));
        // An unreadable text stands for the present instant.
        return date && time ? Moment{local(*date, *time), *date, *time} : now();
    }

    qint64 local(QDate date, QTime time)
    {
        auto it = m_offsets.constFind(date);
        if (it == m_offsets.constEnd()) {
            // The local day lies within this UTC window whatever the zone.
            const int early = m_zone.offsetFromUtc(QDateTime(date.addDays(-1), QTime(10, 0), Qt::UTC));
            const int late = m_zone.offsetFromUtc(QDateTime(date.addDays(1), QTime(14, 0), Qt::UTC));
            it = m_offsets.insert(date, early == late ? std::optional<int>(early) : std::nullopt);
        }
        if (!*it)
            return datetext::localInstant(date, time).toMSecsSinceEpoch();
        return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() - qint64(**it) * 1000;
    }

    Moment now()
    {
        if (!m_now) {
            const QDateTime present = Clock::now();
            const QDateTime local = present.toLocalTime();
            m_now = Moment{present.toMSecsSinceEpoch(), local.date(), local.time()};
        }
        return *m_now;
    }

    const QTimeZone m_zone = QTimeZone::systemTimeZone();
    QHash<QDate, std::optional<int>> m_offsets; // UTC offset of a day without a clock change
    std::optional<Moment> m_now;
};

// The parts of an item from `start` to `end` that overlap other items: the whole item when
// it ends on its start day (or not after its start), otherwise one part per local day, from
// its start to the day's end, whole days, and the last day from its start to the item's end.
// Days after the Sunday of its start's week get no part: the grid shows an item in the week
// of its start only, so the columns of later days would serve nothing.
void appendDayParts(QList<Timed> &out, qsizetype index, const Moment &start, const Moment &end, InstantReader &read)
{
    // An end at 00:00 gives the day it starts no part.
    const QDate lastDay = end.time == QTime(0, 0) ? end.day.addDays(-1) : end.day;
    if (!start.day.isValid() || !lastDay.isValid() || lastDay <= start.day || end.msecs <= start.msecs) {
        out.append({index, start.msecs, end.msecs});
        return;
    }
    const QDate sunday = start.day.addDays(7 - start.day.dayOfWeek());
    const QDate bound = std::min(lastDay, sunday);
    qint64 from = start.msecs;
    qsizetype piece = 0;
    for (QDate day = start.day; day <= bound; day = day.addDays(1), ++piece) {
        const qint64 to = day == lastDay ? end.msecs : read.dayStart(day.addDays(1));
        out.append({index, from, to, piece});
        from = to;
    }
}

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
    qint64 openEnd = 0;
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
    using Busy = std::pair<qint64, qint64>; // end, column
    const auto later = [](const Busy &a, const Busy &b) { return a.first > b.first; };
    std::priority_queue<Busy, std::vector<Busy>, decltype(later)> busy(later);
    // The freed columns, lowest first.
    std::priority_queue<qint64, std::vector<qint64>, std::greater<>> free;
    qint64 opened = 0;
    QList<qint64> columns;
    columns.reserve(group.size());
    for (const Timed &t : group) {
        // Starts only grow within a group, so a column freed now stays free for what follows.
        while (!busy.empty() && busy.top().first <= t.start) {
            free.push(busy.top().second);
            busy.pop();
        }
        qint64 c;
        if (!free.empty()) {
            c = free.top();
            free.pop();
        } else {
            c = opened++;
        }
        busy.push({t.end, c});
        columns.append(c);
    }
    return {columns, opened};
}

template <class R>
QList<R> layout(QList<R> result, const QList<Timed> &candidates)
{
    // The layout fields go to the first item of each id: each item's first, found once.
    QHash<QString, qsizetype> firstById;
    firstById.reserve(result.size());
    QList<qsizetype> firstOf(result.size());
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QString id = text::nfc(std::as_const(result)[i].id);
        const auto it = firstById.constFind(id);
        firstOf[i] = it == firstById.constEnd() ? firstById.insert(id, i).value() : it.value();
        // The days of an item laid out before (a live edit may have shortened it) are worked
        // out anew.
        if (std::as_const(result)[i]._laterDayColumns)
            result[i]._laterDayColumns.reset();
    }
    QList<Timed> sorted = candidates;
    stableSortByStart(sorted);
    // Each day part of an item takes a column among the parts of its own day.
    const auto place = [&result](const Timed &t, qint64 column, qint64 total) {
        R &item = result[t.index];
        if (t.piece == 0) {
            item._columnIndex = column;
            item._totalColumns = total;
            return;
        }
        if (!item._laterDayColumns)
            item._laterDayColumns.emplace();
        QList<records::DayColumns> &days = *item._laterDayColumns;
        if (days.size() < t.piece)
            days.resize(t.piece);
        days[t.piece - 1] = records::DayColumns{column, total};
    };
    for (const QList<Timed> &group : cluster(sorted)) {
        const auto [columns, total] = placeColumns(group);
        for (qsizetype k = 0; k < group.size(); ++k) {
            Timed t = group[k];
            t.index = firstOf[t.index];
            place(t, columns[k], total);
        }
    }
    return result;
}

QList<Timed> timedSprints(const QList<records::Sprint> &sprints)
{
    InstantReader read;
    QList<Timed> out;
    for (qsizetype i = 0; i < sprints.size(); ++i) {
        if (isTimed(sprints[i]))
            appendDayParts(out, i, read.sprintStartMoment(sprints[i]), read.sprintEndMoment(sprints[i]), read);
    }
    return out;
}

QList<Timed> allReservations(const QList<records::Reservation> &reservations)
{
    InstantReader read;
    QList<Timed> out;
    out.reserve(reservations.size());
    for (qsizetype i = 0; i < reservations.size(); ++i)
        appendDayParts(out, i, read.bookingTime(reservations[i].start_date), read.bookingTime(reservations[i].end_date),
                       read);
    return out;
}

} // namespace

QString mergeKey(const records::Sprint &s)
{
    // Built in one buffer: this runs once per loaded sprint.
    const QString title = text::nfc(s.title);
    const QString startDate = text::nfc(s.start_date);
    const QString endDate = text::nfc(s.end_date);
    const QString startHour = s.start_hour ? text::nfc(*s.start_hour) : QString();
    const QString endHour = s.end_hour ? text::nfc(*s.end_hour) : QString();
    const QChar sep(0x1F);
    QString key;
    key.reserve(title.size() + startDate.size() + startHour.size() + endDate.size() + endHour.size() + 6);
    const auto appendHour = [&](const std::optional<QString> &h, const QString &normalised) {
        if (h)
            key.append(u'+').append(normalised);
        else
            key.append(u'-');
    };
    key.append(title).append(sep).append(startDate).append(sep);
    appendHour(s.start_hour, startHour);
    key.append(sep).append(endDate).append(sep);
    appendHour(s.end_hour, endHour);
    return key;
}

bool hasMergeKey(const records::Sprint &s, QStringView key)
{
    const auto trivial = [](const std::optional<QString> &text) { return !text || text::isTriviallyNfc(*text); };
    if (!text::isTriviallyNfc(s.title) || !text::isTriviallyNfc(s.start_date) || !text::isTriviallyNfc(s.end_date) ||
        !trivial(s.start_hour) || !trivial(s.end_hour))
        return mergeKey(s) == key;
    // The key's parts in order, each taken off the front of what is left.
    const QChar sep(0x1F);
    const auto take = [&key](QStringView part) {
        if (!key.startsWith(part))
            return false;
        key = key.mid(part.size());
        return true;
    };
    const auto takeHour = [&](const std::optional<QString> &hour) {
        return hour ? take(u"+") && take(*hour) : take(u"-");
    };
    return take(s.title) && take(QStringView(&sep, 1)) && take(s.start_date) && take(QStringView(&sep, 1)) &&
           takeHour(s.start_hour) && take(QStringView(&sep, 1)) && take(s.end_date) && take(QStringView(&sep, 1)) &&
           takeHour(s.end_hour) && key.isEmpty();
}

bool isTimed(const records::Sprint &sprint)
{
    return sprint.start_hour.has_value() && !(sprint.end_hour.has_value() && sprint.end_hour->isEmpty());
}

QList<records::Sprint> mergeDuplicateSprints(QList<records::Sprint> sprints)
{
    QList<records::Sprint> out;
    out.reserve(sprints.size());
    QHash<QString, qsizetype> groupOf;
    groupOf.reserve(sprints.size());
    // A list shared with the caller (the store's loaded week) is read, and only the first
    // sprint of each group copied; a list of its own gives its sprints up.
    const bool own = sprints.isDetached();
    for (qsizetype i = 0; i < sprints.size(); ++i) {
        const records::Sprint &s = std::as_const(sprints)[i];
        const QString key = mergeKey(s);
        const auto it = groupOf.constFind(key);
        if (it == groupOf.constEnd()) {
            groupOf.insert(key, out.size());
            out.append(own ? std::move(sprints[i]) : s);
            out.last()._users = QStringList{out.last().assigned_people};
        } else {
            out[*it]._users->append(s.assigned_people);
        }
    }
    return out;
}

QList<records::Sprint> filterForPeople(QList<records::Sprint> sprints, const QSet<QString> &pseudos)
{
    QSet<QString> chosen;
    for (const QString &p : pseudos)
        chosen.insert(text::nfc(p));
    sprints.removeIf([&](const records::Sprint &s) {
        if (chosen.contains(text::nfc(s.assigned_people)))
            return false;
        if (s._users && std::any_of(s._users->begin(), s._users->end(),
                                    [&](const QString &u) { return chosen.contains(text::nfc(u)); }))
            return false;
        return s.assigned_people != QLatin1String("holiday");
    });
    return sprints;
}

namespace {

template <class R>
void sortByStart(QList<R> &items, QList<Timed> keys)
{
    stableSortByStart(keys);
    QList<R> sorted;
    sorted.reserve(items.size());
    for (const Timed &k : keys)
        sorted.append(items[k.index]);
    items = sorted;
}

} // namespace

void sortSprintsByStart(QList<records::Sprint> &sprints)
{
    InstantReader read;
    QList<Timed> keys;
    keys.reserve(sprints.size());
    for (qsizetype i = 0; i < sprints.size(); ++i)
        keys.append({i, read.sprintStart(sprints[i]), 0});
    sortByStart(sprints, keys);
}

void sortReservationsByStart(QList<records::Reservation> &reservations)
{
    InstantReader read;
    QList<Timed> keys;
    keys.reserve(reservations.size());
    for (qsizetype i = 0; i < reservations.size(); ++i)
        keys.append({i, read.bookingTime(reservations[i].start_date).msecs, 0});
    sortByStart(reservations, keys);
}

namespace {

template <class R>
QList<QList<R>> groupsOf(const QList<R> &items, QList<Timed> timed)
{
    stableSortByStart(timed);
    QList<QList<R>> out;
    for (const QList<Timed> &group : cluster(timed)) {
        QList<R> members;
        for (const Timed &t : group)
            members.append(items[t.index]);
        out.append(members);
    }
    return out;
}

} // namespace

QList<QList<records::Sprint>> clusterTimedSprints(const QList<records::Sprint> &sprints)
{
    return groupsOf(sprints, timedSprints(sprints));
}

QList<QList<records::Reservation>> clusterReservations(const QList<records::Reservation> &reservations)
{
    return groupsOf(reservations, allReservations(reservations));
}

QList<records::Sprint> layoutSprintColumns(QList<records::Sprint> sprints)
{
    const QList<Timed> timed = timedSprints(sprints);
    return layout(std::move(sprints), timed);
}

QList<records::Reservation> layoutReservationColumns(QList<records::Reservation> reservations)
{
    const QList<Timed> all = allReservations(reservations);
    return layout(std::move(reservations), all);
}

std::optional<qint64> maxColumnKey(const QMap<qint64, QDateTime> &columns)
{
    if (columns.isEmpty())
        return std::nullopt;
    return columns.lastKey();
}

} // namespace WeekAssembly
