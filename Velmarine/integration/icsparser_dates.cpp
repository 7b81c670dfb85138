// The dates of an invitation's event as the import shows and writes them.

#include "icsparser.h"

#include "importtext.h"
#include "zoneplacement.h"

#include <QLocale>

using iCalendarParser::ICDateTime;
using iCalendarParser::ICDuration;
using iCalendarParser::ICEvent;
using iCalendarParser::ICTimeZone;

namespace {

// The instant at which the device's clocks begin `day`.
QDateTime localMidnight(QDate day)
{
    return iCalendarParser::wallClockInstant(day, QTime(0, 0), QTimeZone::systemTimeZone());
}

// The longest stretch of days the sprint's day texts can hold (years 1 to 9999, as four
// digits): a duration longer than this ends outside them, whatever its start.
constexpr qint64 maxSpanDays = 10000LL * 366;

const QString outsideYears =
    QStringLiteral("Ses dates tombent hors des années 1 à 9999 : le planning ne peut pas les enregistrer.");

bool isWritableDay(QDate day)
{
    return day.isValid() && day.year() >= 1 && day.year() <= 9999;
}

// Why an event has no dates, for the alert that passes it over.
void tell(QString *whyNot, const QString &reason)
{
    if (whyNot)
        *whyNot = reason;
}

// A value from the file as a reason quotes it: on one line, without hidden characters, short.
QString quoted(const QString &value)
{
    constexpr qsizetype shown = 40;
    const QString line = importedLine(value.left(2 * shown + 1));
    if (line.size() <= shown)
        return QStringLiteral("« ") + line + QStringLiteral(" »");
    return QStringLiteral("« ") + truncatedToCharacters(line, shown) + QStringLiteral("… »");
}

// What the question adds when a TZID could be placed in no zone: its hours are the device's.
QString zoneWarning(const QString &unplaced)
{
    if (unplaced.isEmpty())
        return {};
    return QStringLiteral("Fuseau horaire ") + quoted(unplaced) +
           QStringLiteral(" inconnu : heures lues dans le fuseau de cet ordinateur.");
}

// The event's DURATION, when it can give an end: read, not negative, and not longer than the
// sprint's texts can hold.
std::optional<ICDuration> durationOf(const QString &value, QString *whyNot)
{
    const auto duration = ICDuration::fromValue(value);
    if (!duration) {
        tell(whyNot, QStringLiteral("Sa durée ") + quoted(value) + QStringLiteral(" n'est pas lisible."));
        return std::nullopt;
    }
    const qint64 days = duration->calendarDays();
    const qint64 seconds = duration->exactSeconds();
    if (duration->negative && (days > 0 || seconds > 0)) {
        tell(whyNot, QStringLiteral("Sa durée ") + quoted(value) + QStringLiteral(" est négative."));
        return std::nullopt;
    }
    if (days > maxSpanDays || seconds > maxSpanDays * 86400) {
        tell(whyNot, outsideYears);
        return std::nullopt;
    }
    return duration;
}

// The end of a timed event given by its duration: the start's wall-clock time its calendar
// days later, placed as the start is (so a day across a clock change lasts 23 or 25 hours),
// then its hours, minutes and seconds later in exact time.
QDateTime endAfter(const ICDateTime &start, const ICDuration &duration, const QList<ICTimeZone> &zones,
                   QString *unplaced)
{
    ICDateTime later = start;
    if (duration.calendarDays() > 0) {
        iCalendarParser::ICReadContext context;
        // Within maxSpanDays of a day of the years 1 to 9999, always a date.
        later = start.daysLater(duration.calendarDays(), context).value_or(start);
    }
    return placedInItsZone(later, zones, unplaced).addSecs(duration.exactSeconds());
}

// The days of an all-day event: its first day, and its last, the day before its end (which
// is exclusive). The end is its DTEND, else its DURATION after the first day's midnight (an
// hour part reaches into the day it ends in, as a DTEND with a time does); one day without
// either, or when it ends on its first day. A day value is the day written, whatever TZID it
// carries. Nothing when it ends before it starts or its DURATION cannot serve.
std::optional<std::pair<QDate, QDate>> allDayDays(const ICEvent &event, const QList<ICTimeZone> &zones, QString *whyNot,
                                                  QString *unplaced)
{
    const QDate first = event.dtStart->date.toLocalTime().date();
    QDate endDay;
    QTime endTime(0, 0);
    if (event.dtEnd && event.dtEnd->type == iCalendarParser::DateTimeType::date) {
        // Its day, also where the device's clocks skip that midnight.
        endDay = event.dtEnd->date.toLocalTime().date();
    } else if (event.dtEnd) {
        const QDateTime end = placedInItsZone(*event.dtEnd, zones, unplaced).toLocalTime();
        endDay = end.date();
        endTime = end.time();
    } else if (event.duration) {
        const auto duration = durationOf(*event.duration, whyNot);
        if (!duration)
            return std::nullopt;
        const qint64 seconds = duration->exactSeconds();
        endDay = first.addDays(duration->calendarDays() + seconds / 86400);
        endTime = QTime(0, 0).addSecs(int(seconds % 86400));
    } else {
        return std::pair(first, first);
    }
    // A day, or a time at midnight, ends with the day before; a later time, on its day.
    const QDate last = endTime == QTime(0, 0) ? endDay.addDays(-1) : endDay;
    if (last < first.addDays(-1))
        return std::nullopt;
    return std::pair(first, std::max(first, last));
}

} // namespace

std::optional<ICSParser::EventDates> ICSParser::eventDateText(const ICEvent &event, const QList<ICTimeZone> &zones,
                                                              QString *whyNot)
{
    const QLocale french(QLocale::French, QLocale::France);
    const auto fullDate = [&](QDate d) { return french.toString(d, QLocale::LongFormat); };

    if (event.dtStart && event.dtStart->type == iCalendarParser::DateTimeType::date) {
        QString unplaced;
        const auto days = allDayDays(event, zones, whyNot, &unplaced);
        if (!days)
            return std::nullopt;
        const auto [first, last] = *days;
        if (!isWritableDay(first) || !isWritableDay(last)) {
            tell(whyNot, outsideYears);
            return std::nullopt;
        }
        const QString text = first == last
                                 ? QStringLiteral("le ") + fullDate(first)
                                 : QStringLiteral("du ") + fullDate(first) + QStringLiteral("\nau  ") + fullDate(last);
        return EventDates{localMidnight(first), localMidnight(last.addDays(1)), text, days, zoneWarning(unplaced)};
    }

    if (!event.dtStart || (!event.dtEnd && !event.duration))
        return std::nullopt;
    // Each date in its own zone: an invitation may give its end in another zone than its start.
    QString unplaced;
    const QDateTime start = placedInItsZone(*event.dtStart, zones, &unplaced);
    QDateTime end;
    if (event.dtEnd) {
        end = placedInItsZone(*event.dtEnd, zones, &unplaced); // a DURATION beside it is not read
    } else {
        const auto duration = durationOf(*event.duration, whyNot);
        if (!duration)
            return std::nullopt;
        end = endAfter(*event.dtStart, *duration, zones, &unplaced);
    }
    // An end before the start makes no sprint: such an event counts as one without dates.
    if (end < start)
        return std::nullopt;
    // The sprint writes the device's days as four-digit years.
    if (!isWritableDay(start.toLocalTime().date()) || !isWritableDay(end.toLocalTime().date())) {
        tell(whyNot, outsideYears);
        return std::nullopt;
    }

    const auto shortTime = [&](const QDateTime &t) {
        return french.toString(t.toLocalTime().time(), QLocale::ShortFormat);
    };
    const auto localDate = [&](const QDateTime &t) { return fullDate(t.toLocalTime().date()); };
    const auto fullDateTime = [&](const QDateTime &t) { return localDate(t) + QStringLiteral(" à ") + shortTime(t); };
    QString text;
    if (localDate(start) == localDate(end))
        text = QStringLiteral("le ") + localDate(start) + QStringLiteral("\nde ") + shortTime(start) +
               QStringLiteral(" à ") + shortTime(end);
    else
        text = QStringLiteral("du ") + fullDateTime(start) + QStringLiteral("\nau  ") + fullDateTime(end);
    return EventDates{start, end, text, std::nullopt, zoneWarning(unplaced)};
}
