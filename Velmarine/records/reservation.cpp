/*
 * Reads a booking's date texts through dateTimeFormatter, falling back to Clock::now() whenever a
 * text cannot be read.
 */
#include "reservation.h"

#include "clock.h"
#include "datetext.h"

namespace records {

std::optional<QDateTime> Reservation::parsedStart() const
{
    return dateTimeFormatter().parse(start_date);
}

std::optional<QDateTime> Reservation::parsedEnd() const
{
    return dateTimeFormatter().parse(end_date);
}

QDateTime Reservation::startDateValue() const
{
    return parsedStart().value_or(Clock::now());
}

QDateTime Reservation::endDateValue() const
{
    return parsedEnd().value_or(Clock::now());
}

qint64 Reservation::durationMinutes() const
{
    // Whole minutes, truncated toward zero: 90 s gives 1, and an end 90 s before the start gives
    // -1.
    return startDateValue().secsTo(endDateValue()) / 60;
}

} // namespace records
