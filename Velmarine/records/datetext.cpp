/*
 * Reads and writes fixed-width date and time texts by hand, and converts local times with one zone
 * pinned for a stretch of work. The parse functions accept only exact lengths and separators, and
 * the text functions write zero-padded digits directly. ZonePass freezes the system zone per
 * thread, so steadyOffset, its cached stretch and localMSecs all see one zone. DateFormatter
 * combines these by pattern and zone, and each shared formatter is built once on first use.
 */
#include "datetext.h"

#include <QLocale>
#include <QTimeZone>

#include <limits>

namespace datetext {

namespace {

// Reads exactly count ASCII digits starting at from, with no sign. The callers have already
// checked the length, so every index is in range.
bool digits(QStringView s, qsizetype from, qsizetype count, int &out)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    out = v;
    return true;
}

std::optional<QDate> dayAt(QStringView s)
{
    int y, m, d;
    if (s[4] != u'-' || s[7] != u'-' || !digits(s, 0, 4, y) || !digits(s, 5, 2, m) || !digits(s, 8, 2, d))
        return std::nullopt;
    // QDate rejects impossible days such as month 13 or the 31st of a 30-day month.
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> hourAt(QStringView s, qsizetype from, bool withSeconds)
{
    int h, mi, sec = 0;
    if (s[from + 2] != u':' || !digits(s, from, 2, h) || !digits(s, from + 3, 2, mi))
        return std::nullopt;
    if (withSeconds && (s[from + 5] != u':' || !digits(s, from + 6, 2, sec)))
        return std::nullopt;
    // Hour 24 and second 60 are refused.
    if (h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    return QTime(h, mi, sec);
}

// Writes right to left with zero padding, then moves p past the field; 7 with count 2 gives "07".
void putDigits(QChar *&p, int v, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        p[i] = QChar(u'0' + v % 10);
        v /= 10;
    }
    p += count;
}

} // namespace

std::optional<QDate> parseDay(QStringView s)
{
    if (s.size() != 10)
        return std::nullopt;
    return dayAt(s);
}

std::optional<QTime> parseHour(QStringView s)
{
    if (s.size() != 5)
        return std::nullopt;
    return hourAt(s, 0, false);
}

std::optional<std::pair<QDate, QTime>> parseDayHour(QStringView s)
{
    // Accepts exactly "yyyy-MM-dd HH:mm" with a space; an ISO "T" separator is refused.
    if (s.size() != 16 || s[10] != u' ')
        return std::nullopt;
    const auto d = dayAt(s);
    const auto t = d ? hourAt(s, 11, false) : std::nullopt;
    if (!t)
        return std::nullopt;
    return std::pair{*d, *t};
}

std::optional<std::pair<QDate, QTime>> parseDayHourSeconds(QStringView s)
{
    if (s.size() != 19 || s[10] != u' ')
        return std::nullopt;
    const auto d = dayAt(s);
    const auto t = d ? hourAt(s, 11, true) : std::nullopt;
    if (!t)
        return std::nullopt;
    return std::pair{*d, *t};
}

QString dayText(QDate d)
{
    // The fast path covers years 0 to 9999 only; other dates fall back to Qt's ISO text.
    if (!d.isValid() || d.year() < 0 || d.year() > 9999)
        return d.toString(Qt::ISODate);
    QString out(10, Qt::Uninitialized);
    QChar *p = out.data();
    putDigits(p, d.year(), 4);
    *p++ = u'-';
    putDigits(p, d.month(), 2);
    *p++ = u'-';
    putDigits(p, d.day(), 2);
    return out;
}

QString hourText(QTime t)
{
    QString out(5, Qt::Uninitialized);
    QChar *p = out.data();
    putDigits(p, t.hour(), 2);
    *p++ = u':';
    putDigits(p, t.minute(), 2);
    return out;
}

QString dateTimeText(QDate d, QTime t)
{
    // Seconds are padded here, so 5 seconds ends in ":05".
    return dayText(d) + u' ' + hourText(t) + u':' + QString::number(t.second()).rightJustified(2, u'0');
}

QString internetDateTimeText(const QDateTime &instant)
{
    // Always written in UTC with a Z and whole seconds; milliseconds are dropped.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

namespace {

// The zone of the outermost ZonePass alive on this thread, and how many are alive.
thread_local std::optional<QTimeZone> passZone;
thread_local int passDepth = 0;

// The last stretch of the pass zone found without a clock change: [begin, end) in ms since
// 1970, and its offset. Valid for the pass's zone only: reset whenever passZone is set or
// let go, so a later pass (which may see another zone) finds its own.
struct SteadyStretch {
    qint64 begin = 0;
    qint64 end = 0;
    int offset = 0;
};
thread_local std::optional<SteadyStretch> passStretch;

// Where Qt's local time reads the C library's conversions (time_t of 32 bits).
constexpr qint64 localRangeEnd = (qint64(1) << 31) * 1000;

} // namespace

// Only the outermost pass takes a snapshot of the system zone. Nested passes reuse it, so all work
// inside sees one zone even if the system zone changes meanwhile.
ZonePass::ZonePass()
{
    if (passDepth++ == 0) {
        passZone = QTimeZone::systemTimeZone();
        passStretch.reset();
    }
}

ZonePass::~ZonePass()
{
    if (--passDepth == 0) {
        passZone.reset();
        passStretch.reset();
    }
}

// Gives the one offset valid over the whole range from fromMSecs to toMSecs. It gives nothing when
// a clock change falls inside, when no pass is active, or when the range starts before 1970 or
// reaches localRangeEnd.
std::optional<int> steadyOffset(qint64 fromMSecs, qint64 toMSecs)
{
    if (!passZone || !passZone->isValid() || fromMSecs < 0 || toMSecs >= localRangeEnd || toMSecs < fromMSecs)
        return std::nullopt;
    // The cached stretch is reused while the range lies inside it. Otherwise the stretch around
    // fromMSecs is looked up and cached, even when the range then proves to cross its end.
    if (!passStretch || fromMSecs < passStretch->begin || toMSecs >= passStretch->end) {
        constexpr qint64 never = std::numeric_limits<qint64>::max();
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMSecs, Qt::UTC);
        SteadyStretch stretch{std::numeric_limits<qint64>::min(), never, passZone->offsetFromUtc(from)};
        if (passZone->hasTransitions()) {
            // Asking one millisecond after from makes a transition exactly at from count as the
            // stretch's begin.
            const QTimeZone::OffsetData before = passZone->previousTransition(from.addMSecs(1));
            const QTimeZone::OffsetData after = passZone->nextTransition(from);
            if (before.atUtc.isValid())
                stretch.begin = before.atUtc.toMSecsSinceEpoch();
            if (after.atUtc.isValid())
                stretch.end = after.atUtc.toMSecsSinceEpoch();
        }
        passStretch = stretch;
        if (toMSecs >= stretch.end)
            return std::nullopt;
    }
    return passStretch->offset;
}

std::pair<QDate, QTime> wallClock(qint64 msecs, int offsetSeconds)
{
    constexpr qint64 day = 86400000;
    const qint64 wall = msecs + qint64(offsetSeconds) * 1000;
    // Floor division puts instants before 1970 on the previous day. For example, msecs -1 at
    // offset 0 gives days -1 and a time of 86399999 ms, which is 23:59:59.999.
    const qint64 days = wall >= 0 ? wall / day : -((-wall + day - 1) / day);
    constexpr qint64 julianDayOf1970 = 2440588;
    return {QDate::fromJulianDay(julianDayOf1970 + days), QTime::fromMSecsSinceStartOfDay(int(wall - days * day))};
}

qint64 localMSecs(QDate d, QTime t)
{
    // Resolved here rather than by the C library, which picks either side of an hour that a
    // clock change repeats depending on earlier calls. A repeated time is its first
    // occurrence; a time skipped by a change moves forward by the change (02:30 is 03:30).
    const QTimeZone zone = passZone ? *passZone : QTimeZone::systemTimeZone();
    // The wall time is first read as if it were UTC. The offsets a day before and a day after it
    // tell whether a clock change is near.
    const qint64 wall = QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 day = 86400000;
    const int before = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wall - day, Qt::UTC));
    const int after = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wall + day, Qt::UTC));
    const auto fits = [&](int offset) {
        return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wall - qint64(offset) * 1000, Qt::UTC)) == offset;
    };
    int offset = before;
    if (before != after) {
        const int earlier = std::max(before, after); // the larger offset gives the earlier instant
        const int later = std::min(before, after);
        // Take a change at 01:00 UTC from offset 3600 to 7200, and wall time 02:30. Offset 7200
        // gives 00:30 UTC, where the offset is still 3600. Offset 3600 gives 01:30 UTC, where it
        // is already 7200. Neither fits, so before gives 01:30 UTC, which is 03:30 local. With the
        // change reversed (7200 to 3600), 7200 fits at 00:30 UTC and the first 02:30 is chosen.
        offset = fits(earlier) ? earlier : fits(later) ? later : before;
    }
    return wall - qint64(offset) * 1000;
}

QDateTime localInstant(QDate d, QTime t)
{
    // Invalid parts skip the resolution and go straight to QDateTime.
    if (!d.isValid() || !t.isValid())
        return QDateTime(d, t, Qt::LocalTime);
    return QDateTime::fromMSecsSinceEpoch(localMSecs(d, t), Qt::LocalTime);
}

} // namespace datetext

namespace {

QDateTime inZone(const QDateTime &instant, DateFormatter::Zone zone)
{
    return zone == DateFormatter::Zone::Utc ? instant.toUTC() : instant.toLocalTime();
}

QDateTime fromParts(QDate d, QTime t, DateFormatter::Zone zone)
{
    // Local parsing goes through localInstant, so repeated and skipped wall times follow its
    // rules.
    return zone == DateFormatter::Zone::Utc ? QDateTime(d, t, Qt::UTC) : datetext::localInstant(d, t);
}

} // namespace

QString DateFormatter::format(const QDateTime &instant) const
{
    const QDateTime dt = inZone(instant, m_zone);
    switch (m_pattern) {
    case Pattern::Hour:
        return datetext::hourText(dt.time());
    case Pattern::Day:
        return datetext::dayText(dt.date());
    case Pattern::DayHour:
        return datetext::dayText(dt.date()) + u' ' + datetext::hourText(dt.time());
    case Pattern::DateTime:
        return datetext::dateTimeText(dt.date(), dt.time());
    case Pattern::DayLabel:
    case Pattern::ShortDayLabel: {
        // The locale is built once and reused. DayLabel gives the abbreviated weekday, the day and
        // the full month name; ShortDayLabel gives only the weekday and the day.
        static const QLocale french(QLocale::French, QLocale::France);
        const QString pattern = m_pattern == Pattern::DayLabel ? QStringLiteral("ddd d MMMM") : QStringLiteral("ddd d");
        return french.toString(dt.date(), pattern);
    }
    }
    return {};
}

std::optional<QDateTime> DateFormatter::parse(QStringView text) const
{
    switch (m_pattern) {
    case Pattern::Hour:
        if (const auto t = datetext::parseHour(text))
            return fromParts(QDate(2000, 1, 1), *t, m_zone);
        return std::nullopt;
    case Pattern::Day:
        if (const auto d = datetext::parseDay(text))
            return fromParts(*d, QTime(0, 0), m_zone);
        return std::nullopt;
    case Pattern::DayHour:
        if (const auto p = datetext::parseDayHour(text))
            return fromParts(p->first, p->second, m_zone);
        return std::nullopt;
    case Pattern::DateTime:
        if (const auto p = datetext::parseDayHourSeconds(text))
            return fromParts(p->first, p->second, m_zone);
        return std::nullopt;
    // Labels are only ever written; parsing one always yields nothing.
    case Pattern::DayLabel:
    case Pattern::ShortDayLabel:
        break;
    }
    return std::nullopt;
}

// Each formatter is a function-local static, made on the first call and shared after that.
#define SHARED_FORMATTER(name, pattern, zone)                                                                          \
    const DateFormatter &name()                                                                                        \
    {                                                                                                                  \
        static const DateFormatter f(DateFormatter::Pattern::pattern, DateFormatter::Zone::zone);                      \
        return f;                                                                                                      \
    }

SHARED_FORMATTER(hourFormatter, Hour, Local)
SHARED_FORMATTER(dayFormatter, Day, Utc)
SHARED_FORMATTER(localDayFormatter, Day, Local)
SHARED_FORMATTER(dayHourFormatter, DayHour, Local)
SHARED_FORMATTER(dateTimeFormatter, DateTime, Local)
SHARED_FORMATTER(utcDateTimeFormatter, DateTime, Utc)

SHARED_FORMATTER(dayLabelFormatter, DayLabel, Local)
SHARED_FORMATTER(shortDayLabelFormatter, ShortDayLabel, Local)
