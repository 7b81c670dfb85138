#include "icreadcontext.h"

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

} // namespace

std::optional<QTimeZone> knownTimeZone(QStringView tzId)
{
    if (!hasZoneNameShape(tzId))
        return std::nullopt;
    QTimeZone zone(tzId.toLatin1());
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
