// The team's calendar files (../shared/ical-corpus, read in place): every file is read
// without a crash, and the invitations' events agree with what expectations.json says the
// import makes of them under this program's zone (TZ is Europe/Paris or America/New_York).

#include "icaltest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

using namespace iCalendarParser;

namespace {

// The path is fixed at build time: the macro is a string literal the compiler joins with the
// suffix, so the files are read where they lie and never copied.
QString corpusDir()
{
    return QStringLiteral(VELMARINE_SHARED_DIR "/ical-corpus");
}

// Each test opens with this, so a checkout without the shared folder skips instead of failing,
// with the README standing for the whole corpus; the macro ends without a semicolon, so each use
// supplies it.
#define SKIP_WITHOUT_CORPUS()                                                                                          \
    if (!QFileInfo::exists(corpusDir() + QStringLiteral("/README.md")))                                                \
    GTEST_SKIP() << "calendar files not found at " << corpusDir().toStdString()                                        \
                 << " (CI lays shared/ beside the checkout; a clone elsewhere has none)"

// An unreadable file records a failure yet returns an empty array, so the caller goes on; an
// unread expectations.json thus becomes an empty object that the size check below stops.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

struct Decoded {
    QString text; // Unix line ends turned into CR LF, as the import hands it over
    // False once the decoder met any byte that is not valid UTF-8; the text then holds replacement
    // characters.
    bool utf8 = false;
};

Decoded decode(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8); // skips a byte order mark
    Decoded decoded;
    decoded.text = ICParser::normalizedLineEnds(decoder(bytes));
    // Read only after the whole input has gone through the decoder, so it covers every byte.
    decoded.utf8 = !decoder.hasError();
    return decoded;
}

// Settings and data of expectations.json.
const QStringList firmDomains = {QStringLiteral("7tisserans.example"), QStringLiteral("mirasolene.example"),
                                 QStringLiteral("interne.example")};
// Local parts of addresses that count as users; peopleOf keeps only these, plus the current user.
const QStringList storeUsers = {QStringLiteral("camille"), QStringLiteral("hugo"),  QStringLiteral("jules"),
                                QStringLiteral("lea"),     QStringLiteral("malik"), QStringLiteral("ines"),
                                QStringLiteral("theo"),    QStringLiteral("sarah")};
const QString userName = QStringLiteral("lea");
// The two Windows zone names the invitations use, with the zones the import maps them to.
const QHash<QString, QString> windowsZones = {
    {QStringLiteral("Romance Standard Time"), QStringLiteral("Europe/Paris")},
    {QStringLiteral("W. Europe Standard Time"), QStringLiteral("Europe/Berlin")}};

// The people the import serves for a file: the firm's attendees of every event who are users
// of the store, once each, and the current user.
QStringList peopleOf(const ICalendar &calendar)
{
    QStringList people;
    for (const ICEvent &event : calendar.events) {
        for (const ICAttendee &attendee : event.attendees.value_or(QList<ICAttendee>{})) {
            if (!attendee.email)
                continue;
            // SkipEmptyParts drops empty pieces, so "x@y@z" gives three pieces and "@firm" gives
            // one, and both are passed over by the size check.
            const QStringList pieces = attendee.email->toLower().split(u'@', Qt::SkipEmptyParts);
            if (pieces.size() != 2 || !firmDomains.contains(pieces[1]))
                continue;
            // The local part "kelvaro" is looked up as "kel"; every other local part is looked up
            // unchanged.
            const QString pseudo = pieces[0] == u"kelvaro" ? QStringLiteral("kel") : pieces[0];
            // People keep the order of their first appearance, which matters because the result is
            // compared whole with the expected list.
            if (storeUsers.contains(pseudo) && !people.contains(pseudo))
                people.append(pseudo);
        }
    }
    // The current user always ends the list unless an attendee already brought them in.
    if (!people.contains(userName))
        people.append(userName);
    return people;
}

// A value read in the device's zone for a Windows zone name, moved to the zone it names.
QDateTime corrected(const ICDateTime &start, const QDateTime &instant)
{
    // Only an unknown zone named by one of the two Windows names is moved; every other value comes
    // back as read.
    if (!start.hasUnknownZone() || !windowsZones.contains(*start.tzId))
        return instant;
    const QTimeZone mapped(windowsZones.value(*start.tzId).toLatin1());
    const QTimeZone device = QTimeZone::systemTimeZone();
    // Both offsets are taken at the instant itself; on a New York device in winter (-18000) with
    // Romance Standard Time (+3600 for Paris), the shift is -21600 s, so a 10:00 read locally
    // becomes 04:00, the New York time of 10:00 in Paris.
    return instant.addSecs(device.offsetFromUtc(instant) - mapped.offsetFromUtc(instant));
}

// A missing key gives an invalid date or time, so the comparison fails instead of passing;
// Qt::LocalTime follows the TZ the test runs under.
QDateTime localTime(const QJsonObject &times, const char *day, const char *hour)
{
    const QDate d = QDate::fromString(times.value(QLatin1String(day)).toString(), Qt::ISODate);
    const QTime t = QTime::fromString(times.value(QLatin1String(hour)).toString(), QStringLiteral("HH:mm"));
    return QDateTime(d, t, Qt::LocalTime);
}

// The texts take the form of the recurrence_dump_lines entries, and a rule without an interval
// gives no interval line.
QStringList ruleLines(const ICRRule &rule)
{
    QStringList lines;
    for (const ICRRule::Day &day : rule.byDay.value_or(QList<ICRRule::Day>{}))
        lines.append(QStringLiteral("byDay: dayOfWeek: ") + caseName(day.dayOfWeek()));
    lines.append(QStringLiteral("frequency: ") + caseName(rule.frequency));
    if (rule.interval)
        lines.append(QStringLiteral("interval: ") + QString::number(*rule.interval));
    return lines;
}

} // namespace

TEST(Corpus, InvitationsAgreeWithTheExpectations)
{
    SKIP_WITHOUT_CORPUS();
    // Only Europe/Paris and America/New_York get the time checks; any other zone still runs the
    // remaining checks.
    const QString zone = qEnvironmentVariable("TZ");
    const QString dir = corpusDir() + QStringLiteral("/invitations/");
    const QJsonObject expectations =
        QJsonDocument::fromJson(readFile(dir + QStringLiteral("expectations.json"))).object();
    // At least 14 entries guards against an empty or unread expectations file passing with nothing
    // checked.
    ASSERT_GE(expectations.size(), 14);
    for (auto it = expectations.begin(); it != expectations.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QJsonObject expected = it.value().toObject();
        const QByteArray bytes = readFile(dir + it.key());
        const Decoded decoded = decode(bytes);
        const auto calendar = ICParser::parseCalendar(decoded.text);
        const int offered = expected.value(QLatin1String("offered")).toInt();
        // Zero means the import offers no event: a file that is not UTF-8 is passed over, and any
        // other one must read with events, none of which has both dates.
        if (offered == 0) {
            // Not UTF-8, or no event with both dates read.
            if (!decoded.utf8)
                continue;
            ASSERT_TRUE(calendar.has_value());
            ASSERT_FALSE(calendar->events.isEmpty());
            for (const ICEvent &event : calendar->events)
                EXPECT_FALSE(event.dtStart && event.dtEnd);
            continue;
        }
        ASSERT_TRUE(decoded.utf8);
        ASSERT_TRUE(calendar.has_value());

        QList<ICEvent> offeredEvents;
        int cancelled = 0;
        for (const ICEvent &event : calendar->events) {
            // Cancelled events are counted and left out before the offered ones are numbered.
            if (event.status == u"CANCELLED")
                ++cancelled;
            else
                offeredEvents.append(event);
        }
        EXPECT_EQ(cancelled, expected.value(QLatin1String("cancelled_passed_over")).toInt(0));
        ASSERT_GE(offeredEvents.size(), offered);
        // "offered" counts from one: a value of 3 picks offeredEvents[2], after two refused
        // events.
        const ICEvent &event = offeredEvents[offered - 1]; // the earlier ones were refused

        EXPECT_EQ(event.unescapedSummary(), expected.value(QLatin1String("title")).toString());
        EXPECT_EQ(event.unescapedLocation().value_or(QString()), expected.value(QLatin1String("location")).toString());
        const QJsonValue link = expected.value(QLatin1String("description"));
        if (link.isString()) {
            ASSERT_TRUE(event.unescapedDescription().has_value());
            // Containment, not equality, is checked; on failure the raw description is printed.
            EXPECT_TRUE(event.unescapedDescription()->contains(link.toString())) << event.description->toStdString();
        }

        ASSERT_TRUE(event.dtStart.has_value());
        ASSERT_TRUE(event.dtEnd.has_value());
        // The files give the times seen from Paris and New York; other zones check the rest.
        const QJsonObject times = expected.value(zone).toObject();
        if (zone == u"Europe/Paris" || zone == u"America/New_York") {
            ASSERT_FALSE(times.isEmpty()) << "no expectations for the zone " << zone.toStdString();
            const QDateTime start = corrected(*event.dtStart, event.dtStart->date);
            // The end is moved by the start's zone, since the correction is keyed on the start
            // alone.
            const QDateTime end = corrected(*event.dtStart, event.dtEnd->date);
            EXPECT_EQ(start, localTime(times, "start_date", "start_hour"));
            EXPECT_EQ(end, localTime(times, "end_date", "end_hour"));
            // The duration is counted in units of 28800 seconds (eight hours), so 09:00 to 13:00
            // gives 14400 s, or 0.5.
            EXPECT_FLOAT_EQ(float(start.secsTo(end)) / 28800.f,
                            float(expected.value(QLatin1String("time")).toDouble()));
        }

        QStringList people;
        for (const QJsonValue &p : expected.value(QLatin1String("people")).toArray())
            people.append(p.toString());
        EXPECT_EQ(peopleOf(*calendar), people);

        // A rule must be read exactly when the expectations warn of a recurrence, and such a rule
        // must carry an UNTIL.
        EXPECT_EQ(event.recurrenceRule.has_value(), expected.value(QLatin1String("recurrence_warning")).toBool());
        if (event.recurrenceRule) {
            EXPECT_TRUE(event.recurrenceRule->until().has_value());
            const QStringList lines = ruleLines(*event.recurrenceRule);
            for (const QJsonValue &line : expected.value(QLatin1String("recurrence_dump_lines")).toArray())
                EXPECT_TRUE(lines.contains(line.toString())) << line.toString().toStdString();
        }

        // Every time zone block of the invitations is read, the local-form starts included.
        EXPECT_EQ(calendar->timeZones.size(), decoded.text.count(QStringLiteral("BEGIN:VTIMEZONE\r\n")));
        // Each read zone must hold both a standard and a daylight part.
        for (const ICTimeZone &tz : calendar->timeZones) {
            EXPECT_TRUE(tz.standard.has_value()) << tz.timeZoneId.toStdString();
            EXPECT_TRUE(tz.daylight.has_value()) << tz.timeZoneId.toStdString();
        }
    }
}

TEST(Corpus, EveryFileIsReadWithoutACrash)
{
    SKIP_WITHOUT_CORPUS();
    int files = 0;
    // Both folders are walked, so the invitations are read here as well, under this looser check.
    for (const char *folder : {"/robustness", "/invitations"}) {
        const QDir dir(corpusDir() + QLatin1String(folder));
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.ics")}, QDir::Files)) {
            SCOPED_TRACE(info.fileName().toStdString());
            const QByteArray bytes = readFile(info.filePath());
            // Decoded without line-end normalization or the decoder used above; the loop then
            // reads this raw form and its CR LF form alike.
            const QString raw = QString::fromUtf8(bytes);
            for (const QString &text : {raw, ICParser::normalizedLineEnds(raw)}) {
                const auto calendar = ICParser::parseCalendar(text);
                // A text that yields no calendar is acceptable here, since only crashes and the
                // bounds below count.
                if (!calendar)
                    continue;
                // The counts are only upper bounds, because a block may be dropped but never
                // invented.
                EXPECT_LE(calendar->events.size(), text.count(QStringLiteral("BEGIN:VEVENT")));
                EXPECT_LE(calendar->timeZones.size(), text.count(QStringLiteral("BEGIN:VTIMEZONE")));
                EXPECT_FALSE(calendar->productId.segments().isEmpty());
            }
            ++files;
        }
    }
    // At least 100 files guard against an empty or misplaced folder passing with nothing read.
    EXPECT_GE(files, 100) << "the corpus should hold the robustness and invitation files";
}
