// The demo agency: believable and consistent for any day it is dated around, reachable by
// the client's queries, and served by the standalone executable.

#include "testclient.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Checks the seeded demo agency three ways: the collections seeded for a given day must refer to
// each other and fall in that day's week or the next, the client's read queries must return that
// week's records, and the standalone executable must announce a loopback address, accept logins
// and refuse bad arguments. The DemoTest cases share the Monday step and the weekday-to-week
// mapping. The executable cases start a real process on a port the system picks and read that port
// back from its output. The set below lists every absence type the consistency test accepts, in
// plain and suffixed spellings.
const QSet<QString> absenceTypes{QStringLiteral("home_office"),
                                 QStringLiteral("ecole"),
                                 QStringLiteral("maladie"),
                                 QStringLiteral("recuperation"),
                                 QStringLiteral("sans_solde"),
                                 QStringLiteral("rtt"),
                                 QStringLiteral("conges_payes"),
                                 QStringLiteral("conges_speciaux_65cb4d794df34"),
                                 QStringLiteral("cole_675734c3b9aa4"),
                                 QStringLiteral("maladie_675734c3bbd6e"),
                                 QStringLiteral("rcupration_675734c3bfa19"),
                                 QStringLiteral("sans_solde_675734c3c2783"),
                                 QStringLiteral("rtt_675734c3c4a76"),
                                 QStringLiteral("congs_pays_675734c3c6d77"),
                                 QStringLiteral("congs_spciaux_675734c3c95f2")};

// A missing key or a non-string value reads as an empty string, so absent hours and ids compare as
// "" in every check below.
QString text(const QJsonValue &record, const char *key)
{
    return record[QLatin1String(key)].toString();
}

// Duplicates collapse and a record lacking the field adds "". Equality against an expected set
// therefore tests which values occur, not how often.
QSet<QString> values(const QJsonArray &records, const char *key)
{
    QSet<QString> out;
    for (const QJsonValue &r : records)
        out.insert(text(r, key));
    return out;
}

// An empty hour counts as midnight. For example, ("2026-03-02", "16:00") is 16:00 UTC on that
// Monday, and a sprint without start_hour starts at 00:00.
QDateTime at(const QString &day, const QString &hour)
{
    return QDateTime(QDate::fromString(day, QStringLiteral("yyyy-MM-dd")),
                     QTime::fromString(hour.isEmpty() ? QStringLiteral("00:00") : hour, QStringLiteral("HH:mm")),
                     Qt::UTC);
}

// Runs each consistency test once per date given to INSTANTIATE_TEST_SUITE_P below; the fake and
// client members used here come from FakeBackendTest.
class DemoTest : public FakeBackendTest, public ::testing::WithParamInterface<QDate> {};

TEST_P(DemoTest, IsConsistentAroundToday)
{
    const QDate today = GetParam();
    fake.seedDemo(today);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so this steps back to the same week's
    // Monday. Wednesday 2026-03-04 has dayOfWeek 3, and 4 + (1 − 3) lands on 2026-03-02; a Sunday
    // steps back six days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const auto week = [&](const QString &day) { // 0: this week, 1: next week, -1: neither, Mon to Fri
        const qint64 n = monday.daysTo(QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
        // For Monday 2026-03-02, "2026-03-07" is offset 5 and gives -1, while "2026-03-10" is
        // offset 8 and gives 1.
        return n >= 0 && n <= 4 ? 0 : n >= 7 && n <= 11 ? 1 : -1;
    };

    const QJsonArray users = fake.collection(QStringLiteral("User"));
    const QSet<QString> pseudos = values(users, "pseudo");
    // Eight records with eight distinct pseudos means no pseudo repeats.
    EXPECT_EQ(users.size(), 8);
    EXPECT_EQ(pseudos.size(), 8);
    EXPECT_EQ(values(users, "entity"),
              (QSet<QString>{QStringLiteral("interne"), QStringLiteral("7_tisserans"), QStringLiteral("mira_solne")}));
    for (const QJsonValue &u : users)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{6}$")).match(text(u, "api_id")).hasMatch());
    const QJsonArray equipment = fake.collection(QStringLiteral("EquipmentRoom"));
    EXPECT_GE(equipment.size(), 3);
    // Bookings are drawn in their equipment's colour, the description's six digits.
    for (const QJsonValue &e : equipment)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^#[0-9A-F]{6}$")).match(text(e, "description")).hasMatch());

    const QJsonArray projects = fake.collection(QStringLiteral("Project"));
    const QJsonArray rows = fake.collection(QStringLiteral("ProjectRateCard"));
    int active = 0;
    QSet<QString> rateCardProjects;
    for (const QJsonValue &p : projects) {
        // The comparison gives a bool that adds 0 or 1, and only the exact string "1" counts as
        // active.
        active += text(p, "actif") == QLatin1String("1");
        if (text(p, "is_rate_card_project") == QLatin1String("1"))
            rateCardProjects.insert(text(p, "id"));
    }
    // Inactive projects may exist, but the number of active ones is fixed.
    EXPECT_EQ(active, 20);
    EXPECT_TRUE(values(projects, "id").contains(QStringLiteral("144")));
    EXPECT_TRUE(values(projects, "id").contains(QStringLiteral("147")));
    EXPECT_GE(rateCardProjects.size(), 2);
    EXPECT_EQ(values(rows, "project_id"), rateCardProjects); // every rate-card project has rows, and only they

    // Sprints: one person each, this week or next, references that resolve.
    const QJsonArray sprints = fake.collection(QStringLiteral("Sprint"));
    QHash<QString, QSet<QString>> families; // title + days + hours → people
    // Holds the week of every block that turns out to be shared by more than one person; the check
    // after the loop needs shared blocks in both weeks.
    QSet<int> sharedWeeks;
    // Each flag needs only one sprint to set it. Together they show the seed has both all-day
    // forms and at least one clash for the same person.
    bool allDayWithoutStart = false, allDayWithEmptyEnd = false, overlap = false;
    for (const QJsonValue &s : sprints) {
        SCOPED_TRACE(text(s, "title").toStdString());
        // Each sprint carries a single pseudo, so a blank-separated list here would fail the
        // lookup.
        EXPECT_TRUE(pseudos.contains(text(s, "assigned_people")));
        EXPECT_TRUE(s[QLatin1String("time")].isDouble());
        EXPECT_FALSE(s[QLatin1String("last_update")].isUndefined());
        const int w = week(text(s, "start_date"));
        // Start and end must be weekdays of one week; a sprint running from Friday into the next
        // Monday fails.
        EXPECT_NE(w, -1);
        EXPECT_EQ(week(text(s, "end_date")), w);
        // A plain string comparison works because yyyy-MM-dd sorts in date order.
        EXPECT_LE(text(s, "start_date"), text(s, "end_date"));
        // A missing key reads as undefined rather than a string, so optional references are
        // checked only when present.
        if (s[QLatin1String("project_id")].isString()) {
            EXPECT_TRUE(values(projects, "id").contains(text(s, "project_id")));
        }
        if (s[QLatin1String("proposal_id")].isString()) {
            EXPECT_TRUE(values(fake.collection(QStringLiteral("Proposal")), "id").contains(text(s, "proposal_id")));
        }
        // The rate-card row must exist and must belong to the sprint's own project, not just to
        // any project.
        if (s[QLatin1String("project_rate_card_id")].isString()) {
            bool found = false;
            for (const QJsonValue &r : rows)
                found |=
                    text(r, "id") == text(s, "project_rate_card_id") && text(r, "project_id") == text(s, "project_id");
            EXPECT_TRUE(found);
        }
        allDayWithoutStart |= !s.toObject().contains(QLatin1String("start_hour"));
        // Matches only an end_hour that is present and empty; a missing end_hour is undefined and
        // does not count.
        allDayWithEmptyEnd |= s[QLatin1String("end_hour")] == QJsonValue(QString());
        // Sprints with the same title, days and hours form one family, which is how a block shared
        // by several people looks once it is split per person.
        const QString key = QStringList{text(s, "title"), text(s, "start_date"), text(s, "end_date"),
                                        text(s, "start_hour"), text(s, "end_hour")}
                                .join(u'|');
        families[key].insert(text(s, "assigned_people"));
        // The size reaches 2 when a family's second person is seen; inserting the same week again
        // for later members changes nothing.
        if (families[key].size() > 1)
            sharedWeeks.insert(w);
        for (const QJsonValue &o : sprints) {
            // Skips the sprint itself, other people's sprints, and any pair where an end hour is
            // empty or missing, because such all-day blocks have no end moment to compare.
            if (o == s || text(o, "assigned_people") != text(s, "assigned_people") || text(o, "end_hour").isEmpty() ||
                text(s, "end_hour").isEmpty())
                continue;
            // Two spans clash when each starts before the other ends, so spans that only touch do
            // not count. For example, 14:00–18:00 and 16:00–17:00 on one day give 14:00 < 17:00
            // and 16:00 < 18:00.
            overlap |=
                at(text(s, "start_date"), text(s, "start_hour")) < at(text(o, "end_date"), text(o, "end_hour")) &&
                at(text(o, "start_date"), text(o, "start_hour")) < at(text(s, "end_date"), text(s, "end_hour"));
        }
    }
    EXPECT_EQ(sharedWeeks, (QSet<int>{0, 1}));
    EXPECT_TRUE(allDayWithoutStart);
    EXPECT_TRUE(allDayWithEmptyEnd);
    EXPECT_TRUE(overlap);

    const QJsonArray absences = fake.collection(QStringLiteral("Absence"));
    QSet<qint64> halfDays;
    for (const QJsonValue &a : absences) {
        EXPECT_TRUE(absenceTypes.contains(text(a, "type"))) << text(a, "type").toStdString();
        EXPECT_TRUE(pseudos.contains(text(a, "pseudo")));
        EXPECT_TRUE(a[QLatin1String("half_day")].isDouble());
        EXPECT_TRUE(a[QLatin1String("hr_detail")].isString());
        // Collecting the numbers lets the check below require that each of 0, 1 and 2 occurs.
        halfDays.insert(a[QLatin1String("half_day")].toInteger());
    }
    EXPECT_EQ(values(absences, "status"),
              (QSet<QString>{QStringLiteral("waiting"), QStringLiteral("accepted"), QStringLiteral("refused")}));
    EXPECT_EQ(halfDays, (QSet<qint64>{0, 1, 2}));

    const QJsonArray postits = fake.collection(QStringLiteral("Postit"));
    // Gives the collection that a post-it's id_item must resolve in; perso post-its carry no item.
    const QHash<QString, QString> itemCollection{{QStringLiteral("projet"), QStringLiteral("Project")},
                                                 {QStringLiteral("crm"), QStringLiteral("Clients")},
                                                 {QStringLiteral("proposal"), QStringLiteral("Proposal")}};
    for (const QJsonValue &p : postits) {
        const QString type = text(p, "type");
        if (type == QLatin1String("perso")) {
            EXPECT_FALSE(p.toObject().contains(QLatin1String("id_item")));
        } else {
            EXPECT_TRUE(values(fake.collection(itemCollection.value(type)), "id").contains(text(p, "id_item")))
                << type.toStdString();
        }
        EXPECT_NE(week(text(p, "date")), -1);
        // assigned_to holds blank-separated pseudos, and each one must be a known user.
        for (const QString &who : text(p, "assigned_to").split(u' '))
            EXPECT_TRUE(pseudos.contains(who));
    }
    EXPECT_EQ(values(postits, "type"), (QSet<QString>{QStringLiteral("projet"), QStringLiteral("crm"),
                                                      QStringLiteral("proposal"), QStringLiteral("perso")}));
    EXPECT_EQ(values(postits, "status"), (QSet<QString>{QStringLiteral("0"), QStringLiteral("1")}));

    // Vehicle mode shows this week two bookings of one day side by side.
    QList<std::pair<QDateTime, QDateTime>> thisWeeksDays;
    int overlaps = 0;
    for (const QJsonValue &b : fake.collection(QStringLiteral("EquipmentRoomBooking"))) {
        // Booking times are full "yyyy-MM-dd HH:mm:ss" strings, unlike sprint dates.
        const QDateTime start = QDateTime::fromString(text(b, "start_date"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime end = QDateTime::fromString(text(b, "end_date"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Only single-day bookings of this week are compared, each against those seen before it,
        // so each clashing pair counts once whatever its equipment. For example, 09:00–11:00 and
        // 10:00–12:00 on the same Wednesday add one.
        if (week(text(b, "start_date").left(10)) == 0 && start.date() == end.date()) {
            for (const auto &other : std::as_const(thisWeeksDays))
                overlaps += other.first < end && start < other.second;
            thisWeeksDays.append({start, end});
        }
        // An unparsable start is invalid and fails here, and so does a booking that ends at or
        // before its start.
        EXPECT_TRUE(start.isValid() && start < end);
        EXPECT_NE(week(text(b, "start_date").left(10)), -1);
        EXPECT_TRUE(values(equipment, "id").contains(text(b, "equipment_room_id")));
        if (b[QLatin1String("assign_to")].isString()) {
            // assign_to is compared with user ids, not pseudos.
            EXPECT_TRUE(values(users, "id").contains(text(b, "assign_to")));
        }
        if (b[QLatin1String("sprint_id")].isString()) {
            EXPECT_TRUE(values(sprints, "id").contains(text(b, "sprint_id")));
        }
    }
    EXPECT_GE(overlaps, 1);
}

// The week's data comes back through the queries the client sends.
TEST_P(DemoTest, AnswersTheWeekQueries)
{
    const QDate today = GetParam();
    fake.seedDemo(today);
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // The filter bounds are this week's Monday and Friday as yyyy-MM-dd strings.
    const QString mon = monday.toString(QStringLiteral("yyyy-MM-dd"));
    const QString fri = monday.addDays(4).toString(QStringLiteral("yyyy-MM-dd"));
    QStringList quoted;
    for (const QJsonValue &u : fake.collection(QStringLiteral("User")))
        quoted.append(u'"' + text(u, "pseudo") + u'"');
    // Gives a bracketed list of quoted pseudos, such as ["camille","hugo"], which is spliced into
    // the in: filters below.
    const QString people = u'[' + quoted.join(u',') + u']';
    const QString token = client.token();
    // Sends one read with the login token, requires HTTP 200 and returns the length of
    // data.<entity>. A missing data or entity key gives 0, so a wrongly shaped answer fails the
    // count instead of crashing.
    const auto count = [&](const char *route, const char *entity, const QString &query) {
        const HttpResult r = client.read(route, query, token);
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        return r.object().value(QLatin1String("data")).toObject().value(QLatin1String(entity)).toArray().size();
    };
    // The user and active-project counts are exact. The dated counts are lower bounds, so the seed
    // can grow without breaking them.
    EXPECT_EQ(count("/user/", "User", QStringLiteral("{ User( limit: 30 ) { id } }")), 8);
    EXPECT_EQ(
        count("/project/", "Project", QStringLiteral("{ Project( limit: 250 filter: { actif:{eq:\"1\"} } ) { id } }")),
        20);
    EXPECT_GE(count("/sprint/", "Sprint",
                    QStringLiteral("{ Sprint( limit: 250 filter:{ assigned_people:{in:%1} start_date:{gte:\"%2\"} "
                                   "end_date:{leq:\"%3\"} } ) { id } }")
                        .arg(people, mon, fri)),
              15);
    EXPECT_GE(count("/postit/", "Postit",
                    QStringLiteral("{ Postit( limit: 250 filter:{ assigned_to:{in:%1} date:{gte:\"%2\",leq:\"%3\"} } ) "
                                   "{ id } }")
                        .arg(people, mon, fri)),
              4);
    // The end bound is Friday 23:59:59 because booking dates carry a time; as a string, a bare
    // Friday date sorts before any booking that ends that day.
    EXPECT_GE(count("/equipment-room-booking/", "EquipmentRoomBooking",
                    QStringLiteral("{ EquipmentRoomBooking( limit: 250 filter:{ start_date:{gte:\"%1\"} "
                                   "end_date:{leq:\"%2 23:59:59\"} } ) { id } }")
                        .arg(mon, fri)),
              4);
}

// The first three dates are the Wednesday, Monday and Sunday of one week and all give Monday
// 2026-03-02. 2025-12-26 puts next week across the new year, and 2024-02-29 puts this week across
// a leap-day month end.
INSTANTIATE_TEST_SUITE_P(fake_backend, DemoTest,
                         ::testing::Values(QDate(2026, 3, 4), QDate(2026, 3, 2), QDate(2026, 3, 8), QDate(2025, 12, 26),
                                           QDate(2024, 2, 29)));

// The executable, started as the run command starts it.
struct RunCase {
    const char *name;
    QStringList arguments; // "{PASSWORD_FILE}" and "{SEED}" are put in place
    const char *login;
    // The output of every case is also checked to hold neither this password nor the demo case's.
    const char *password;
    // The number of users the logged-in account must see: eight for the full demo, one for the
    // seed file.
    int users;
};

// Names the case in test names and messages.
void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << c.name;
}

// The demo case reads its password from a file and must see all eight demo users. The seed case
// loads the one-user seed and logs in with an account the seed file does not define.
const RunCase runCases[] = {
    {"DemoWithOwnAccount",
     {"--demo", "--login", "tester", "--password-file", "{PASSWORD_FILE}"},
     "tester",
     "correct horse",
     8},
    {"SeedFile", {"--seed", "{SEED}"}, "demo", "velmarine-demo", 1},
};

class ExecutableTest : public ::testing::TestWithParam<RunCase> {};

// Starts the executable, reads the port it announces, logs in through it, queries users, then
// stops it and scans everything it printed for the passwords.
TEST_P(ExecutableTest, ListensOnLoopbackAndServes)
{
    const RunCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile passwordFile(dir.filePath(QStringLiteral("password")));
    ASSERT_TRUE(passwordFile.open(QIODevice::WriteOnly));
    // The file ends in a newline, yet the demo case logs in with the bare password, so the
    // executable must not take the newline as part of it.
    passwordFile.write("correct horse\n");
    passwordFile.close();
    QFile seed(dir.filePath(QStringLiteral("seed.json")));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    // One user and one 2031 French holiday; only the seed case checks them.
    seed.write(R"({"User":[{"id":"1","pseudo":"solo","entity":"interne","api_id":"000000"}],
                   "holidays":{"2031":[{"date":"2031-01-01","localName":"a","name":"b","countryCode":"FR"}]}})");
    seed.close();
    // Port 0 lets the system pick a free port, which is then read from the first output line.
    QStringList arguments{QStringLiteral("--port"), QStringLiteral("0")};
    // Each argument is copied, so the placeholders are replaced in the copy and the shared case
    // table stays untouched.
    for (QString a : c.arguments)
        arguments.append(a.replace(QStringLiteral("{PASSWORD_FILE}"), passwordFile.fileName())
                             .replace(QStringLiteral("{SEED}"), seed.fileName()));

    QProcess process;
    process.start(QStringLiteral(FAKE_BACKEND_EXECUTABLE), arguments);
    // Fails unless a complete line appears within ten seconds.
    ASSERT_TRUE(testing_support::spinUntil([&] { return process.canReadLine(); }, std::chrono::seconds(10)));
    const QString line = QString::fromUtf8(process.readLine());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^listening on http://127\\.0\\.0\\.1:([0-9]+)\\n$")).match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();

    TestClient client(quint16(m.captured(1).toUInt()));
    const HttpResult good = client.login(QString::fromUtf8(c.login), QString::fromUtf8(c.password));
    EXPECT_EQ(good.object().value(QLatin1String("success")), QJsonValue(true));
    const QString token = good.object().value(QLatin1String("token")).toString();
    const HttpResult people = client.read("/user/", QStringLiteral("{ User( limit: 30 ) { id } }"), token);
    EXPECT_EQ(people.object().value(QLatin1String("data")).toObject().value(QLatin1String("User")).toArray().size(),
              c.users);
    // Only the seed case has the 2031 holiday, so only it queries the public-holiday route and
    // expects exactly one entry.
    if (c.users == 1) {
        EXPECT_EQ(QJsonDocument::fromJson(client.send("GET", "/api/v3/PublicHolidays/2031/FR", {}).body).array().size(),
                  1);
    }
    // A wrong password for tester must be refused in both cases.
    EXPECT_EQ(client.login(QStringLiteral("tester"), QStringLiteral("wrong")).object().value(QLatin1String("success")),
              QJsonValue(false));

    process.terminate();
    EXPECT_TRUE(process.waitForFinished(5000));
    // readLine already consumed the first line, so it is added back before everything the process
    // wrote is scanned for either password.
    const QByteArray output = line.toUtf8() + process.readAllStandardOutput() + process.readAllStandardError();
    EXPECT_FALSE(output.contains("correct horse"));
    EXPECT_FALSE(output.contains("velmarine-demo"));
}

INSTANTIATE_TEST_SUITE_P(fake_backend, ExecutableTest, ::testing::ValuesIn(runCases));

TEST(fake_backend_executable, RefusesWhatItCannotServe)
{
    // A non-numeric port, a missing seed file and a missing password file.
    const QStringList bad[] = {{QStringLiteral("--port"), QStringLiteral("http")},
                               {QStringLiteral("--seed"), QStringLiteral("/nonexistent/seed.json")},
                               {QStringLiteral("--password-file"), QStringLiteral("/nonexistent/password")}};
    for (const QStringList &arguments : bad) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess process;
        process.start(QStringLiteral(FAKE_BACKEND_EXECUTABLE), arguments);
        // Each bad start must end by itself within ten seconds; a hang stops the test here.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 1);
        // Exiting before the announcement shows the argument was refused rather than served.
        EXPECT_FALSE(process.readAllStandardOutput().contains("listening"));
    }
}

} // namespace
