/*
 * Runs one week assembly on fixed inputs. The loaded sprints are copied, merged, filtered to the
 * sixteen names of everybody() and laid out in columns, and the synthetic bookings are laid out
 * separately. DoNotOptimize keeps both results so the compiler cannot drop the work being timed.
 */
#include "weekfloor.h"

#include "weekassembly.h"

#include <benchmark/benchmark.h>

QSet<QString> everybody()
{
    return {"alice", "bruno", "chloe", "david", "emma", "fanny", "gael",  "hugo",
            "ines",  "jules", "karim", "lea",   "malo", "nora",  "oscar", "paul"};
}

QList<records::Reservation> weekBookings(int count)
{
    QList<records::Reservation> out;
    for (int i = 0; i < count; ++i) {
        // Days cycle over 2–6 and hours over 8–16; for example i = 7 gives day 2 + 7 % 5 = 4 and
        // hour 8 + 7 % 9 = 15, so the booking runs from 2026-03-04 15:00:00 to 16:30:00.
        const int day = 2 + i % 5;
        const int hour = 8 + i % 9;
        out.append(
            {QString::number(i),
             "1",
             "b",
             QStringLiteral("2026-03-%1 %2:00:00").arg(day, 2, 10, QLatin1Char('0')).arg(hour, 2, 10, QLatin1Char('0')),
             QStringLiteral("2026-03-%1 %2:30:00")
                 .arg(day, 2, 10, QLatin1Char('0'))
                 .arg(hour + 1, 2, 10, QLatin1Char('0')),
             {},
             {},
             {},
             {},
             {}});
    }
    return out;
}

void assembleWeek(const QList<records::Sprint> &loaded, const QList<records::Reservation> &reservations)
{
    // The copy is needed because mergeDuplicateSprints takes its list by move, and `loaded` is
    // const and is reused on every run.
    QList<records::Sprint> week = loaded;
    auto sprints = WeekAssembly::layoutSprintColumns(
        WeekAssembly::filterForPeople(WeekAssembly::mergeDuplicateSprints(std::move(week)), everybody()));
    auto laidOut = WeekAssembly::layoutReservationColumns(reservations);
    benchmark::DoNotOptimize(sprints);
    benchmark::DoNotOptimize(laidOut);
}
