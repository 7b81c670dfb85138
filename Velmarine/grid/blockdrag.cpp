/*
 * Turns drags on the week grid into snapped screen positions and new sprint times. Moves snap to
 * quarter hours and whole day columns. movedSprint reads a snapped position back into a day and
 * time while keeping the duration. A resize snaps the bottom edge and changes only the end.
 */
#include "blockdrag.h"

#include "datetext.h"
#include "gridgutter.h"
#include "presenttime.h"
#include "schedulecalendar.h"

#include <algorithm>
#include <cmath>

namespace BlockDrag {

namespace {

// Drops the fraction of a value that was computed from a snapped position: a quotient
// such as 3 × w ÷ w may come out a hair below 3, which must not drop a whole unit.
qint64 wholePart(double v)
{
    constexpr double tolerance = 1e-7;
    return qint64(std::trunc(v + (v >= 0 ? tolerance : -tolerance)));
}

} // namespace

double nearestQuarter(double v)
{
    return std::round(4 * v) / 4; // std::round takes halves away from zero
}

QPointF snappedMove(QPointF origin, QPointF translation, double columnWidth, double hourHeight)
{
    // Example: hourHeight 60 and a y of 95 give 1.583 hours, which rounds to 1.5 and so to y 90.
    const double y = nearestQuarter((origin.y() + translation.y()) / hourHeight) * hourHeight;
    const double k = std::round((origin.x() + translation.x() - GridGutter::width) / columnWidth);
    return QPointF(GridGutter::width + k * columnWidth, y);
}

records::Sprint movedSprint(records::Sprint sprint, QPointF position, double columnWidth, double hourHeight,
                            int calStart)
{
    const QDateTime start = sprint.startDateTime();
    const QDateTime end = sprint.endDateTime();
    const qint64 duration = start.secsTo(end) / 60;

    // calStart counts half-hour slots, so calStart 16 puts y 0 at 08:00; y 90 with hourHeight 60
    // then gives 9.5 hours, h 9, m 30.
    const double hours = position.y() / hourHeight + calStart / 2.0;
    const qint64 h = wholePart(hours);
    const qint64 m = wholePart((hours - double(h)) * 60);
    // c is the start's column in its week and d the target column, so the date shifts by d − c
    // days from the start's local date.
    const qint64 c = PresentTime::wholeDays(startOfWeek(start), start);
    const qint64 d = wholePart((position.x() - GridGutter::width) / columnWidth);
    const QDate day = start.toLocalTime().addDays(d - c).date();

    QDateTime newStart = start;
    // A drop whose hour or minute falls outside the day, or an invalid date, keeps the old start;
    // the end still follows from the duration.
    if (h >= 0 && h < 24 && m >= 0 && m < 60 && day.isValid())
        newStart = datetext::localInstant(day, QTime(int(h), int(m)));
    sprint.setStartDateTime(newStart);
    sprint.setEndDateTime(sprint.startDateTime().addSecs(duration * 60));
    return sprint;
}

double resizeOffset(double dy, double hourHeight)
{
    return nearestQuarter(dy / hourHeight) * hourHeight;
}

records::Sprint resizedSprint(records::Sprint sprint, double eventHeight, double dragOffset, double hourHeight)
{
    // A resize dragged up past the top still leaves at least a 15-minute sprint.
    const double hours = std::max(nearestQuarter((eventHeight + dragOffset) / hourHeight), 0.25);
    const qint64 minutes = qint64(std::trunc(hours * 60));
    sprint.setEndDateTime(sprint.startDateTime().addSecs(minutes * 60));
    return sprint;
}

} // namespace BlockDrag
