#pragma once
// The arithmetic of dragging a block: positions snapped to quarter hours and day columns,
// the sprint's or the booking's new start and end for a snapped position, and the new end
// of a resize. Pure functions of the record and the grid's measures.

#include "records.h"

#include <QDateTime>
#include <QPointF>

namespace BlockDrag {

inline constexpr double minimumDistance = 10;

// n ÷ 4, n the integer nearest to 4 × v, halves away from zero.
double nearestQuarter(double v);

// Where a block that began its move at `origin` is drawn after the pointer moved by
// `translation`: y on a quarter hour, x at the left edge of the nearest day column
// (not limited to the working week).
QPointF snappedMove(QPointF origin, QPointF translation, double columnWidth, double hourHeight);

// The sprint moved to the day and time of a snapped position, its length kept. Day and
// hour texts are the local day and hour of the new instants. A position whose time does
// not exist on a day (before 00:00, from 24:00 on) keeps the start.
records::Sprint movedSprint(records::Sprint sprint, QPointF position, double columnWidth, double hourHeight,
                            int calStart);

// The booking moved the same way, its days counted from the Monday of `weekDate` (the
// grid's week); its date-times written "yyyy-MM-dd HH:mm:ss" in the machine's zone.
records::Reservation movedReservation(records::Reservation reservation, const QDateTime &weekDate, QPointF position,
                                      double columnWidth, double hourHeight, int calStart);

// The height a resize adds for a vertical pointer movement: a whole number of quarter hours.
double resizeOffset(double dy, double hourHeight);
// The sprint with its end at start + the block's new height in quarter hours (at least one).
records::Sprint resizedSprint(records::Sprint sprint, double eventHeight, double dragOffset, double hourHeight);
records::Reservation resizedReservation(records::Reservation reservation, double eventHeight, double dragOffset,
                                        double hourHeight);

} // namespace BlockDrag
