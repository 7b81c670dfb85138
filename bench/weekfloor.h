#pragma once
// The week assembly as the store runs it (merge on, people filter, overlap columns of sprints
// and bookings), without publishing: the floor that other view-side costs are measured against.

#include "records.h"

#include <QSet>

// The sixteen people of the benchmark week.
QSet<QString> everybody();
// `count` bookings spread over the week's days and hours.
QList<records::Reservation> weekBookings(int count);
// One assembly run; the loaded week is copied, as the store does.
void assembleWeek(const QList<records::Sprint> &loaded, const QList<records::Reservation> &reservations);
