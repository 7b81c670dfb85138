#include "icreadcontext.h"

#include <QFile>

namespace iCalendarParser {

ICReadContext::ICReadContext()
    : m_now(QDateTime::currentDateTimeUtc())
    , m_deviceZone(QTimeZone::systemTimeZone())
{
}

const std::optional<QTimeZone> &ICReadContext::zone(QStringView tzId)
{
    auto it = m_zones.constFind(tzId.toString());
    if (it == m_zones.constEnd())
        it = m_zones.insert(tzId.toString(), knownTimeZone(tzId));
    return *it;
}

namespace {

bool hasZoneNameShape(QStringView text)
{
    if (text.isEmpty() || text.size() > 64)
        return false;
    bool componentStart = true;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'/') {
            if (componentStart)
                return false; // empty component
            componentStart = true;
            continue;
        }
        const bool alnum = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!alnum && c != u'_' && c != u'+' && c != u'-')
            return false;
        if (componentStart && c == u'-')
            return false;
        componentStart = false;
    }
    return !componentStart;
}

// Whether the zone folders Qt reads (TZDIR, then the system's) hold a compiled zone file of
// that name; the first folder that has the name decides, as for Qt. Other files of those
// folders ("leapseconds", "zone.tab") and folders ("Europe") are no zones.
bool isZoneFile(const QString &name)
{
    QStringList folders;
    const QString tzdir = qEnvironmentVariable("TZDIR");
    if (!tzdir.isEmpty())
        folders.append(tzdir);
    folders << QStringLiteral("/usr/share/zoneinfo") << QStringLiteral("/usr/lib/zoneinfo")
            << QStringLiteral("/usr/share/lib/zoneinfo");
    for (const QString &folder : folders) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        return file.read(4) == QByteArrayView("TZif");
    }
    return false;
}

// A POSIX TZ text, read left to right: std offset [dst [offset] [,date[/time],date[/time]]].
class PosixRuleReader {
public:
    explicit PosixRuleReader(QStringView text)
        : m_text(text)
    {
    }

    bool read()
    {
        if (!name() || !offset(24))
            return false;
        if (atEnd())
            return true;
        if (!name())
            return false;
        if (!atEnd() && peek() != u',' && !offset(24))
            return false;
        if (atEnd())
            return true;
        return take(u',') && date() && time() && take(u',') && date() && time() && atEnd();
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char16_t peek() const { return atEnd() ? u'\0' : m_text[m_at].unicode(); }
    bool take(char16_t c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    static bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    // One to `maxDigits` digits whose value is at most `max`.
    bool number(int maxDigits, int max, int *value = nullptr)
    {
        int n = 0;
        int count = 0;
        while (count < maxDigits && isDigit(peek())) {
            n = n * 10 + (peek() - u'0');
            ++m_at;
            ++count;
        }
        if (count == 0 || n > max)
            return false;
        if (value)
            *value = n;
        return true;
    }
    // Three letters or more, or three characters or more of [A-Za-z0-9+-] in angle brackets.
    bool name()
    {
        const qsizetype begin = m_at;
        if (take(u'<')) {
            while (isLetter(peek()) || isDigit(peek()) || peek() == u'+' || peek() == u'-')
                ++m_at;
            return m_at - begin - 1 >= 3 && take(u'>');
        }
        while (isLetter(peek()))
            ++m_at;
        return m_at - begin >= 3;
    }
    // [+-]hh[:mm[:ss]], hours at most `maxHours`.
    bool offset(int maxHours)
    {
        if (!take(u'+'))
            take(u'-');
        if (!number(maxHours > 99 ? 3 : 2, maxHours))
            return false;
        for (int field = 0; field < 2 && take(u':'); ++field) {
            if (!number(2, 59))
                return false;
        }
        return true;
    }
    // Jn (1 to 365), n (0 to 365) or Mm.w.d.
    bool date()
    {
        int day = 0;
        if (take(u'J'))
            return number(3, 365, &day) && day >= 1;
        if (take(u'M'))
            return number(2, 12) && take(u'.') && number(1, 5) && take(u'.') && number(1, 6);
        return number(3, 365, &day);
    }
    // An optional /time of at most 167 hours, signed.
    bool time() { return !take(u'/') || offset(167); }

    QStringView m_text;
    qsizetype m_at = 0;
};

bool isPosixRule(QStringView text)
{
    return PosixRuleReader(text).read();
}

} // namespace

std::optional<QTimeZone> knownTimeZone(QStringView tzId)
{
    if (!hasZoneNameShape(tzId))
        return std::nullopt;
    const QByteArray id = tzId.toLatin1();
    if (!QTimeZone::isTimeZoneIdAvailable(id) && !isZoneFile(tzId.toString()))
        return std::nullopt;
    QTimeZone zone(id);
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

std::optional<QTimeZone> posixRuleZone(QStringView text)
{
    if (text.size() > 100 || !isPosixRule(text))
        return std::nullopt;
    QTimeZone zone(text.toLatin1());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

QDateTime wallClockInstant(QDate day, QTime time, const QTimeZone &zone)
{
    if (!zone.isValid())
        return QDateTime(day, time, Qt::LocalTime).toUTC();
    return wallClockInstant(day, time,
                            [&](qint64 ms) { return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)); });
}

QDateTime wallClockInstant(QDate day, QTime time, const std::function<int(qint64)> &offsetAt)
{
    const qint64 wall = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 dayMs = 86400000;
    const int before = offsetAt(wall - dayMs);
    const int after = offsetAt(wall + dayMs);
    int offset = before;
    if (before != after) {
        const auto fits = [&](int candidate) { return offsetAt(wall - qint64(candidate) * 1000) == candidate; };
        const int earlier = std::max(before, after); // the larger offset gives the earlier instant
        const int later = std::min(before, after);
        // Skipped: neither fits; the offset in force before the change moves the time forward.
        offset = fits(earlier) ? earlier : fits(later) ? later : before;
    }
    return QDateTime::fromMSecsSinceEpoch(wall - qint64(offset) * 1000, Qt::UTC);
}

} // namespace iCalendarParser
