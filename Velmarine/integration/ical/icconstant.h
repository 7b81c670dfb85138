#pragma once
// Fixed texts of the iCalendar format offered to users of the reader.

#include <QStringView>

namespace iCalendarParser::Constant {

namespace Component {
inline constexpr QStringView valarm = u"VALARM";
inline constexpr QStringView daylight = u"DAYLIGHT";
inline constexpr QStringView vevent = u"VEVENT";
inline constexpr QStringView vtimezone = u"VTIMEZONE";
inline constexpr QStringView standard = u"STANDARD";
} // namespace Component

namespace ICalSpec {
inline constexpr QStringView gregorian = u"GREGORIAN";
inline constexpr QStringView version = u"2.0";
} // namespace ICalSpec

} // namespace iCalendarParser::Constant
