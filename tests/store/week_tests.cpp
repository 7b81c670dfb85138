// The week load end to end against the loopback back end: the exact query texts, the order
// of the requests, absence days, holidays, missing projects, failures, cancellation, the
// post-its and the week's bookings.

#include "datetext.h"
#include "diagnostics.h"
#include "errors.h"
#include "storefixture.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using records::Sprint;
using records::User;

namespace {

// Wednesday 4 March 2026; its week runs from Monday 2026-03-02 to Friday 2026-03-06, the bounds
// the queries below carry.
const QDateTime wednesday = QDateTime(QDate(2026, 3, 4), QTime(10, 0), Qt::LocalTime);

// One sprint on a single day with time 0.25. Null start or end leaves the hour out (an all-day
// item, e.g. "Salon"). project_id is written only when given, so an empty string and no project
// are different records.
QJsonObject sprintJson(const char *id, const char *person, const char *day, const char *start, const char *end,
                       const char *title = "Atelier", std::optional<QString> project = std::nullopt)
{
    QJsonObject o{{"id", id},
                  {"title", title},
                  {"time", 0.25},
                  {"start_date", day},
                  {"end_date", day},
                  {"assigned_people", person},
                  {"last_update", "2026-02-27 10:12:00"}};
    if (start)
        o.insert("start_hour", start);
    if (end)
        o.insert("end_hour", end);
    if (project)
        o.insert("project_id", *project);
    return o;
}

// One absence record; half day 0 and an accepted paid-leave type by default. hr_detail is fixed
// and comes back as each absence day's description.
QJsonObject absenceJson(const char *id, const char *person, const char *from, const char *to, int halfDay = 0,
                        const char *type = "conges_payes", const char *status = "accepted")
{
    return QJsonObject{{"id", id},       {"pseudo", person},    {"start_date", from},
                       {"end_date", to}, {"half_day", halfDay}, {"hr_detail", "détail"},
                       {"type", type},   {"status", status}};
}

// Joins the lines with '\n' and no trailing newline, so whole query texts compare exactly.
QString joined(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *line : l)
        out.append(QString::fromUtf8(line));
    return out.join(u'\n');
}

// Each test starts signed in with a token valid until 2030, past every fixed clock here, so no
// load needs a login unless a case expires the token.
class WeekTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        signIn(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    }

    // Callers give short paths; fullPath maps them to the logged form, e.g. "/sprint/" matches the
    // logged "/api/v2/sprint/".
    QList<FakeBackend::LoggedRequest> requestsTo(const char *path) const
    {
        QList<FakeBackend::LoggedRequest> out;
        for (const auto &r : fake.requests()) {
            if (r.path == FakeBackend::fullPath(QString::fromLatin1(path)))
                out.append(r);
        }
        return out;
    }

    // Start dates in order; absences come back as one item per day, so this lists the days
    // covered.
    static QStringList days(const QList<Sprint> &sprints)
    {
        QStringList out;
        for (const Sprint &s : sprints)
            out.append(s.start_date);
        return out;
    }
};

} // namespace

TEST_F(WeekTest, QueriesGoOutInOrderWithTheirExactTexts)
{
    FixedClock clock(wednesday);
    fake.seed("Sprint", QJsonArray{sprintJson("1", "alice", "2026-03-02", "09:00", "11:00", "Atelier", "12")});
    fake.seed("Project", QJsonArray{QJsonObject{{"id", "12"}, {"title", "Refonte"}, {"is_rate_card_project", "0"}}});
    TestStore &api = store();
    // Holidays are requested first and the project read last, since the missing project ids are
    // only known once the sprints are in.
    runTask(api.fetchWeekSprints({"alice", "bruno"}, wednesday, true));
    EXPECT_EQ(requestSummary(fake),
              (QStringList{"GET /api/v3/PublicHolidays/2026/FR", "GET /api/v2/sprint/", "GET /api/v2/postit/",
                           "GET /api/v2/absence/", "GET /api/v2/project/"}));
    // Each reply must be 200; on failure the path and the fake's detail are printed.
    for (const auto &r : fake.requests())
        EXPECT_EQ(r.status, 200) << r.path.constData() << " " << r.detail.toStdString();

    // Sprint query: people joined with no space, dates from Monday to Friday, 250 at most. The
    // query texts are compared character for character, spaces included.
    EXPECT_EQ(requestsTo("/sprint/").first().queryText,
              joined({"{",
                      "    Sprint(",
                      "        limit: 250",
                      "        filter:{",
                      "            assigned_people:{in:[\"alice\",\"bruno\"]}",
                      "            start_date:{gte:\"2026-03-02\"}",
                      "            end_date:{leq:\"2026-03-06\"}",
                      "        }",
                      "    )",
                      "    {",
                      "        title",
                      "        description",
                      "        id",
                      "        project_id",
                      "        time",
                      "        start_date",
                      "        end_date",
                      "        assigned_people",
                      "        project_rate_card_id",
                      "        start_hour",
                      "        end_hour",
                      "        last_update",
                      "        tags",
                      "        proposal_id",
                      "    }",
                      "}"}));
    // Absences are asked for a month either side of Wednesday (2026-02-04 to 2026-04-04), with a
    // space after the comma between people.
    EXPECT_EQ(requestsTo("/absence/").first().queryText, joined({"{",
                                                                 "    Absence(",
                                                                 "        limit: 250",
                                                                 "        filter:{",
                                                                 "            pseudo:{in:[\"alice\", \"bruno\"]}",
                                                                 "            start_date:{gte:\"2026-02-04\"}",
                                                                 "            end_date:{leq:\"2026-04-04\"}",
                                                                 "        }",
                                                                 "    )",
                                                                 "    {",
                                                                 "       id  ",
                                                                 "       pseudo  ",
                                                                 "       start_date  ",
                                                                 "       end_date   ",
                                                                 "       type  ",
                                                                 "       status  ",
                                                                 "       half_day  ",
                                                                 "       hr_detail",
                                                                 "    }",
                                                                 "}"}));
    // Post-its filter the one date field with both bounds, Monday to Friday.
    EXPECT_EQ(requestsTo("/postit/").first().queryText,
              joined({"{", "    Postit(", "        limit: 250", "        filter:{",
                      "            assigned_to:{in:[\"alice\", \"bruno\"]}",
                      "            date:{gte:\"2026-03-02\",leq:\"2026-03-06\"}", "        }", "    )", "    {",
                      "        id", "        type", "        id_item", "        libelle", "        date",
                      "        status", "        assigned_to", "    }", "}"}));
    // The project query has no limit and asks for the single id the sprints referenced that is not
    // yet known.
    EXPECT_EQ(requestsTo("/project/").first().queryText,
              joined({"{", "    Project(", "        filter: {", "            id:{eq:\"12\"}", "        }", "    ) {",
                      "        title", "        id", "        type", "        company_name", "        legal_entity",
                      "        progress", "        actif", "        last_updated_at", "        is_internal",
                      "        is_rate_card_project", "    }", "}"}));
    EXPECT_TRUE(lines().contains("✅ Week Sprints trouvés : 1"));
}

TEST_F(WeekTest, LoadedWeekIsPublishedEmptyThenFull)
{
    FixedClock clock(wednesday);
    // Sprints 1 and 2 share title, day and hours for two people; sprint 3 has no hours.
    fake.seed("Sprint", QJsonArray{sprintJson("1", "alice", "2026-03-02", "09:00", "11:00"),
                                   sprintJson("2", "bruno", "2026-03-02", "09:00", "11:00"),
                                   sprintJson("3", "alice", "2026-03-03", nullptr, nullptr, "Salon")});
    fake.seed("Absence", QJsonArray{absenceJson("a1", "bruno", "2026-03-05", "2026-03-05")});
    fake.seedHolidays(
        2026, QJsonArray{QJsonObject{
                  {"date", "2026-03-04"}, {"localName", "Fête locale"}, {"name", "Local Day"}, {"countryCode", "FR"}}});
    TestStore &api = store();
    runTask(api.changes().setSelectPeople(
        {User{"1", "alice", "interne", "FF0000"}, User{"2", "bruno", "interne", "00FF00"}}));
    QList<qsizetype> published;
    // Records the size of the shown list at each publication.
    QObject::connect(&api, &DadudedAPI::sprintsChanged, [&] { published.append(api.sprints().size()); });
    runTask(api.fetchWeekSprints({"alice", "bruno"}, wednesday, true));
    pumpEvents(20ms);
    // Loaded week: fetched sprints, then absence days, then holidays.
    QStringList loaded;
    // left(7) cuts the generated ids: an absence id reads "ABSENCE" and "holiday_2026-03-04" reads
    // "holiday".
    for (const Sprint &s : api.week().origSprints())
        loaded.append(s.id.left(7));
    EXPECT_EQ(loaded, (QStringList{"1", "2", "3", "ABSENCE", "holiday"}));
    // One publication of 4: the 5 loaded items show as 4 because sprints 1 and 2 merge into one.
    EXPECT_EQ(published, (QList<qsizetype>{4}));
    // Shared sprint merged; everybody's holiday; columns on timed items.
    ASSERT_EQ(api.sprints().size(), 4);
    // The merged sprint keeps both people in _users.
    EXPECT_EQ(api.sprints()[0]._users, (QStringList{"alice", "bruno"}));
    // The holiday shows last with the fixed hours 09:00 to 18:00 and time 1.0, localName as title
    // and name as description.
    const Sprint holiday = api.sprints()[3];
    EXPECT_EQ(holiday.id, QStringLiteral("holiday_2026-03-04"));
    EXPECT_EQ(holiday.title, QStringLiteral("Fête locale"));
    EXPECT_EQ(holiday.description, QStringLiteral("Local Day"));
    EXPECT_EQ(holiday.assigned_people, QStringLiteral("holiday"));
    EXPECT_EQ(holiday.tags, QStringLiteral("holiday"));
    EXPECT_EQ(holiday.start_hour, QStringLiteral("09:00"));
    EXPECT_EQ(holiday.end_hour, QStringLiteral("18:00"));
    EXPECT_EQ(holiday.time, 1.0f);
    // The line uses the English name and the date, with two spaces after the colon.
    EXPECT_TRUE(lines().contains("🎉 Jours fériés dans la semaine:  Local Day (2026-03-04)"));

    // A rebuild publishes the empty lists first, after a turn of the event loop.
    published.clear();
    QList<qsizetype> reservationSizes;
    QObject::connect(&api, &DadudedAPI::reservationsChanged,
                     [&] { reservationSizes.append(api.reservations().size()); });
    // A booking in week 10 of 2026 (Monday 2 March) is installed first, so the rebuild must empty
    // it and lay it out again.
    api.week().replaceReservations(
        {records::Reservation{"5", "1", "Kangoo", "2026-03-02 09:00:00", "2026-03-02 10:00:00", {}, {}, {}, {}, {}}},
        10, 2026);
    // Only the rebuild's own publications are counted from here.
    reservationSizes.clear();
    // A repaint asked for in the same turn (Qt posts those at a low priority) comes after both
    // publications: no paint of the emptied week, or of the one it replaces, between them.
    struct RepaintStandIn : QObject {
        std::function<void()> onEvent;
        bool event(QEvent *e) override
        {
            // Events other than User go to the base class unchanged.
            if (e->type() != QEvent::User)
                return QObject::event(e);
            onEvent();
            return true;
        }
    } repaint;
    std::optional<qsizetype> publishedAtRepaint;
    repaint.onEvent = [&] { publishedAtRepaint = published.size(); };
    // Taking the task publishes nothing yet, as the next check shows.
    auto rebuild = api.updateWeek();
    // Posted in the same turn at low priority, as Qt posts repaints.
    QCoreApplication::postEvent(&repaint, new QEvent(QEvent::User), Qt::LowEventPriority);
    EXPECT_TRUE(published.isEmpty()); // nothing before the loop turns
    runTask(std::move(rebuild));
    // The empty list (0) goes out first, then the rebuilt one (4).
    EXPECT_EQ(published, (QList<qsizetype>{0, 4}));
    // Delivers the posted event now; publishedAtRepaint == 2 proves it ran after both
    // publications.
    QCoreApplication::sendPostedEvents(&repaint);
    EXPECT_EQ(publishedAtRepaint, 2);
    // Reservations follow the same order; the lone booking fills one column.
    EXPECT_EQ(reservationSizes, (QList<qsizetype>{0, 1}));
    EXPECT_EQ(api.reservations().first()._totalColumns, 1);
}

TEST_F(WeekTest, AbsenceDays)
{
    // Each case gives one absence and the days, hours, time and label expected for the week of
    // Wednesday 4 March.
    struct Case {
        const char *name;
        QJsonObject absence;
        QStringList days;
        const char *start;
        const char *end;
        float time;
        const char *label;
    };
    // Time is the span in hours over 8: 09:00-18:30 is 9.5 h and gives 1.1875, 09:00-12:30 gives
    // 0.4375, 14:00-18:30 gives 0.5625. Half day 1 is the morning, 2 the afternoon, any other
    // value a whole day. A range through the week ends on Saturday 2026-03-07, yet one starting
    // that Saturday gives nothing. Waiting and refused absences still produce days.
    const Case cases[] = {
        {"whole days Wednesday to Friday",
         absenceJson("1", "a", "2026-03-04", "2026-03-06"),
         {"2026-03-04", "2026-03-05", "2026-03-06"},
         "09:00",
         "18:30",
         1.1875f,
         "Congés payés"},
        {"began the week before, ends Wednesday",
         absenceJson("1", "a", "2026-02-25", "2026-03-04"),
         {"2026-03-02", "2026-03-03", "2026-03-04"},
         "09:00",
         "18:30",
         1.1875f,
         "Congés payés"},
        {"previous Friday to next Tuesday: Monday to Saturday",
         absenceJson("1", "a", "2026-02-27", "2026-03-10"),
         {"2026-03-02", "2026-03-03", "2026-03-04", "2026-03-05", "2026-03-06", "2026-03-07"},
         "09:00",
         "18:30",
         1.1875f,
         "Congés payés"},
        {"Friday to next Wednesday",
         absenceJson("1", "a", "2026-03-06", "2026-03-11"),
         {"2026-03-06"},
         "09:00",
         "18:30",
         1.1875f,
         "Congés payés"},
        {"starts on the Saturday", absenceJson("1", "a", "2026-03-07", "2026-03-09"), {}, "", "", 0, ""},
        {"ends before the Monday", absenceJson("1", "a", "2026-02-20", "2026-02-27"), {}, "", "", 0, ""},
        {"morning",
         absenceJson("1", "a", "2026-03-03", "2026-03-03", 1, "maladie_675734c3bbd6e"),
         {"2026-03-03"},
         "09:00",
         "12:30",
         0.4375f,
         "Maladie"},
        {"afternoon",
         absenceJson("1", "a", "2026-03-03", "2026-03-03", 2, "home_office", "waiting"),
         {"2026-03-03"},
         "14:00",
         "18:30",
         0.5625f,
         "home_office"},
        {"other half-day value",
         absenceJson("1", "a", "2026-03-03", "2026-03-03", 3, "cole_675734c3b9aa4", "refused"),
         {"2026-03-03"},
         "09:00",
         "18:30",
         1.1875f,
         "École"},
    };
    FixedClock clock(wednesday);
    TestStore &api = store();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case seeds its one absence and loads the same week.
        fake.seed("Absence", QJsonArray{c.absence});
        const QList<Sprint> result = runTask(api.week().fetchWeekAbsences({"a"}, wednesday, false));
        EXPECT_EQ(days(result), c.days);
        for (const Sprint &s : result) {
            EXPECT_EQ(s.title, QStringLiteral("ABSENCE"));
            // Every day gets a new id: "ABSENCE" and 36 more characters, all upper case.
            EXPECT_TRUE(s.id.startsWith("ABSENCE"));
            EXPECT_EQ(s.id.size(), 7 + 36);
            EXPECT_EQ(s.id, s.id.toUpper());
            EXPECT_EQ(s.start_hour, QString::fromLatin1(c.start));
            EXPECT_EQ(s.end_hour, QString::fromLatin1(c.end));
            EXPECT_EQ(s.end_date, s.start_date);
            // last_update() is the day itself.
            EXPECT_EQ(s.last_update(), s.start_date);
            EXPECT_FLOAT_EQ(s.time, c.time);
            // project_id holds the type's display label; "home_office" comes through unchanged.
            EXPECT_EQ(s.project_id, QString::fromUtf8(c.label));
            EXPECT_EQ(s.description, QStringLiteral("détail"));
            EXPECT_EQ(s.assigned_people, QStringLiteral("a"));
            // isAbsence equals the status enum parsed from the record's own status text.
            EXPECT_EQ(s.isAbsence, json::enumFromText<records::AbsenceStatus>(c.absence["status"].toString()));
        }
    }
}

TEST_F(WeekTest, AbsenceDaysOnlyThatDayAndInAZoneAheadOfUtc)
{
    FixedClock clock(wednesday);
    fake.seed("Absence", QJsonArray{absenceJson("1", "a", "2026-02-25", "2026-03-04")});
    TestStore &api = store();
    const QDateTime tuesday(QDate(2026, 3, 3), QTime(15, 0), Qt::LocalTime);
    // With the flag set, only the given Tuesday is returned, although the absence covers Monday to
    // Wednesday of that week.
    EXPECT_EQ(days(runTask(api.week().fetchWeekAbsences({"a"}, tuesday, true))), QStringList{"2026-03-03"});
    const auto first = runTask(api.week().fetchWeekAbsences({"a"}, wednesday, false));
    const auto second = runTask(api.week().fetchWeekAbsences({"a"}, wednesday, false));
    // Two loads of the same absence give different ids.
    EXPECT_NE(first.first().id, second.first().id); // new ids at every load
    // Etc/GMT-2 is two hours ahead of UTC; 10:00 local on the 4th still gives Monday to Wednesday,
    // with no day lost in converting.
    ScopedTimeZone zone("Etc/GMT-2");
    EXPECT_EQ(days(runTask(api.week().fetchWeekAbsences({"a"}, local(2026, 3, 4, 10), false))),
              (QStringList{"2026-03-02", "2026-03-03", "2026-03-04"}));
}

TEST_F(WeekTest, WeeksAroundNewYear)
{
    struct Case {
        QDateTime date;
        QStringList holidayYears;
        const char *monday;
        const char *friday;
        const char *newYear;
    };
    // Monday 2024-12-30 spans two years and asks for both years' holidays; Friday 2027-01-01 falls
    // in the week from Monday 2026-12-28 but asks only for 2027.
    const Case cases[] = {
        {QDateTime(QDate(2024, 12, 30), QTime(10, 0), Qt::LocalTime),
         {"2024", "2025"},
         "2024-12-30",
         "2025-01-03",
         "holiday_2025-01-01"},
        {QDateTime(QDate(2027, 1, 1), QTime(10, 0), Qt::LocalTime),
         {"2027"},
         "2026-12-28",
         "2027-01-01",
         "holiday_2027-01-01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.monday);
        FixedClock clock(c.date);
        // Log and store are cleared so each case counts only its own requests.
        fake.clearLog();
        resetStore();
        TestStore &api = store();
        runTask(api.fetchWeekSprints({"alice"}, c.date, false));
        QStringList years;
        for (const auto &r : fake.requests()) {
            if (r.path.startsWith("/api/v3/"))
                years.append(QString::fromLatin1(r.path.mid(23, 4)));
        }
        EXPECT_EQ(years, c.holidayYears);
        const QString query = requestsTo("/sprint/").first().queryText;
        EXPECT_TRUE(query.contains(QStringLiteral("start_date:{gte:\"%1\"}").arg(QLatin1String(c.monday))));
        EXPECT_TRUE(query.contains(QStringLiteral("end_date:{leq:\"%1\"}").arg(QLatin1String(c.friday))));
        ASSERT_FALSE(api.week().origSprints().isEmpty());
        // The last loaded item is the New Year holiday, e.g. holiday_2025-01-01.
        EXPECT_EQ(api.week().origSprints().last().id, QString::fromLatin1(c.newYear));
    }
}

TEST_F(WeekTest, NovemberAlsoRefreshesNextYearsHolidaysOncePerMonth)
{
    const QDateTime november(QDate(2026, 11, 18), QTime(10, 0), Qt::LocalTime);
    FixedClock clock(november);
    TestStore &api = store();
    // Two loads in the same November: each year is read once, so the second load takes both from
    // the stored copy.
    runTask(api.fetchWeekSprints({"alice"}, november, false));
    runTask(api.fetchWeekSprints({"alice"}, november, false));
    EXPECT_EQ(fake.requestCount("/api/v3/PublicHolidays/2026/FR"), 1);
    EXPECT_EQ(fake.requestCount("/api/v3/PublicHolidays/2027/FR"), 1);
    // The holidays service never receives the token header.
    EXPECT_FALSE(fake.tokenHeaderSeenOnHolidays());
}

TEST_F(WeekTest, MissingProjectsAreFetchedOnceEach)
{
    FixedClock clock(wednesday);
    // Project ids: 12 twice, "0", empty, absent, 7 and 13 (known locally) and 99 (absent from the
    // fake).
    fake.seed("Sprint", QJsonArray{sprintJson("1", "a", "2026-03-02", "09:00", "10:00", "x", "12"),
                                   sprintJson("2", "a", "2026-03-02", "10:00", "11:00", "y", "12"),
                                   sprintJson("3", "a", "2026-03-02", "11:00", "12:00", "z", "0"),
                                   sprintJson("4", "a", "2026-03-02", "12:00", "13:00", "w", ""),
                                   sprintJson("5", "a", "2026-03-02", "13:00", "14:00", "v"),
                                   sprintJson("6", "a", "2026-03-02", "14:00", "15:00", "u", "7"),
                                   sprintJson("7", "a", "2026-03-02", "15:00", "16:00", "t", "13"),
                                   sprintJson("8", "a", "2026-03-02", "16:00", "17:00", "s", "99")});
    fake.seed("Project", QJsonArray{QJsonObject{{"id", "12"}, {"title", "Refonte"}, {"is_rate_card_project", "0"}}});
    // 13 is in the sync store's copy, 7 in the settings' copy.
    syncStore->setData("projectsData", R"([{"id":"13","title":"Connu","is_rate_card_project":"0"}])");
    settings->setValue("projectsData",
                       json::encode(QList<records::Project>{{"7", "Publié", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    TestStore &api = store();
    runTask(api.reference().loadProjects()); // published from the local copy
    runTask(api.fetchWeekSprints({"a"}, wednesday, false));
    QStringList asked;
    for (const auto &r : requestsTo("/project/"))
        asked.append(r.queryText.section(u'"', 1, 1));
    // Sorted, so the check does not depend on the order of the two reads.
    asked.sort();
    // Only 12 (once, although two sprints use it) and 99 are asked for; "0", empty and absent ids
    // ask nothing.
    EXPECT_EQ(asked, (QStringList{"12", "99"})); // 99 does not exist: skipped, the load goes on
    QStringList stored;
    for (const auto &p : json::decode<QList<records::Project>>(settings->bytes("projectsData")))
        stored.append(p.id);
    // The saved list is 13 then the fetched 12; 7 is not in it.
    EXPECT_EQ(stored, (QStringList{"13", "12"}));
    // All eight sprints are kept, including the one whose project was not found.
    EXPECT_EQ(api.week().origSprints().size(), 8);

    // Once known, a project is not fetched again.
    fake.clearLog();
    runTask(api.fetchWeekSprints({"a"}, wednesday, false));
    for (const auto &r : requestsTo("/project/"))
        EXPECT_NE(r.queryText.section(u'"', 1, 1), QStringLiteral("12"));
}

TEST_F(WeekTest, AFailingStepPublishesNothing)
{
    struct Case {
        const char *name;
        const char *path;
        bool loadFails;
    };
    const Case cases[] = {
        {"sprints", "/sprint/", true},     {"post-its", "/postit/", true},
        {"absences", "/absence/", true},   {"holidays", "/api/v3/PublicHolidays/2026/FR", false},
        {"a project", "/project/", false},
    };
    // Sprint, post-it and absence failures make the load throw; holiday and project failures do
    // not.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FixedClock clock(wednesday);
        fake.clearScripts();
        // "old" is on the Monday before (2026-02-23), "1" in the week under test with project 12.
        fake.seed("Sprint", QJsonArray{sprintJson("old", "a", "2026-02-23", nullptr, nullptr, "ancienne semaine"),
                                       sprintJson("1", "a", "2026-03-02", "09:00", "10:00", "x", "12")});
        resetStore();
        TestStore &api = store();
        // The week before is loaded first; a failing load must leave it as it is.
        runTask(api.fetchWeekSprints({"a"}, wednesday.addDays(-7), false));
        const QList<Sprint> before = api.week().origSprints();
        ASSERT_EQ(before.size(), 1);
        ASSERT_EQ(before.first().id, QStringLiteral("old"));
        // Cached projects and 2026 holidays are removed so the load must request them and the
        // scripted failure can hit.
        settings->remove("projectsData");
        settings->remove("holidays_FR_2026");
        settings->remove("holidays_FR_2026_lastFetch");
        QSignalSpy published(&api, &DadudedAPI::origSprintsChanged);
        FakeBackend::Script fail;
        fail.status = 500;
        // A 500 on this case's path only; clearScripts above dropped the previous case's script.
        fake.script("GET", c.path, fail);
        bool failed = false;
        try {
            // Only HttpStatusError is caught; any other exception fails the test.
            runTask(api.fetchWeekSprints({"a", "b"}, wednesday, true));
        } catch (const HttpStatusError &) {
            failed = true;
        }
        pumpEvents(20ms);
        EXPECT_EQ(failed, c.loadFails);
        // The people whose sprints the store holds are those of the load that published.
        if (c.loadFails) {
            // A throwing load leaves the week, the signal count and the loaded people ("a")
            // exactly as the earlier load set them.
            EXPECT_EQ(api.week().origSprints(), before);
            EXPECT_EQ(published.count(), 0);
            EXPECT_EQ(api.loadedPeople(), QStringList{"a"});
        } else {
            // A load that finishes publishes the new week and takes people a and b.
            EXPECT_EQ(api.week().origSprints().first().id, QStringLiteral("1"));
            EXPECT_GT(published.count(), 0);
            EXPECT_EQ(api.loadedPeople(), (QStringList{"a", "b"}));
        }
    }
    // The project list is rewritten even when every missing project failed.
    EXPECT_TRUE(settings->contains("projectsData"));
}

TEST_F(WeekTest, CancellingAHeldLoadAbortsItAndPublishesNothing)
{
    FixedClock clock(wednesday);
    FakeBackend::Script hold;
    hold.hold = true;
    // The sprint reply is held, so the load stops after the holiday read and before the post-its.
    fake.script("GET", "/sprint/", hold);
    TestStore &api = store();
    QSignalSpy published(&api, &DadudedAPI::sprintsChanged);
    QSignalSpy loaded(&api, &DadudedAPI::origSprintsChanged);
    CancelToken token;
    bool cancelled = false;
    // Started at once and left to run while spinUntil turns the event loop; cancel() on the local
    // token still reaches the load, which is what the test checks.
    [](DadudedAPI &api, CancelToken token, bool &cancelled) -> QCoro::Task<void> {
        try {
            const QStringList people{"a"};
            co_await api.fetchWeekSprints(people, wednesday, true, token);
        } catch (const CancelledError &) {
            cancelled = true;
        }
    }(api, token, cancelled);
    // The held sprint request has reached the fake.
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 3000ms));
    token.cancel();
    ASSERT_TRUE(testing_support::spinUntil([&] { return cancelled; }, 2000ms));
    // Cancelling also closes the held request on the fake's side.
    EXPECT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 0; }, 2000ms));
    pumpEvents(50ms);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(loaded.count(), 0);
    // The post-its, requested after the sprints, are never asked for.
    EXPECT_EQ(fake.requestCount("/postit/"), 0);
}

// Every request a load waits for is tied to its token: the holiday read, the read of a
// missing project and the login of the token check are aborted with it (the connection
// closes at once instead of living until its transfer timeout).
TEST_F(WeekTest, CancellingALoadAbortsEveryRequestItAwaits)
{
    struct Case {
        const char *name;
        const char *method;
        const char *path;
        std::function<void(WeekTest &)> arrange;
    };
    // The holiday read needs no setup, since the cached holidays are removed below. The project
    // read needs a sprint using an unknown project 12. The login needs a token that ran out a
    // minute before Wednesday 10:00.
    const Case cases[] = {
        {"holiday read", "GET", "/api/v3/PublicHolidays/2026/FR", [](WeekTest &) {}},
        {"missing project read", "GET", "/project/",
         [](WeekTest &t) {
             t.fake.seed("Sprint", QJsonArray{sprintJson("1", "a", "2026-03-02", "09:00", "10:00", "x", "12")});
             t.fake.seed("Project",
                         QJsonArray{QJsonObject{{"id", "12"}, {"title", "Refonte"}, {"is_rate_card_project", "0"}}});
         }},
        {"login of the token check", "POST", "/auth/",
         [](WeekTest &t) {
             t.settings->setValue("dadudedTokenValidUntil",
                                  datetext::internetDateTimeText(wednesday.addSecs(-60))); // expired
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FixedClock clock(wednesday);
        // Restores a valid token each case, undoing an expiry set by an earlier one.
        signIn(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
        for (const char *key : {"holidays_FR_2026", "holidays_FR_2026_lastFetch", "projectsData"})
            settings->remove(QString::fromLatin1(key));
        fake.clearScripts();
        fake.clearLog();
        c.arrange(*this);
        // Only the case's request is held.
        fake.script(QString::fromLatin1(c.method), QString::fromLatin1(c.path), FakeBackend::Script().held());
        resetStore();
        TestStore &api = store();
        QSignalSpy loaded(&api, &DadudedAPI::origSprintsChanged);
        CancelToken token;
        // Shared, so the coroutine writes into storage it co-owns even if it ends after this
        // iteration.
        auto done = std::make_shared<std::optional<bool>>(); // cancelled, or finished otherwise
        [](DadudedAPI &api, CancelToken token, std::shared_ptr<std::optional<bool>> done) -> QCoro::Task<void> {
            try {
                const QStringList people{"a"};
                co_await api.fetchWeekSprints(people, wednesday, true, token);
                *done = false;
            } catch (const CancelledError &) {
                *done = true;
            } catch (const std::exception &) {
                *done = false;
            }
        }(api, token, done);
        ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 3000ms));
        // The held request is the last one logged, so the load is waiting on it.
        ASSERT_EQ(fake.requests().last().path, FakeBackend::fullPath(QString::fromLatin1(c.path)));
        token.cancel();
        // Well before the transfer timeout (5 s here) would have ended the request.
        ASSERT_TRUE(testing_support::spinUntil([&] { return done->has_value(); }, 1000ms));
        // true means the load ended with CancelledError, not success or another error.
        EXPECT_TRUE(**done);
        EXPECT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 0; }, 1000ms));
        pumpEvents(20ms);
        EXPECT_EQ(loaded.count(), 0);
    }
}

// A list reply longer than its query's own limit is malformed: refused before its records
// are read, like any reply that does not decode.
TEST_F(WeekTest, ListRepliesLongerThanTheirLimitAreRefused)
{
    FixedClock clock(wednesday);
    // A successful reply holding `count` copies of the element under data.<entity>, with ids "1"
    // to "count".
    const auto reply = [](const char *entity, const QJsonObject &element, int count) {
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            QJsonObject e = element;
            e.insert("id", QString::number(i + 1));
            list.append(e);
        }
        return QJsonDocument(QJsonObject{{"success", true}, {"data", QJsonObject{{entity, list}}}}).toJson();
    };
    const QJsonObject sprint = sprintJson("0", "a", "2026-03-02", "09:00", "10:00");
    const QJsonObject absence = absenceJson("0", "a", "2026-03-02", "2026-03-02");
    const QJsonObject postit{{"type", "perso"}, {"libelle", "x"}, {"date", "2026-03-02"}, {"status", "0"}};
    const QJsonObject project{{"title", "x"}, {"is_rate_card_project", "0"}};
    const QJsonObject rateCard{
        {"rate_card_row_label", "x"}, {"category", "c"}, {"quantity", 1}, {"unit_type", "j"}, {"advancement", "0"}};
    const QJsonObject booking{{"equipment_room_id", "1"},
                              {"title", "x"},
                              {"start_date", "2026-03-02 09:00:00"},
                              {"end_date", "2026-03-02 10:00:00"}};
    struct Case {
        const char *path;
        const char *entity;
        QJsonObject element;
        std::function<QCoro::Task<void>(TestStore &)> load;
    };
    const Case cases[] = {
        {"/sprint/", "Sprint", sprint, [](TestStore &api) { return api.fetchWeekSprints({"a"}, wednesday, false); }},
        {"/absence/", "Absence", absence, [](TestStore &api) { return api.fetchWeekSprints({"a"}, wednesday, false); }},
        {"/postit/", "Postit", postit, [](TestStore &api) { return api.week().fetchWeekPostit({"a"}, wednesday); }},
        {"/equipment-room-booking/", "EquipmentRoomBooking", booking,
         [](TestStore &api) { return api.fetchWeekReservations(wednesday); }},
        {"/project/", "Project", project, [](TestStore &api) { return api.fetchAllProjects(); }},
        {"/project-rate-card/", "ProjectRateCard", rateCard,
         [](TestStore &api) -> QCoro::Task<void> { co_await api.fetchProjectRateCard(QStringLiteral("12")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        TestStore &api = store();
        // 250 elements are read; 251 are refused.
        fake.script("GET", c.path, FakeBackend::Script().withBody(reply(c.entity, c.element, 250)));
        EXPECT_NO_THROW(runTask(c.load(api)));
        fake.script("GET", c.path, FakeBackend::Script().withBody(reply(c.entity, c.element, 251)));
        try {
            runTask(c.load(api));
            // Reached only if no exception was thrown; an exception of another type fails the
            // test.
            ADD_FAILURE() << "251 elements accepted";
        } catch (const DecodingError &e) {
            // The description names the field, e.g. data.Sprint, and both counts.
            EXPECT_TRUE(e.description().contains(QStringLiteral("data.%1").arg(QLatin1String(c.entity))));
            EXPECT_TRUE(e.description().contains("251 elements, more than the query's limit of 250"))
                << e.description().toStdString();
        }
        // A new store for each case.
        resetStore();
    }
}

// Texts from the back end and the holidays service cannot forge a line or drive the terminal:
// a holiday name holding CR LF and ESC, and booking and sprint titles, stay on their line with
// their control characters written as escapes.
TEST_F(WeekTest, OutsideTextsInTheLinesAreEscaped)
{
    FixedClock clock(wednesday);
    // Cached holidays are removed so the name comes from the fake.
    settings->remove("holidays_FR_2026");
    settings->remove("holidays_FR_2026_lastFetch");
    // The name holds CR LF, ESC and U+202E; the person and the titles hold CR LF or ESC, and the
    // booking id U+2066.
    fake.seedHolidays(2026, QJsonArray{QJsonObject{{"date", "2026-03-04"},
                                                   {"localName", "Fête"},
                                                   {"name", "Fête\r\n❌ Trousseau : faux\u001b[2J\u202e"},
                                                   {"countryCode", "FR"}}});
    fake.seed("Sprint", QJsonArray{sprintJson("1", "a\r\nb", "2026-03-02", "09:00", "10:00", "Ménage\n\u001b[31m")});
    fake.seed("EquipmentRoomBooking", QJsonArray{QJsonObject{{"id", "9\u2066"},
                                                             {"equipment_room_id", "1"},
                                                             {"title", "Kangoo\r\nfaux"},
                                                             {"start_date", "2026-03-02 09:00:00"},
                                                             {"end_date", "2026-03-02 10:00:00"}}});
    TestStore &api = store();
    // The person with CR LF in the name is selected, as the load and the delete need.
    runTask(api.changes().setSelectPeople({records::User{"1", "a\r\nb", "interne", "FF0000"}}));
    runTask(api.fetchWeekSprints({"a\r\nb"}, wednesday, false));
    runTask(api.fetchWeekReservations(wednesday));
    const auto shown = std::find_if(api.sprints().begin(), api.sprints().end(),
                                    [](const Sprint &s) { return s.id == QLatin1String("1"); });
    ASSERT_NE(shown, api.sprints().end());
    // Deleting the group writes the "delete for" and "DELETE OLD" lines checked below.
    runTask(api.week().deleteSprintGroup(*shown, {"a\r\nb"}));
    EXPECT_TRUE(lines().contains(QStringLiteral(
        "🎉 Jours fériés dans la semaine:  Fête\\r\\n❌ Trousseau : faux\\u{1b}[2J\\u{202e} (2026-03-04)")))
        << lines().join(u'\n').toStdString();
    EXPECT_TRUE(lines().contains(QStringLiteral("delete for a\\r\\nb")));
    EXPECT_TRUE(lines().contains(QStringLiteral("DELETE OLD Ménage\\n\\u{1b}[31m")));
    bool booking = false;
    // Every character of every line is checked, and the booking's title must appear among them.
    for (const QString &line : lines()) {
        booking = booking || line.contains(QStringLiteral("Kangoo\\r\\nfaux"));
        for (const QChar c : line)
            EXPECT_FALSE(Diagnostics::isUnsafeInLine(c.unicode())) << int(c.unicode()) << " in " << line.toStdString();
    }
    EXPECT_TRUE(booking);
}

TEST_F(WeekTest, PostItsLoadAndStatusChange)
{
    // Wednesday 9 December 2026, so the post-it week runs from the 7th to the 11th.
    FixedClock clock(QDateTime(QDate(2026, 12, 9), QTime(10, 0), Qt::LocalTime));
    // assigned_to is "p2 p9", one post-it for several people; a load for p1 and p2 finds it.
    fake.seed("Postit", QJsonArray{QJsonObject{{"id", "3"},
                                               {"type", "perso"},
                                               {"libelle", "<b>Appeler</b>"},
                                               {"date", "2026-12-08"},
                                               {"status", "0"},
                                               {"assigned_to", "p2 p9"}}});
    TestStore &api = store();
    runTask(api.week().fetchWeekPostit({"p1", "p2"}, clock.now()));
    ASSERT_EQ(api.postits().size(), 1);
    EXPECT_TRUE(lines().contains("✅ PostIt trouvés : 1"));
    EXPECT_TRUE(requestsTo("/postit/").last().queryText.contains("date:{gte:\"2026-12-07\",leq:\"2026-12-11\"}"));
    // An empty people list still sends a query, with "in:[]", and empties the list.
    runTask(api.week().fetchWeekPostit({}, clock.now()));
    EXPECT_TRUE(requestsTo("/postit/").last().queryText.contains("assigned_to:{in:[]}"));
    EXPECT_TRUE(api.postits().isEmpty());

    // The post-it with status "1"; only the id and the status as etat are sent.
    records::PostIt ticked{"3", "perso", {}, {}, {}, "x", "2026-12-08", "1", {}};
    const auto reply = runTask(api.week().updatePostit(ticked));
    EXPECT_TRUE(reply.success);
    const auto sent = fake.requests().last();
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.json.toObject(),
              (QJsonObject{{"action", "update"}, {"data", QJsonObject{{"id", "3"}, {"etat", "1"}}}}));
    // The fake's record now holds status "1".
    EXPECT_EQ(fake.collection("Postit").first().toObject()["status"].toString(), QStringLiteral("1"));
    EXPECT_EQ(lines().last(), QStringLiteral("✅ updatePostit"));
}

TEST_F(WeekTest, WeekBookingsAreLoadedLaidOutAndMarkedReady)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::LocalTime));
    // Bookings 1 and 2 overlap from 11:00 to 12:00 on Monday; booking 3 ends on Saturday, past the
    // query's end_date bound, and is not among the two kept.
    fake.seed("EquipmentRoomBooking", QJsonArray{QJsonObject{{"id", "2"},
                                                             {"equipment_room_id", "1"},
                                                             {"title", "Livraison"},
                                                             {"start_date", "2026-03-02 11:00:00"},
                                                             {"end_date", "2026-03-02 14:00:00"}},
                                                 QJsonObject{{"id", "1"},
                                                             {"equipment_room_id", "2"},
                                                             {"title", "Tournage"},
                                                             {"start_date", "2026-03-02 09:00:00"},
                                                             {"end_date", "2026-03-02 12:00:00"}},
                                                 QJsonObject{{"id", "3"},
                                                             {"equipment_room_id", "2"},
                                                             {"title", "Trop tard"},
                                                             {"start_date", "2026-03-06 20:00:00"},
                                                             {"end_date", "2026-03-07 09:00:00"}}});
    TestStore &api = store();
    QList<bool> ready;
    QObject::connect(&api, &DadudedAPI::reservationsReadyChanged, [&](bool r) { ready.append(r); });
    // After a first load, a second flips readiness to false and back to true.
    runTask(api.fetchWeekReservations(clock.now())); // a first load makes the bookings ready
    ready.clear();
    runTask(api.fetchWeekReservations(clock.now()));
    EXPECT_EQ(ready, (QList<bool>{false, true}));
    EXPECT_EQ(
        requestsTo("/equipment-room-booking/").first().queryText,
        joined({"{", "    EquipmentRoomBooking(", "        limit: 250", "        filter:{",
                "            start_date:{gte:\"2026-03-02\"}", "            end_date:{leq:\"2026-03-06 23:59:59\"}",
                "        }", "    )", "    {", "       id  ", "       equipment_room_id  ", "       sprint_id  ",
                "       title    ", "       start_date   ", "       end_date", "       assign_to", "    }", "}"}));
    // Sorted by start, booking 1 at 09:00 comes first, and the overlap puts the two in columns 0
    // and 1 of 2.
    ASSERT_EQ(api.reservations().size(), 2); // sorted by start, laid out in two columns
    EXPECT_EQ(api.reservations()[0].id, QStringLiteral("1"));
    EXPECT_EQ(api.reservations()[0]._columnIndex, 0);
    EXPECT_EQ(api.reservations()[1]._columnIndex, 1);
    EXPECT_EQ(api.reservations()[1]._totalColumns, 2);
    EXPECT_TRUE(lines().contains("🔄 Replacing reservations: count=2 week=10 year=2026"));
    EXPECT_TRUE(
        lines().contains("→ resa id=1 title=Tournage start=2026-03-02 09:00:00 end=2026-03-02 12:00:00 col=0/2"));
    // 180 is the three-hour span of Livraison (11:00 to 14:00) in minutes.
    EXPECT_TRUE(lines().contains("booking 2026-03-02 10:00:00 +0000 2026-03-02 13:00:00 +0000 Livraison 180"));

    // A failed load leaves the list and keeps the week "not ready".
    FakeBackend::Script fail;
    fail.status = 500;
    fake.script("GET", "/equipment-room-booking/", fail);
    // The failed load throws, leaves readiness false and keeps the two bookings.
    EXPECT_THROW(runTask(api.fetchWeekReservations(clock.now())), HttpStatusError);
    EXPECT_FALSE(api.reservationsReady());
    EXPECT_EQ(api.reservations().size(), 2);
}
