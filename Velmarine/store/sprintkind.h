#pragma once
// What kind of entry a sprint of the displayed week is, as the grid's blocks and actions
// see it: its people, and whether it is an absence day or a public holiday (both drawn as
// sprints, both read-only).

#include "records.h"

#include <QStringList>

namespace SprintKind {

// The empty slot value: id "x", time 1, an empty rate-card id, every other field empty or absent.
records::Sprint placeholder();

// The pseudos of `_users` in ascending text order when present, else the one assigned pseudo.
QStringList people(const records::Sprint &sprint);
// Whether `userName` is one of `people`, by exact text equality.
bool includesUser(const QStringList &people, const QString &userName);

bool isAbsence(const records::Sprint &sprint);
// A public holiday: assigned to "holiday", or an id that begins with "holiday_".
bool isHoliday(const records::Sprint &sprint);
// Absences and holidays are neither edited, moved, resized, split nor deleted from the grid.
bool isReadOnly(const records::Sprint &sprint);

} // namespace SprintKind
