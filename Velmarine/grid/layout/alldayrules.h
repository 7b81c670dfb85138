#pragma once
// What the all-day band shows, worked out without the toolkit: which post-its and which
// all-day sprints go into a day's column in each display mode, the texts of a chip, and the
// colours of post-its and chips.

#include "records.h"

#include <QColor>
#include <QSet>
#include <QString>

namespace AllDayRules {

// Post-its only with post-its on, check mode and vehicle mode off; chips whenever vehicle
// mode is off; in vehicle mode the columns stay empty.
bool showsPostIts(bool carEnable, bool checkEnable, bool postitEnable);
bool showsChips(bool carEnable);

// A post-it goes into column `day` (0 = Monday) when its weekday (1 = Sunday … 7 = Saturday)
// is day + 2 and one of the pseudos of its `assigned_to`, split at blanks, is selected.
bool isPostItShown(const records::PostIt &postit, int weekday, int day, const QSet<QString> &selectedPseudos);
// An all-day sprint (no start hour, or an empty end hour) goes into the column of its start's
// weekday when one of its people is selected.
bool isAllDaySprintShown(const records::Sprint &sprint, int day, const QSet<QString> &selectedPseudos);
// The same with the sprint's weekday read beforehand, once for the five days: allDayWeekday()
// is the weekdayNumber() of an all-day sprint's start, 0 for a timed sprint.
int allDayWeekday(const records::Sprint &sprint);
bool isAllDaySprintShown(const records::Sprint &sprint, int allDayWeekday, int day,
                         const QSet<QString> &selectedPseudos);

// The sprint's length in hours (`time` × 8), to a tenth: "4", "2.4", "0.5".
QString hoursText(float time);
// "<hours>h • <title>", or the title alone for a sprint of "24" hours.
QString titleLine(const records::Sprint &sprint);

// The post-it's row: the colour of the person whose pseudo is its whole `assigned_to` (yellow
// when none, or no colour), blended with white at 0.65.
QColor postItColor(const QList<records::User> &users, const records::PostIt &postit);
// A chip: red in check mode; otherwise the colour of the person whose pseudo is the sprint's
// whole `assigned_people`, or blue.
QColor chipColor(const QList<records::User> &users, const records::Sprint &sprint, bool checkEnable);

} // namespace AllDayRules
