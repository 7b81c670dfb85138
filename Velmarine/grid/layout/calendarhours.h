#pragma once
// The two settings that shape the grid, read the one way every view reads them: "calHours"
// (the first and the last visible half-hour slot) and "hoursOff" (the open, i.e. working,
// slots of each weekday, Monday first, despite its name). Slot s starts s/2 hours after
// midnight: slot 16 is 08:00, slot 38 is 19:00.

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

class Settings;

struct SlotWindow {
    int calStart = 16;
    int calEnd = 38;
    int rowCount() const { return calEnd - calStart + 1; }
    bool operator==(const SlotWindow &) const = default;
};

namespace CalendarHours {

inline constexpr int defaultStart = 16;
inline constexpr int defaultEnd = 38;
inline constexpr int dayCount = 5;

// Monday to Thursday 09:00-12:30 and 14:00-18:30, Friday 09:00-12:30 and 14:00-17:30.
QString defaultHoursOffText();

// An optional sign followed by decimal digits only; anything else (blanks included) is none.
std::optional<int> parseInteger(QStringView item);
// The integers of a ","-separated text, in text order; empty items and non-integers are skipped.
QList<int> parseIntegers(QStringView text);

// First and last integer of the text as they stand (a text with one integer gives it for
// both); 16 and 38 when it holds none. The end may lie before the start.
SlotWindow calHoursBounds(QStringView text);
// calHoursBounds, except that a window whose end lies before its start cannot form rows: it
// gives the defaults.
SlotWindow parseCalHours(QStringView text);
// The groups exactly as the text has them: one per ";"-separated part, in order, an empty
// part an empty group; the empty text has none.
QList<QList<int>> hoursOffGroups(QStringView text);
// hoursOffGroups made at least five long: the days a shorter text does not reach have no
// open slot.
QList<QList<int>> parseHoursOff(QStringView text);
// The setting texts: "start,end"; each group's slots joined by ",", the groups by ";".
QString formatCalHours(int calStart, int calEnd);
QString formatHoursOff(const QList<QList<int>> &groups);
// Whether `slot` is open on weekday `day` (0 = Monday).
bool isOpen(const QList<QList<int>> &hoursOff, int slot, int day);

// The settings' values, with the defaults while a key is absent.
QString calHoursText(const Settings &settings);
QString hoursOffText(const Settings &settings);
SlotWindow calHours(const Settings &settings);
QList<QList<int>> hoursOff(const Settings &settings);

} // namespace CalendarHours
