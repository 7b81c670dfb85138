#pragma once
// Texts the calendar-file import shows and writes: a long message cut to a number of words
// or characters (textcut.h), a text from a file without the characters that could disguise
// it, and a recurrence rule written out field by field.

#include "icrrule.h"
#include "textcut.h"

#include <QString>

// A text from a file as the import keeps it: without control characters (C0, DEL and C1;
// line breaks and tabs excepted), format characters (Unicode category Cf: directional marks
// and controls, zero-width spaces, soft hyphens, byte order marks, tag characters...) but the
// zero-width joiner that emoji sequences need, and line and paragraph separators (U+2028,
// U+2029). Each would hide, reorder or break what the questions show and the sprint keeps.
QString importedText(const QString &text);
// The same on one line, for a title or a place: line breaks and tabs become blanks (a CR LF
// pair one blank).
QString importedLine(const QString &text);

// One "name: value" line per field that has a value, in the rule's field order (byDay,
// byDayOfMonth, byDayOfYear, byHour, byMinute, byMonth, bySecond, bySetPos, byWeekOfYear,
// count, frequency, interval, startOfWorkweek, until); a list gives one entry per element;
// a BYDAY item gives its own fields after the list's name ("byDay: week: 1" then
// "dayOfWeek: monday"). Enumerations by their case names; each line ends with "\n".
// With `maxEntries`, only the first that many entries: the beginning of the whole dump.
QString mirrorDescription(const iCalendarParser::ICRRule &rule, qsizetype maxEntries = -1);
