/*
 * Computes ISO weeks, Monday starts and the Monday-to-Friday work week of an instant, plus the day
 * labels for that week. isoWeekMonday underlies both WorkWeek and weekDateRange. WorkWeek fixes
 * its week and bounds once at construction, then answers contains for either a QDateTime or epoch
 * milliseconds.
 */
#include "schedulecalendar.h"

#include "clock.h"
#include "datetext.h"

namespace {

// Only a space starts a word, so "lun. 1er" becomes "Lun. 1er" and "aujourd'hui" becomes
// "Aujourd'hui".
QString capitaliseWords(const QString &s)
{
    QString out = s;
    bool start = true;
    for (QChar &c : out) {
        if (c.isLetter()) {
            c = start ? c.toUpper() : c.toLower();
            start = false;
        } else {
            start = c.isSpace();
        }
    }
    return out;
}

} // namespace

IsoWeek isoWeekOf(const QDateTime &instant)
{
    IsoWeek w;
    // weekNumber also fills weekYear, which can differ from the calendar year for days at the turn
    // of the year.
    w.week = instant.toLocalTime().date().weekNumber(&w.weekYear);
    return w;
}

QDateTime startOfWeek(const QDateTime &instant)
{
    // Uses the UTC date, so a local Monday 01:00 at UTC+2 (Sunday in UTC) belongs to the previous
    // week.
    const QDate d = instant.toUTC().date();
    return QDateTime(d.addDays(1 - d.dayOfWeek()), QTime(0, 0), Qt::UTC);
}

QDateTime workWeekMonday(const QDateTime &instant)
{
    const QDate d = instant.toLocalTime().date();
    const QDate monday = d.addDays(1 - d.dayOfWeek());
    // A Monday whose 02:00 was skipped by a clock change gives the next existing time.
    return datetext::localInstant(monday, QTime(2, 0));
}

QList<QPair<QString, bool>> weekDayLabels(const QDateTime &instant)
{
    const QDate monday = workWeekMonday(instant).date();
    const int today = Clock::now().toLocalTime().date().dayOfYear();
    QList<QPair<QString, bool>> out;
    for (int i = 0; i < 5; ++i) {
        const QDate day = monday.addDays(i);
        const QDateTime at = datetext::localInstant(day, QTime(2, 0));
        const bool longForm = day.dayOfWeek() == Qt::Monday || day.day() == 1;
        const QString label = (longForm ? dayLabelFormatter() : shortDayLabelFormatter()).format(at);
        out.append({capitaliseWords(label), day.dayOfYear() == today});
    }
    return out;
}

WorkWeek::WorkWeek(const QDateTime &self)
    : m_week(isoWeekOf(self))
{
    const auto monday = isoWeekMonday(m_week.week, m_week.weekYear);
    if (!monday)
        return;
    m_start = datetext::localInstant(*monday, QTime(0, 0));
    m_end = QDateTime(monday->addDays(4), QTime(23, 59, 59), Qt::LocalTime);
    // The bounds run from Monday 00:00 to Friday 23:59:59, so a WorkWeek built on a weekend is
    // invalid and contains nothing.
    m_valid = self >= m_start && self <= m_end;
    if (m_start.isValid() && m_end.isValid())
        m_boundsMSecs = std::make_pair(m_start.toMSecsSinceEpoch(), m_end.toMSecsSinceEpoch());
}

bool WorkWeek::contains(const QDateTime &other) const
{
    return m_valid && other >= m_start && other <= m_end && isoWeekOf(other) == m_week;
}

bool WorkWeek::contains(qint64 otherMSecs) const
{
    // With no cached bounds, this falls back to the QDateTime overload.
    if (!m_boundsMSecs)
        return contains(QDateTime::fromMSecsSinceEpoch(otherMSecs, Qt::LocalTime));
    if (!m_valid || otherMSecs < m_boundsMSecs->first || otherMSecs > m_boundsMSecs->second)
        return false;
    // When datetext::steadyOffset gives an offset, the local date comes from datetext::wallClock
    // without building a QDateTime.
    if (const std::optional<int> offset = datetext::steadyOffset(otherMSecs, otherMSecs)) {
        IsoWeek w;
        w.week = datetext::wallClock(otherMSecs, *offset).first.weekNumber(&w.weekYear);
        return w == m_week;
    }
    return isoWeekOf(QDateTime::fromMSecsSinceEpoch(otherMSecs, Qt::LocalTime)) == m_week;
}

bool isInSameWorkWeek(const QDateTime &self, const QDateTime &other)
{
    return WorkWeek(self).contains(other);
}

int weekdayNumber(const QDateTime &instant)
{
    if (!instant.isValid())
        return 0;
    // Turns ISO numbering into Sunday-first numbering: Monday 1%7+1 gives 2, Sunday 7%7+1 gives 1,
    // and 0 marks an invalid instant.
    return instant.toLocalTime().date().dayOfWeek() % 7 + 1;
}

std::optional<QDate> isoWeekMonday(int week, int year)
{
    const QDate jan4(year, 1, 4);
    if (!jan4.isValid() || week < 1)
        return std::nullopt;
    const QDate firstMonday = jan4.addDays(1 - jan4.dayOfWeek());
    const QDate monday = firstMonday.addDays(qint64(week - 1) * 7);
    int weekYear = 0;
    // Rejects weeks past the year's last one: week 53 of a 52-week year lands in the next year's
    // week 1, so weekYear differs.
    if (!monday.isValid() || monday.weekNumber(&weekYear) != week || weekYear != year)
        return std::nullopt;
    return monday;
}

std::optional<QPair<QString, QString>> weekDateRange(int week, int year)
{
    const auto monday = isoWeekMonday(week, year);
    if (!monday)
        return std::nullopt;
    const QDateTime mondayUtc(*monday, QTime(0, 0), Qt::UTC);
    return QPair<QString, QString>{dayFormatter().format(mondayUtc), dayFormatter().format(mondayUtc.addDays(4))};
}
