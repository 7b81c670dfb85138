#pragma once
// Texts the calendar-file import shows: a long message cut to a number of words or
// characters, and a recurrence rule written out field by field.

#include "icrrule.h"

#include <QString>

// The text from its start to the end of its n-th word (n at least 1), as the word breaks of
// the text's script count words (punctuation and blanks are no words); what follows is
// dropped, without an ellipsis. The whole text when it has fewer words.
QString truncatedToWords(const QString &text, int n);

// At most n characters (UTF-16 units), never cutting a character in two.
QString truncatedToCharacters(const QString &text, qsizetype n);

// The text without its control characters (C0, DEL and C1), line breaks and tabs excepted.
QString withoutControlCharacters(const QString &text);

// One "name: value" line per field that has a value, in the rule's field order (byDay,
// byDayOfMonth, byDayOfYear, byHour, byMinute, byMonth, bySecond, bySetPos, byWeekOfYear,
// count, frequency, interval, startOfWorkweek, until); a list gives one entry per element;
// a BYDAY item gives its own fields after the list's name ("byDay: week: 1" then
// "dayOfWeek: monday"). Enumerations by their case names; each line ends with "\n".
QString mirrorDescription(const iCalendarParser::ICRRule &rule);
