// Equipment bookings: the week's load and layout, and the three writes (which change
// nothing in the store: their callers keep `reservations` in step).

#include "dadudedapi.h"

#include "backendqueries.h"
#include "diagnostics.h"
#include "listreplies.h"
#include "schedulecalendar.h"
#include "weekassembly.h"

namespace {

// An instant as the diagnostic lines render it (UTC, with its offset).
QString instantText(const QDateTime &instant)
{
    // Formats the instant in UTC and appends "+0000" as literal text.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
}

} // namespace

QCoro::Task<void> DadudedAPI::fetchWeekReservations(QDateTime date, CancelToken cancel)
{
    // Without a week range it returns before touching the ready flag.
    const IsoWeek week = isoWeekOf(date);
    const auto range = weekDateRange(week.week, week.weekYear);
    if (!range)
        co_return;
    // Ready stays false if the request or the decode throws, because only replaceReservations sets
    // it back to true.
    setReservationsReady(false);
    // Appending 23:59:59 takes in bookings from the whole last day.
    const QString upperBound = range->second + QStringLiteral(" 23:59:59");
    const QVariantMap parameters = queryParameter(BackendQueries::weekBookings(range->first, upperBound));
    const QByteArray bytes = co_await authorizedGet(QStringLiteral("/equipment-room-booking/"), parameters, cancel);
    const QList<Reservation> bookings =
        ListReplies::decode<ReservationSearchResponse>(bytes, "EquipmentRoomBooking", BackendQueries::pageLimit)
            .data.EquipmentRoomBooking;
    print(QStringLiteral("✅ Week Reservations trouvés : %1").arg(bookings.size()));
    for (const Reservation &r : bookings) {
        print(QStringLiteral("booking %1 %2 %3 %4")
                  .arg(instantText(r.startDateValue()), instantText(r.endDateValue()), Diagnostics::outside(r.title))
                  .arg(r.durationMinutes()));
    }
    cancel.check();
    replaceReservations(bookings, week.week, week.weekYear);
}

// Columns are assigned first, then the list is sorted by start. In the log, an entry without a
// column shows as 0 of 1.
void DadudedAPI::replaceReservations(const QList<Reservation> &reservations, int week, int year)
{
    QList<Reservation> laidOut = WeekAssembly::layoutReservationColumns(reservations);
    WeekAssembly::sortReservationsByStart(laidOut);
    print(QStringLiteral("🔄 Replacing reservations: count=%1 week=%2 year=%3").arg(laidOut.size()).arg(week).arg(year));
    for (const Reservation &r : laidOut) {
        print(QStringLiteral("→ resa id=%1 title=%2 start=%3 end=%4 col=%5/%6")
                  .arg(Diagnostics::outside(r.id), Diagnostics::outside(r.title), Diagnostics::outside(r.start_date),
                       Diagnostics::outside(r.end_date))
                  .arg(r._columnIndex.value_or(0))
                  .arg(r._totalColumns.value_or(1)));
    }
    setReservations(laidOut);
    // Ready turns true only after the new list has been published.
    setReservationsReady(true);
}

// The ready flag is left as it was.
void DadudedAPI::clearReservations()
{
    setReservations({});
}
