#pragma once
// What an assistive tool reads for a block of the week: its title, its hours and its people,
// the parts left empty left out, worked out without the toolkit.

#include "records.h"

#include <QStringList>

namespace BlockName {

// The parts separated by commas, the empty ones left out: "<title>, <hours>, <person>…".
QString join(QStringList parts);
// A timed sprint: "<start> - <end>" as stored, and its people.
QString ofSprint(const records::Sprint &sprint);
// An all-day sprint: its length, "4h" (nothing for a whole day, as the chip shows), and its
// people.
QString ofAllDaySprint(const records::Sprint &sprint);
// A booking: its hours of the day, "09:00 - 10:30", the person it is assigned to, then the
// equipment's label.
QString ofReservation(const records::Reservation &reservation, const QString &assignee, const QString &equipmentLabel);

} // namespace BlockName
