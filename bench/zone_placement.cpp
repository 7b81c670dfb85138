// Placing a time in a file's own zone (what the import does for a TZID the zone database does
// not list): a zone written with its history and zones whose rules repeat one value a
// thousand times from year 1, against the usual two-block zone of a mail program (x_floor:
// the time over the floor's, which should stay near 1 whatever the rules hold).

#include "icalendarparser.h"
#include "ratio.h"

namespace {

using iCalendarParser::ICTimeZone;

ICTimeZone zoneOf(const QString &blocks)
{
    const QString text = QStringLiteral("PRODID:-//Bench//Zones//EN\nBEGIN:VTIMEZONE\nTZID:Bench\n") + blocks +
                         QStringLiteral("END:VTIMEZONE\n");
    return iCalendarParser::ICParser::parseCalendar(iCalendarParser::ICParser::normalizedLineEnds(text))
        ->timeZones.front();
}

QString block(const char *kind, const char *from, const char *to, const QString &lines)
{
    return QStringLiteral("BEGIN:%1\nTZOFFSETFROM:%2\nTZOFFSETTO:%3\n%4END:%1\n")
        .arg(QString::fromLatin1(kind), QString::fromLatin1(from), QString::fromLatin1(to), lines);
}

const ICTimeZone &twoBlocks()
{
    static const ICTimeZone zone = zoneOf(
        block("STANDARD", "-0400", "-0500", "DTSTART:16010101T020000\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\n") +
        block("DAYLIGHT", "-0500", "-0400", "DTSTART:16010101T020000\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\n"));
    return zone;
}

const ICTimeZone &history()
{
    static const ICTimeZone zone = zoneOf(
        block("DAYLIGHT", "-0500", "-0400",
              "DTSTART:19670430T020000\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU;UNTIL=19730429T070000Z\n") +
        block("DAYLIGHT", "-0500", "-0400", "DTSTART:19740106T020000\nRDATE:19750223T020000\n") +
        block("DAYLIGHT", "-0500", "-0400",
              "DTSTART:19760425T020000\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU;UNTIL=19860427T070000Z\n") +
        block("DAYLIGHT", "-0500", "-0400",
              "DTSTART:19870405T020000\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z\n") +
        block("STANDARD", "-0400", "-0500",
              "DTSTART:19671029T020000\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z\n") +
        block("DAYLIGHT", "-0500", "-0400", "DTSTART:20070311T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n") +
        block("STANDARD", "-0400", "-0500", "DTSTART:20071104T020000\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"));
    return zone;
}

// From year 1, one BYMONTH and one BYMONTHDAY value a thousand times each: `month`/`day` for
// the summer, November 1 (or the same day, `never`) for the winter.
ICTimeZone repeated(int month, int day, bool never)
{
    const auto rule = [](int m, int d) {
        QStringList months, days;
        for (int i = 0; i < 1000; ++i) {
            months.append(QString::number(m));
            days.append(QString::number(d));
        }
        return QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=") + months.join(u',') + QStringLiteral(";BYMONTHDAY=") +
               days.join(u',') + u'\n';
    };
    return zoneOf(
        block("DAYLIGHT", "-0500", "-0400", "DTSTART:00010308T020000\n" + rule(month, day)) +
        block("STANDARD", "-0400", "-0500", "DTSTART:00011101T020000\n" + (never ? rule(month, day) : rule(11, 1))));
}

void place(const ICTimeZone &zone)
{
    auto placed = zone.wallClockInstant(QDate(2026, 3, 11), QTime(10, 0));
    benchmark::DoNotOptimize(placed);
}

} // namespace

static void TwoBlocks(benchmark::State &state)
{
    for (auto _ : state)
        place(twoBlocks());
}
BENCHMARK(TwoBlocks)->Unit(benchmark::kMicrosecond);

static void History(benchmark::State &state)
{
    runAgainstFloor(
        state, [] { place(history()); }, [] { place(twoBlocks()); });
}
BENCHMARK(History)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void ThousandRepeats(benchmark::State &state)
{
    static const ICTimeZone zone = repeated(3, 8, false);
    runAgainstFloor(
        state, [] { place(zone); }, [] { place(twoBlocks()); });
}
BENCHMARK(ThousandRepeats)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void ThousandRepeatsOfADayNoYearHas(benchmark::State &state)
{
    static const ICTimeZone zone = repeated(2, 30, true);
    runAgainstFloor(
        state, [] { place(zone); }, [] { place(twoBlocks()); });
}
BENCHMARK(ThousandRepeatsOfADayNoYearHas)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
