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

// The start a snapped position gives a record that starts at `start`: the position's day
// column, counted from `weekMonday`, at the position's hour. A time that does not exist on
// that day (before 00:00, from 24:00 on) keeps `start`.
QDateTime movedStart(const QDateTime &start, const QDateTime &weekMonday, QPointF position, double columnWidth,
                     double hourHeight, int calStart)
{
    const double hours = position.y() / hourHeight + calStart / 2.0;
    const qint64 h = wholePart(hours);
    const qint64 m = wholePart((hours - double(h)) * 60);
    const qint64 c = PresentTime::wholeDays(weekMonday, start);
    const qint64 d = wholePart((position.x() - GridGutter::width) / columnWidth);
    const QDate day = start.toLocalTime().addDays(d - c).date();
    if (h >= 0 && h < 24 && m >= 0 && m < 60 && day.isValid())
        return datetext::localInstant(day, QTime(int(h), int(m)));
    return start;
}

// start + the block's new height in whole quarter hours, at least one.
QDateTime resizedEnd(const QDateTime &start, double eventHeight, double dragOffset, double hourHeight)
{
    const double hours = std::max(nearestQuarter((eventHeight + dragOffset) / hourHeight), 0.25);
    const qint64 minutes = qint64(std::trunc(hours * 60));
    return start.addSecs(minutes * 60);
}

} // namespace

double nearestQuarter(double v)
{
    return std::round(4 * v) / 4; // std::round takes halves away from zero
}

QPointF snappedMove(QPointF origin, QPointF translation, double columnWidth, double hourHeight)
{
    const double y = nearestQuarter((origin.y() + translation.y()) / hourHeight) * hourHeight;
    const double k = std::round((origin.x() + translation.x() - GridGutter::width) / columnWidth);
    return QPointF(GridGutter::width + k * columnWidth, y);
}

records::Sprint movedSprint(records::Sprint sprint, QPointF position, double columnWidth, double hourHeight,
                            int calStart)
{
    const QDateTime start = sprint.startDateTime();
    const qint64 duration = start.secsTo(sprint.endDateTime()) / 60;
    sprint.setStartDateTime(movedStart(start, startOfWeek(start), position, columnWidth, hourHeight, calStart));
    sprint.setEndDateTime(sprint.startDateTime().addSecs(duration * 60));
    return sprint;
}

records::Reservation movedReservation(records::Reservation reservation, const QDateTime &weekDate, QPointF position,
                                      double columnWidth, double hourHeight, int calStart)
{
    const QDateTime start = reservation.startDateValue();
    const qint64 duration = start.secsTo(reservation.endDateValue()) / 60;
    reservation.start_date = dateTimeFormatter().format(
        movedStart(start, startOfWeek(weekDate), position, columnWidth, hourHeight, calStart));
    reservation.end_date = dateTimeFormatter().format(reservation.startDateValue().addSecs(duration * 60));
    return reservation;
}

double resizeOffset(double dy, double hourHeight)
{
    return nearestQuarter(dy / hourHeight) * hourHeight;
}

records::Sprint resizedSprint(records::Sprint sprint, double eventHeight, double dragOffset, double hourHeight)
{
    sprint.setEndDateTime(resizedEnd(sprint.startDateTime(), eventHeight, dragOffset, hourHeight));
    return sprint;
}

records::Reservation resizedReservation(records::Reservation reservation, double eventHeight, double dragOffset,
                                        double hourHeight)
{
    reservation.end_date =
        dateTimeFormatter().format(resizedEnd(reservation.startDateValue(), eventHeight, dragOffset, hourHeight));
    return reservation;
}

} // namespace BlockDrag
