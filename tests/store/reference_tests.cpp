// Reference data over real HTTP: the start-up load, the week-long people and equipment
// caches, the restored selection, public holidays, projects, rate cards and the labels.

#include "errors.h"
#include "storefixture.h"

#include <QFile>
#include <QSignalSpy>

using namespace std::chrono_literals;
using records::Project;
using records::Sprint;
using records::User;

namespace {

// Fixed local instant at ten in the morning that most tests install as the clock; cache stamps,
// token validity and expected stamps below are all computed as offsets from it.
const QDateTime monday10 = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::LocalTime);

// Builds one back-end User row. The fourth argument is stored under "api_id", which the colour
// test below changes and reads back as the person's colour.
QJsonObject user(const char *id, const char *pseudo, const char *entity, const char *colour)
{
    return QJsonObject{{"id", id}, {"pseudo", pseudo}, {"entity", entity}, {"api_id", colour}};
}

// Builds one Project row with is_rate_card_project "0" and actif "1", the value the project query
// filters on.
QJsonObject project(const char *id, const char *title)
{
    return QJsonObject{{"id", id}, {"title", title}, {"is_rate_card_project", "0"}, {"actif", "1"}};
}

// The fixture seeds three people, one equipment room and three projects on the fake back end. The
// project ids (12, 7, 144) and titles (beta, Alpha, Interne) are in neither id nor title order, so
// a sorted result is visible.
class ReferenceTest : public StoreTest {
protected:
    // The base set-up runs first, then the seeding, so a test starts from these rows unless it
    // seeds its own collection over them.
    void SetUp() override
    {
        StoreTest::SetUp();
        fake.seed("User",
                  QJsonArray{user("1", "alice", "interne", "FF0000"), user("2", "bruno", "7_tisserans", "00FF00"),
                             user("3", "chloe", "mira_solne", "0000FF")});
        fake.seed("EquipmentRoom",
                  QJsonArray{QJsonObject{{"id", "1"}, {"label", "Kangoo"}, {"description", "FFAA00"}}});
        fake.seed("Project", QJsonArray{project("12", "beta"), project("7", "Alpha"), project("144", "Interne")});
    }

    // Returns the path of each request the fake recorded, in the order sent, with the full
    // "/api/v2" prefix. clearLog empties this record between cases.
    QStringList reads() const
    {
        QStringList out;
        for (const auto &r : fake.requests())
            out.append(QString::fromLatin1(r.path));
        return out;
    }
};

} // namespace

// Checks the whole start-up load against one log and one list of reads. It covers login, people,
// the restored selection, equipment and projects, with no projects copy stored beforehand.
TEST_F(ReferenceTest, StartUpLoadRunsItsStepsInOrder)
{
    FixedClock clock(monday10);
    TestStore &api = store();
    QSignalSpy people(&api, &DadudedAPI::selectPeopleChanged);
    // A saved selection is stored before initialize, so the selection step can match bruno (id 2)
    // against the three people loaded just before it.
    api.reference().setSelectPeopleData(json::encode(QList<User>{{"2", "bruno", "7_tisserans", "00FF00"}}));
    runTask(api.initialize());
    // The first captured line is skipped. The selection step logs but sends nothing. The project
    // step first fails to find a local list and then falls back to fetching all projects, which
    // reports the three seeded rows.
    EXPECT_EQ(lines().mid(1), (QStringList{">>>>>> INITIALIZING DadudedAPI", "Appel API - authenticate",
                                           "🔄 Rechargement des utilisateurs depuis l'API", "Appel API - authorizedGet",
                                           "loadSelectedPeople", "🔄 Rechargement des equipements depuis l'API",
                                           "Appel API - authorizedGet", "fail load projects, try fetch AllProjects",
                                           "Appel API - fetchAllProjects", "✅ All Projets trouvés : 3",
                                           ">>>>>> INITIALIZING DadudedAPI FINISHED"}));
    // Four reads for five logged steps, because the selection step is answered from the saved data
    // alone.
    EXPECT_EQ(reads(), (QStringList{"/api/v2/auth/", "/api/v2/user/", "/api/v2/equipment-room/", "/api/v2/project/"}));
    EXPECT_EQ(api.users().size(), 3);
    EXPECT_EQ(api.equipments().size(), 1);
    ASSERT_EQ(api.selectPeople().size(), 1);
    EXPECT_EQ(api.selectPeople().begin()->pseudo, QStringLiteral("bruno"));
    // The selection signal fires once during the whole load, not once per step.
    EXPECT_EQ(people.count(), 1);
    // Sorted by title in code-point order.
    QStringList titles;
    // Code-point order puts capitals first: 'A' (65) and 'I' (73) come before 'b' (98), so "beta"
    // sorts last although it is the first seeded row.
    for (const Project &p : api.projects())
        titles.append(p.title);
    EXPECT_EQ(titles, (QStringList{"Alpha", "Interne", "beta"}));
    // The API call counter matches the four reads above; the selection step adds nothing to it.
    EXPECT_EQ(api.APICallCount(), 4);
}

// Each case makes exactly one request answer with status 500. It then checks that initialize
// throws at that step, sends nothing after it, and never logs the finishing line.
TEST_F(ReferenceTest, StartUpLoadStopsSilentlyAtTheFirstFailure)
{
    struct Case {
        const char *name;
        const char *method;
        const char *path;
        QStringList expectedReads;
        bool usersLoaded;
    };
    // The expected reads stop at the failing request. Only the case failing at the projects step,
    // after people were read, ends with a loaded people list.
    const Case cases[] = {
        {"login refused", "POST", "/auth/", {"/api/v2/auth/"}, false},
        // Without people, nothing else is worth reading: the window says why instead.
        {"people fail, none kept", "GET", "/user/", {"/api/v2/auth/", "/api/v2/user/"}, false},
        {"projects fail",
         "GET",
         "/project/",
         {"/api/v2/auth/", "/api/v2/user/", "/api/v2/equipment-room/", "/api/v2/project/"},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes the token, its validity and both cache stamps, then rebuilds the
        // store. That way it begins with a login and real fetches instead of relying on what the
        // previous case stored.
        FixedClock clock(monday10);
        fake.clearLog();
        fake.clearScripts();
        settings->remove("dadudedTokenValidUntil");
        settings->remove("lastUsersUpdate");
        settings->remove("lastEquipmentsUpdate");
        secrets.values.remove("dadudedToken");
        resetStore();
        clearLines();
        // A bare Script with only its status set makes the scripted request fail with 500.
        FakeBackend::Script fail;
        fail.status = 500;
        fake.script(c.method, c.path, fail);
        TestStore &api = store();
        // initialize lets the HTTP error escape to the caller rather than logging it and going on.
        EXPECT_THROW(runTask(api.initialize()), HttpStatusError);
        EXPECT_EQ(reads(), c.expectedReads);
        EXPECT_FALSE(lines().contains(">>>>>> INITIALIZING DadudedAPI FINISHED"));
        // People stay loaded only when the failure comes after the people step; an earlier failure
        // leaves the list empty.
        EXPECT_EQ(api.users().isEmpty(), !c.usersLoaded);
        // No case publishes projects, including the case where the projects request itself fails.
        EXPECT_TRUE(api.projects().isEmpty());
    }
}

// A cached list is used while its stamp is under seven days old, or whenever the caller prefers
// the cache. Otherwise, or when the cache cannot be decoded, both lists are fetched.
TEST_F(ReferenceTest, PeopleAndEquipmentCachesLastSevenDays)
{
    struct Case {
        const char *name;
        qint64 stampAgeSeconds;
        bool preferCache;
        bool cacheReadable;
        bool fetched;
    };
    // Worked ages: 7*86400-3600 = 601200 s is still fresh, while exactly 604800 s is stale, so the
    // limit is exclusive. A stamp one day ahead of the clock counts as fresh. A 30-day-old stamp
    // is kept when the cache is preferred. A cache that cannot be read is fetched even at 3600 s.
    const Case cases[] = {
        {"three days old", 3 * 86400, false, true, false},
        {"six days 23 hours", 7 * 86400 - 3600, false, true, false},
        {"exactly seven days", 7 * 86400, false, true, true},
        {"stamp in the future", -86400, false, true, false},
        {"old but preferred", 30 * 86400, true, true, false},
        {"fresh but unreadable cache", 3600, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FixedClock clock(monday10);
        // Signing in with validity until an hour after the fixed clock lets the loads below run
        // without a login.
        signIn(monday10.addSecs(3600));
        fake.clearLog();
        resetStore();
        // Both stamps are placed the case's age before the clock; for example, 3*86400 = 259200 s
        // puts them three days back.
        settings->setValue("lastUsersUpdate", monday10.addSecs(-c.stampAgeSeconds));
        settings->setValue("lastEquipmentsUpdate", monday10.addSecs(-c.stampAgeSeconds));
        // A readable cache holds one person (zoe), so one loaded person means the cache was used
        // and three means the seeded rows were fetched. The unreadable user row has only an id.
        syncStore->setData("usersData", c.cacheReadable ? json::encode(QList<User>{{"9", "zoe", "interne", "123456"}})
                                                        : QByteArray("[{\"id\":1}]"));
        // "{}" is an object where a list is expected, so the equipment cache cannot be decoded
        // either.
        syncStore->setData("equipmentsData", c.cacheReadable ? QByteArray("[]") : QByteArray("{}"));
        TestStore &api = store();
        runTask(api.reference().loadUsers(c.preferCache));
        runTask(api.reference().loadEquipments(c.preferCache));
        EXPECT_EQ(fake.requestCount("/user/"), c.fetched ? 1 : 0);
        EXPECT_EQ(fake.requestCount("/equipment-room/"), c.fetched ? 1 : 0);
        EXPECT_EQ(api.users().size(), c.fetched ? 3 : 1);
        // The stamp is rewritten only after a fetch, with the instant the load began.
        const QDateTime stamp = settings->value("lastUsersUpdate").toDateTime();
        // After a fetch the stamp equals the clock's instant; without one it still holds the value
        // written above.
        EXPECT_EQ(stamp, c.fetched ? monday10 : monday10.addSecs(-c.stampAgeSeconds));
    }
}

// A failed fetch stamps nothing: the next load asks again instead of trusting for a week a
// list that never came. Only a fetch that succeeded writes its stamp.
TEST_F(ReferenceTest, FailedFetchKeepsTheListAndWritesNoStamp)
{
    // Each case pairs a scripted answer for the people request with a piece of text the reported
    // error must contain.
    struct Case {
        const char *name;
        FakeBackend::Script script;
        const char *line; // part of the reported error
    };
    // 31 people, ids 1 to 31, exceed the limit of 30 that the people query sends (see the
    // byte-for-byte query test).
    QJsonArray thirtyOne;
    for (int i = 0; i < 31; ++i)
        thirtyOne.append(user(QByteArray::number(i + 1).constData(), "p", "interne", "FF0000"));
    // Wraps the rows in the same success/data/User envelope the back end answers with, so only the
    // row count is wrong.
    const QByteArray tooMany =
        QJsonDocument(QJsonObject{{"success", true}, {"data", QJsonObject{{"User", thirtyOne}}}}).toJson();
    // The first body has a row with only an id, so decoding fails at its pseudo field. The second
    // answer is a plain status 500. The third is well formed but holds one row too many.
    const Case cases[] = {
        {"undecodable", FakeBackend::Script().withBody(R"({"success":true,"data":{"User":[{"id":"1"}]}})"),
         "data.User[0].pseudo"},
        {"status 500", FakeBackend::Script().withStatus(500), "status 500"},
        {"31 people for a limit of 30", FakeBackend::Script().withBody(tooMany), "more than the query's limit of 30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FixedClock clock(monday10);
        signIn(monday10.addSecs(3600));
        // Stamps and the cached people list are removed each case, so both loads must fetch and
        // any stamp found afterwards comes from this case.
        fake.clearScripts();
        settings->remove("lastUsersUpdate");
        settings->remove("lastEquipmentsUpdate");
        syncStore->remove("usersData");
        fake.script("GET", "/user/", c.script);
        // Equipment always fails with 503 here, which also shows that a failed equipment fetch
        // writes no stamp.
        fake.script("GET", "/equipment-room/", FakeBackend::Script().withStatus(503));
        resetStore();
        clearLines();
        TestStore &api = store();
        // Unlike initialize, which throws, loadUsers reports the failure in the log and returns
        // normally.
        runTask(api.reference().loadUsers(false)); // reports and returns normally
        runTask(api.reference().loadEquipments(false));
        EXPECT_TRUE(api.users().isEmpty());
        // The log is joined into one text for the search and printed in full when the expected
        // words are missing.
        EXPECT_TRUE(lines().join('\n').contains(QLatin1String(c.line))) << lines().join('\n').toStdString();
        EXPECT_FALSE(settings->contains("lastUsersUpdate"));
        EXPECT_FALSE(settings->contains("lastEquipmentsUpdate"));
        // The failed fetch also writes no cached people list.
        EXPECT_FALSE(syncStore->contains("usersData"));
        // Once the back end answers, the list comes and its stamp is the instant the load began.
        fake.clearScripts();
        fake.seed("User", QJsonArray{user("1", "alice", "interne", "FF0000")});
        // The clock moves 60 s, so the new stamp (the clock plus 60 s) can only come from this
        // second load.
        clock.advance(60);
        runTask(api.reference().loadUsers(false));
        EXPECT_EQ(api.users().size(), 1);
        EXPECT_EQ(settings->value("lastUsersUpdate").toDateTime(), monday10.addSecs(60));
    }
}

// A refused back-end address ends the start-up load at its token check, even with a valid
// stored token: no fetch is announced, no stamp is written, nothing is asked of anyone.
TEST_F(ReferenceTest, RefusedAddressEndsTheStartUpAtItsFirstStep)
{
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    // The store is built with a back-end address it refuses, while the stored token is still
    // valid.
    DadudedAPI &api =
        makeStore([](StoreEnvironment &env) { env.baseURL = QStringLiteral("http://example.com/api/v2"); });
    clearLines();
    // The refusal surfaces as NotConfiguredError from initialize, before any login or fetch.
    EXPECT_THROW(runTask(api.initialize()), NotConfiguredError);
    // Only the opening line is logged: no step is announced after the refusal.
    EXPECT_EQ(lines(), QStringList{">>>>>> INITIALIZING DadudedAPI"});
    EXPECT_FALSE(settings->contains("lastUsersUpdate"));
    EXPECT_FALSE(settings->contains("lastEquipmentsUpdate"));
    EXPECT_TRUE(api.users().isEmpty());
    // Neither the store's own counter nor the fake saw a call.
    EXPECT_EQ(api.APICallCount(), 0);
    EXPECT_EQ(fake.requestCount(), 0);
}

namespace {
// A query text from its lines, each given as its count of leading spaces and its text.
QString golden(std::initializer_list<std::pair<int, const char *>> lines)
{
    QStringList out;
    for (const auto &[spaces, text] : lines)
        out.append(QString(spaces, u' ') + QString::fromUtf8(text));
    return out.join(u'\n');
}
} // namespace

// The reference reads send their query texts exactly, blanks and line feeds included: the
// fake back end reads them leniently, so they are compared here, as they left the client.
TEST_F(ReferenceTest, ReferenceQueriesGoOutByteForByte)
{
    // Sends the five reference queries in a fixed order; the fake records them in the same order,
    // and they are compared pairwise below.
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    TestStore &api = store();
    runTask(api.reference().fetchUsers());
    runTask(api.fetchEquipments());
    runTask(api.fetchAllProjects());
    runTask(api.fetchProjectRateCard(QStringLiteral("12")));
    runTask(api.reference().fetchProposal(QStringLiteral("15")));
    // Project fields, each placed on its own line with eight leading blanks.
    const QString fields[] = {"title",        "id",
                              "type",         "company_name",
                              "legal_entity", "progress",
                              "actif",        "last_updated_at",
                              "is_internal",  "is_rate_card_project"};
    QString projectFields;
    for (const QString &f : fields)
        projectFields += u'\n' + QString(8, u' ') + f;
    // Path and exact text for each request in call order. The proposal text indents its filter
    // line by ten blanks and ends it with two blanks, unlike the others, and both are compared as
    // they are.
    const QList<std::pair<const char *, QString>> expected{
        {"/api/v2/user/", golden({{0, "{"},
                                  {4, "User("},
                                  {8, "limit: 30"},
                                  {4, ")"},
                                  {4, "{"},
                                  {8, "id"},
                                  {8, "pseudo"},
                                  {8, "entity"},
                                  {8, "api_id"},
                                  {4, "}"},
                                  {0, "}"}})},
        {"/api/v2/equipment-room/", golden({{0, "{"},
                                            {4, "EquipmentRoom("},
                                            {8, "limit: 30"},
                                            {4, ")"},
                                            {4, "{"},
                                            {8, "id"},
                                            {8, "label"},
                                            {8, "description"},
                                            {4, "}"},
                                            {0, "}"}})},
        {"/api/v2/project/", golden({{0, "{"},
                                     {4, "Project("},
                                     {8, "limit: 250"},
                                     {8, "filter: {"},
                                     {12, "actif:{eq:\"1\"}"},
                                     {8, "}"},
                                     {4, ") {"}}) +
                                 projectFields + u'\n' + golden({{4, "}"}, {0, "}"}})},
        {"/api/v2/project-rate-card/", golden({{0, "{"},
                                               {4, "ProjectRateCard("},
                                               {8, "limit: 250"},
                                               {8, "filter: {"},
                                               {12, "project_id:{eq:\"12\"}"},
                                               {8, "}"},
                                               {4, ") {"},
                                               {8, "id"},
                                               {8, "rate_card_row_label"},
                                               {8, "category"},
                                               {8, "quantity"},
                                               {8, "unit_type"},
                                               {8, "advancement"},
                                               {4, "}"},
                                               {0, "}"}})},
        {"/api/v2/proposal/", golden({{0, "{"},
                                      {4, "Proposal("},
                                      {8, "filter: {"},
                                      {10, "id:{eq:\"15\"}  "},
                                      {8, "}"},
                                      {4, ") {"},
                                      {8, "id"},
                                      {8, "client_id"},
                                      {8, "title"},
                                      {4, "}"},
                                      {0, "}"}})},
    };
    const auto sent = fake.requests();
    // Asserted, not expected, so the indexing below stays within both lists.
    ASSERT_EQ(sent.size(), expected.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(sent[i].path, QByteArray(expected[i].first));
        EXPECT_EQ(sent[i].queryText, expected[i].second);
        // Each query must also have been accepted by the fake; its detail is printed otherwise.
        EXPECT_EQ(sent[i].status, 200) << sent[i].detail.toStdString();
    }
}

// The label copies are filled only from a read that worked: a failed read leaves them alone.
TEST_F(ReferenceTest, FailedLabelReadsLeaveTheCopiesAsTheyWere)
{
    // Both label copies are stored before each case and must hold the same bytes after the failing
    // reads.
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    const QByteArray proposals = R"({"15":"Devis existant"})";
    const QByteArray projects = json::encode(QList<Project>{{"7", "Alpha", {}, {}, {}, {}, {}, {}, {}, "0"}});
    struct Case {
        const char *name;
        FakeBackend::Script script;
    };
    // One script is used for both the proposal and the project read, so each case fails both kinds
    // of label read the same way.
    const Case cases[] = {
        {"status 500", FakeBackend::Script().withStatus(500)},
        {"transport failure", FakeBackend::Script().dropped().forRequests(2)},
        {"undecodable", FakeBackend::Script().withBody(R"({"data":{"Proposal":[{"title":"sans id"}]}})")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The copies are written again each case, so a change left by an earlier case cannot hide
        // in the comparison.
        settings->setValue("proposalsData", proposals);
        settings->setValue("projectsData", projects);
        fake.clearScripts();
        fake.script("GET", "/proposal/", c.script);
        fake.script("GET", "/project/", c.script);
        TestStore &api = store();
        // Proposal 16 and project 12 are absent from the copies, so each call sends a read, and
        // that read fails.
        runTask(api.reference().cacheProposalTitle(QStringLiteral("16")));
        runTask(api.reference().cachePostItProject(QStringLiteral("12")));
        EXPECT_EQ(settings->bytes("proposalsData"), proposals);
        EXPECT_EQ(settings->bytes("projectsData"), projects);
        // The published project list stays empty: the failed read adds nothing to it.
        EXPECT_EQ(api.projects().size(), 0);
    }
    // A project that does not come back changes nothing either.
    fake.clearScripts();
    // With the scripts cleared the read succeeds, but id 404 is not seeded, so nothing comes back
    // and the copy stays unchanged.
    runTask(store().reference().cachePostItProject(QStringLiteral("404")));
    EXPECT_EQ(settings->bytes("projectsData"), projects);
}

// A restored selection keeps only people found by id in the loaded list, and takes their current
// data from that list.
TEST_F(ReferenceTest, RestoredSelectionIsMatchedByIdAgainstTheLoadedPeople)
{
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    TestStore &api = store();
    runTask(api.reference().loadSelectedPeople());
    // With no saved selection the load logs its failure and sends nothing.
    EXPECT_EQ(lines().mid(1), (QStringList{"loadSelectedPeople", "fail loadSelectedPeople"}));
    // alice's colour changed on the back end since the selection was saved; "gone" left.
    api.reference().setSelectPeopleData(
        json::encode(QList<User>{{"1", "alice", "interne", "AAAAAA"}, {"42", "gone", "interne", "000000"}}));
    // Before any people are loaded, no saved entry can be matched, so the selection stays empty.
    runTask(api.reference().loadSelectedPeople()); // no people loaded yet: nobody is chosen
    EXPECT_TRUE(api.selectPeople().isEmpty());
    runTask(api.reference().loadUsers(false));
    runTask(api.reference().loadSelectedPeople());
    ASSERT_EQ(api.selectPeople().size(), 1);
    // The match is the loaded alice with colour FF0000, not the saved AAAAAA; the unknown id 42 is
    // dropped.
    EXPECT_EQ(*api.selectPeople().begin(), (User{"1", "alice", "interne", "FF0000"}));
    // Data that is not JSON makes the load log its failure without clearing the current selection.
    api.reference().setSelectPeopleData("not json");
    runTask(api.reference().loadSelectedPeople());
    EXPECT_EQ(lines().last(), QStringLiteral("fail loadSelectedPeople"));
    EXPECT_EQ(api.selectPeople().size(), 1); // left as it was
}

TEST_F(ReferenceTest, ColourChangeUpdatesTheChosenPersonById)
{
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    TestStore &api = store();
    runTask(api.reference().loadUsers(false));
    // alice (the first loaded person) is chosen through the changes interface, so the update below
    // must find her in the selection.
    runTask(api.changes().setSelectPeople({api.users()[0]}));
    User recoloured = api.users()[0];
    recoloured.api_id = QStringLiteral("123ABC");
    // The reply is checked for success, then the selection, the request body and the fake's stored
    // row.
    const auto reply = runTask(api.reference().updateUser(recoloured));
    EXPECT_TRUE(reply.success);
    EXPECT_EQ(*api.selectPeople().begin(), recoloured);
    // Only the id and the changed colour are sent under "data", not the whole person.
    EXPECT_EQ(fake.requests().last().json.toObject()["data"].toObject(),
              (QJsonObject{{"id", "1"}, {"api_id", "123ABC"}}));
    EXPECT_EQ(fake.collection("User")[0].toObject()["api_id"].toString(), QStringLiteral("123ABC"));
    EXPECT_TRUE(lines().contains("Appel API - updateUser"));
    EXPECT_TRUE(lines().contains("✅ updateUser"));
    // A refused change (unknown person) still goes through; the selection does not change.
    User stranger{"99", "x", "interne", "000000"};
    // An unknown id comes back as a reply with success false instead of an error, and leaves the
    // selection as it was.
    EXPECT_FALSE(runTask(api.reference().updateUser(stranger)).success);
    EXPECT_EQ(api.selectPeople().size(), 1);
}

TEST_F(ReferenceTest, HolidaysAreFetchedOncePerMonthPerYearWithoutToken)
{
    // The clock starts on the last day of a month at 10:00. Moving it to 08:00 the next day, only
    // 22 hours later, still crosses into a new month.
    FixedClock clock(QDateTime(QDate(2026, 11, 30), QTime(10, 0), Qt::LocalTime));
    TestStore &api = store();
    runTask(api.reference().holidaysFR(2026));
    runTask(api.reference().holidaysFR(2026)); // fresh within the month
    // The second call in the same month is answered from the stored copy; only one holiday request
    // is sent.
    EXPECT_EQ(fake.requestCount("/api/v3/PublicHolidays/2026/FR"), 1);
    EXPECT_TRUE(lines().contains("Appel API - fetchHolidaysFRRemote"));
    EXPECT_EQ(api.APICallCount(), 1);
    ASSERT_TRUE(api.reference().loadCachedHolidays(2026).has_value());
    // With no holidays seeded in this test, the fake's own list for that year has eight entries,
    // all kept in the copy.
    EXPECT_EQ(api.reference().loadCachedHolidays(2026)->size(), 8);
    // The last-fetch entry holds seconds since 1970 as a number and reads back as the instant.
    EXPECT_EQ(api.reference().holidaysLastFetch(2026), clock.now().toUTC());
    // The last-fetch entry is a number of seconds and must equal the clock's seconds since 1970.
    EXPECT_EQ(settings->value("holidays_FR_2026_lastFetch").toDouble(), double(clock.now().toSecsSinceEpoch()));
    clock.set(QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::LocalTime));
    runTask(api.reference().holidaysFR(2026)); // a new month: stale
    EXPECT_EQ(fake.requestCount("/api/v3/PublicHolidays/2026/FR"), 2);
    // Holiday requests are sent without the token header, which is why this test needs no sign-in.
    EXPECT_FALSE(fake.tokenHeaderSeenOnHolidays());

    // A failing service keeps the old list and says so.
    clock.set(QDateTime(QDate(2027, 1, 4), QTime(8, 0), Qt::LocalTime));
    FakeBackend::Script missing;
    missing.status = 404;
    // The holiday service now answers 404 for that year's path.
    fake.script("GET", "/api/v3/PublicHolidays/2026/FR", missing);
    runTask(api.reference().holidaysFR(2026));
    // The failure is reported as the last log line, with its cause after the colon.
    EXPECT_TRUE(lines().last().startsWith("❌ Holidays FR fetch failed for year 2026: "))
        << lines().last().toStdString();
    // The old eight entries are kept after the failed refresh.
    EXPECT_EQ(api.reference().loadCachedHolidays(2026)->size(), 8);
}

TEST_F(ReferenceTest, CachedHolidaysAcrossNewYear)
{
    FixedClock clock(QDateTime(QDate(2025, 12, 15), QTime(10, 0), Qt::LocalTime));
    // One holiday per year on each side of the year change; the second year also holds an entry
    // with a date that cannot be read and an extra "fixed" key.
    fake.seedHolidays(
        2025, QJsonArray{QJsonObject{
                  {"date", "2025-12-25"}, {"localName", "Noël"}, {"name", "Christmas"}, {"countryCode", "FR"}}});
    fake.seedHolidays(
        2026, QJsonArray{QJsonObject{{"date", "2026-01-01"},
                                     {"localName", "Jour de l'an"},
                                     {"name", "New Year's Day"},
                                     {"countryCode", "FR"},
                                     {"fixed", true}},
                         QJsonObject{{"date", "not a day"}, {"localName", "?"}, {"name", "?"}, {"countryCode", "FR"}}});
    TestStore &api = store();
    runTask(api.reference().holidaysFR(2025));
    runTask(api.reference().holidaysFR(2026));
    // The range runs from late December into early January and reads both years' copies. The
    // December holiday falls before the range, and the unreadable date is not returned, leaving
    // one entry.
    const auto found = api.reference().cachedHolidays(utc(2025, 12, 29), utc(2026, 1, 2));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().date, QStringLiteral("2026-01-01"));
    EXPECT_EQ(found.first().localName, QStringLiteral("Jour de l'an"));
    // Only known keys are stored, so the extra "fixed" key is absent from the copy's bytes.
    EXPECT_FALSE(settings->bytes("holidays_FR_2026").contains("fixed")); // extra keys are not kept
}

TEST_F(ReferenceTest, NoHolidaysServiceMeansNoHolidays)
{
    FixedClock clock(monday10);
    // An empty holiday-service address turns holiday loading off.
    TestStore &api = makeStore([](StoreEnvironment &env) { env.holidaysBaseURL = QString(); });
    runTask(api.reference().holidaysFR(2026));
    EXPECT_EQ(fake.requestCount(), 0);
    EXPECT_EQ(api.APICallCount(), 0);
    // Nothing was fetched, so no cached list exists for the year.
    EXPECT_FALSE(api.reference().loadCachedHolidays(2026));
}

TEST_F(ReferenceTest, ConcurrentCallersOfOneProjectShareOneRequest)
{
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    FakeBackend::Script hold;
    // A held answer keeps the project request open until releaseHeld, so both callers below ask
    // while it is in flight.
    hold.hold = true;
    fake.script("GET", "/project/", hold);
    TestStore &api = store();
    std::optional<Project> first, second;
    // The coroutine writes its result through the reference; first and second outlive it because
    // the test waits for both below.
    const auto call = [](StoreReference &reference, std::optional<Project> &out) -> QCoro::Task<void> {
        out = co_await reference.ensureProjectCached(QStringLiteral("12"));
    };
    // Both calls start at once. QCoro tasks run eagerly up to their first suspension, so each
    // reaches the shared fetch before the test goes on.
    call(api.reference(), first);
    call(api.reference(), second);
    ASSERT_TRUE(fake.waitForRequests(1, 2000));
    // Pumping events gives the second caller time to send a duplicate if it were going to; only
    // one request is held.
    pumpEvents(50ms);
    EXPECT_EQ(fake.heldCount(), 1);
    fake.releaseHeld();
    // spinUntil runs the event loop until both results are set, or fails after two seconds.
    ASSERT_TRUE(testing_support::spinUntil([&] { return first && second; }, 2000ms));
    EXPECT_EQ(first->title, QStringLiteral("beta"));
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(fake.requestCount("/project/"), 1);
    EXPECT_EQ(lines().count("Appel API - fetchProject"), 1);
    // Merged into the preferences copy once; appended to the published list and the key-value copy.
    const auto stored = json::decode<QList<Project>>(settings->bytes("projectsData"));
    EXPECT_EQ(stored.size(), 1);
    EXPECT_EQ(api.projects().size(), 1);
    EXPECT_EQ(json::decode<QList<Project>>(syncStore->data("projectsData")).size(), 1);
    // The fetch is over: the next call sends a new request.
    runTask(api.reference().ensureProjectCached(QStringLiteral("12")));
    EXPECT_EQ(fake.requestCount("/project/"), 2);
    // The second fetch of the same id does not add a second published entry.
    EXPECT_EQ(api.projects().size(), 1); // never appended twice
}

// A caller that stops waiting for a shared project fetch leaves it to the others; the
// request is aborted only once nobody waits for it any more.
TEST_F(ReferenceTest, SharedProjectFetchRunsWhileSomeoneStillWaits)
{
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    // Two requests are held: the one for the first pair of callers and the one the second pair
    // abandons.
    fake.script("GET", "/project/", FakeBackend::Script().held().forRequests(2));
    TestStore &api = store();
    struct Outcome {
        std::optional<Project> project;
        bool cancelled = false;
    };
    // Each coroutine takes its token by value and its outcome by shared pointer, so what it writes
    // stays alive whatever the test does with its own handles.
    const auto call = [](StoreReference &reference, CancelToken token,
                         std::shared_ptr<Outcome> out) -> QCoro::Task<void> {
        try {
            out->project = co_await reference.ensureProjectCached(QStringLiteral("12"), token);
        } catch (const CancelledError &) {
            out->cancelled = true;
        }
    };
    CancelToken firstToken, secondToken;
    auto first = std::make_shared<Outcome>();
    auto second = std::make_shared<Outcome>();
    call(api.reference(), firstToken, first);
    call(api.reference(), secondToken, second);
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 2000ms));
    // Cancelling the first caller ends its wait with CancelledError while the request stays held
    // for the second.
    firstToken.cancel();
    EXPECT_TRUE(testing_support::spinUntil([&] { return first->cancelled; }, 1000ms));
    // The pause gives an abort time to happen if cancellation of one caller were enough to trigger
    // it.
    pumpEvents(100ms);
    EXPECT_EQ(fake.heldCount(), 1); // the second caller still waits: the request goes on
    fake.releaseHeld();
    ASSERT_TRUE(testing_support::spinUntil([&] { return second->project.has_value(); }, 2000ms));
    EXPECT_EQ(second->project->title, QStringLiteral("beta"));
    EXPECT_EQ(fake.requestCount("/project/"), 1);

    // When every caller has stopped waiting, the request is aborted and forgotten.
    settings->remove("projectsData");
    CancelToken thirdToken, fourthToken;
    auto third = std::make_shared<Outcome>();
    auto fourth = std::make_shared<Outcome>();
    call(api.reference(), thirdToken, third);
    call(api.reference(), fourthToken, fourth);
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 2000ms));
    thirdToken.cancel();
    fourthToken.cancel();
    EXPECT_TRUE(testing_support::spinUntil([&] { return third->cancelled && fourth->cancelled; }, 1000ms));
    // With both callers gone, the held request is dropped and the fake holds none.
    EXPECT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 0; }, 1000ms));
    EXPECT_FALSE(settings->contains("projectsData"));
    // A new caller after the abort sends a fresh request: one for the first pair, one aborted, and
    // this one make three.
    const Project later = runTask(api.reference().ensureProjectCached(QStringLiteral("12")));
    EXPECT_EQ(later.title, QStringLiteral("beta"));
    EXPECT_EQ(fake.requestCount("/project/"), 3);
}

TEST_F(ReferenceTest, UnknownProjectFailsAndIsNotRemembered)
{
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    TestStore &api = store();
    // An unknown id throws BadServerResponseError. The second call throws too and sends its own
    // request, so the miss is not remembered.
    EXPECT_THROW(runTask(api.reference().ensureProjectCached(QStringLiteral("404"))), BadServerResponseError);
    EXPECT_THROW(runTask(api.reference().ensureProjectCached(QStringLiteral("404"))), BadServerResponseError);
    EXPECT_EQ(fake.requestCount("/project/"), 2);
}

TEST_F(ReferenceTest, MergeKeepsOneEntryPerId)
{
    TestStore &api = store();
    // The stored copy holds id 1 twice and id 2 once.
    settings->setValue("projectsData", json::encode(QList<Project>{{"1", "old", {}, {}, {}, {}, {}, {}, {}, "0"},
                                                                   {"1", "twice", {}, {}, {}, {}, {}, {}, {}, "0"},
                                                                   {"2", "two", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    // Merging ids 1 and 3 leaves ids 1, 2, 3. Id 1 keeps its first position and takes the new
    // title, its duplicate "twice" is dropped, and id 3 is appended.
    api.reference().mergeProjectsIntoCache(
        {{"1", "new", {}, {}, {}, {}, {}, {}, {}, "0"}, {"3", "three", {}, {}, {}, {}, {}, {}, {}, "0"}});
    QStringList ids, titles;
    for (const Project &p : json::decode<QList<Project>>(settings->bytes("projectsData"))) {
        ids.append(p.id);
        titles.append(p.title);
    }
    EXPECT_EQ(ids, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(titles, (QStringList{"new", "two", "three"}));
    // An unreadable copy is replaced by the merged entries alone: one project afterwards.
    settings->setValue("projectsData", QByteArray("garbage"));
    api.reference().mergeProjectsIntoCache({{"5", "five", {}, {}, {}, {}, {}, {}, {}, "0"}});
    EXPECT_EQ(json::decode<QList<Project>>(settings->bytes("projectsData")).size(), 1);
}

TEST_F(ReferenceTest, RateCardLabelFillsItsCopyInTheBackground)
{
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    fake.seed("ProjectRateCard", QJsonArray{QJsonObject{{"id", "5"},
                                                        {"project_id", "12"},
                                                        {"rate_card_row_label", "Direction artistique"},
                                                        {"category", "Design"},
                                                        {"quantity", 3},
                                                        {"unit_type", "jour"},
                                                        {"advancement", "20"}}});
    // The key-value copy already holds rows for project 99, which the fetch for project 12 must
    // keep.
    syncStore->setData("ratecardsData", R"({"99":[]})");
    TestStore &api = store();
    Sprint s;
    s.project_id = QStringLiteral("12");
    s.project_rate_card_id = QStringLiteral("0");
    // Row id "0" returns no label, prints nothing and starts no fetch; the log keeps its single
    // earlier line.
    EXPECT_FALSE(api.rateCard(s));
    EXPECT_EQ(lines().size(), 1); // nothing printed for "0"
    s.project_rate_card_id = QStringLiteral("5");
    // An unknown row id returns nothing at once and starts a fetch in the background.
    EXPECT_FALSE(api.rateCard(s));
    EXPECT_FALSE(api.rateCard(s)); // a second miss while the fetch runs starts nothing more
    // Each miss logs its search line, but the fetch already running is not started again.
    EXPECT_EQ(lines().count("rateCards not founded, searching"), 2);
    // Polls until the background fetch has filled the copy and the label resolves.
    ASSERT_TRUE(testing_support::spinUntil([&] { return api.rateCard(s).has_value(); }, 3000ms));
    EXPECT_EQ(api.rateCard(s), QStringLiteral("Direction artistique"));
    EXPECT_EQ(fake.requestCount("/project-rate-card/"), 1);
    // Both copies hold the rows; the key-value one keeps the other projects' entries.
    const auto synced = json::decode<QMap<QString, QList<records::ProjectRateCard>>>(syncStore->data("ratecardsData"));
    // The project 12 rows were added next to the existing project 99 entry.
    EXPECT_EQ(synced.keys(), (QStringList{"12", "99"}));
    EXPECT_TRUE(settings->contains("ratecardsData"));
    // With project 12's rows known, a missing row id is logged as found rows and fetches nothing.
    s.project_rate_card_id = QStringLiteral("6"); // rows known, no such row: no fetch
    EXPECT_FALSE(api.rateCard(s));
    EXPECT_EQ(lines().last(), QStringLiteral("rateCards founded"));
    EXPECT_EQ(fake.requestCount("/project-rate-card/"), 1);
}

TEST_F(ReferenceTest, ProjectTitleFromTheLocalCopies)
{
    // The key-value copy titles project 3 "Site vitrine" and holds id 147.
    syncStore->setData("projectsData",
                       json::encode(QList<Project>{{"3", "Site vitrine", {}, {}, {}, {}, {}, {}, {}, "0"},
                                                   {"147", "Interne", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    // The published list comes from the start-up load's local copy, which then changes.
    settings->setValue("projectsData", json::encode(QList<Project>{{"8", "Publié", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    TestStore &api = store();
    // loadProjects publishes the preferences copy as it stands (project 8, "Publié") before that
    // copy is overwritten below.
    runTask(api.reference().loadProjects());
    settings->setValue("projectsData",
                       json::encode(QList<Project>{{"4", "Catalogue", {}, {}, {}, {}, {}, {}, {}, "0"},
                                                   {"3", "ancien titre", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    // Proposal 15 has a title; 16 has an empty one.
    settings->setValue("proposalsData", QByteArray(R"({"15":"Devis refonte","16":""})"));
    struct Case {
        const char *name;
        std::optional<QString> project, proposal;
        std::optional<QString> projectTitle;
    };
    const auto none = std::nullopt;
    // A proposal id other than "0" or "" hides the project title. The key-value copy wins over the
    // preferences copy, and the published list is not read. The case names call 147 and 144 the
    // default project: 147, present in the key-value copy, shows the glyph rather than its stored
    // title "Interne", while 144, absent from every copy, shows nothing.
    const Case cases[] = {
        {"a quote shows no project title", "3", "15", none},
        {"key-value copy first", "3", none, "Site vitrine"},
        {"then preferences copy", "4", "0", "Catalogue"},
        {"not the published list", "8", none, none},
        {"default project", "147", "", "🥷"},
        {"default project not cached", "144", none, none},
        {"unknown project", "77", none, none},
        {"nothing", "0", "0", none},
        {"nothing at all", none, none, none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sprint s;
        s.project_id = c.project;
        s.proposal_id = c.proposal;
        EXPECT_EQ(api.projectTitle(s), c.projectTitle);
    }
}

TEST_F(ReferenceTest, DecodedCopiesFollowEveryChangeOfTheirKeys)
{
    TestStore &api = store();
    int announced = 0;
    // Counts each announcement that the decoded copies changed.
    QObject::connect(&api, &DadudedAPI::localCopiesChanged, [&] { ++announced; });
    Sprint s;
    s.project_id = QStringLiteral("3");
    EXPECT_EQ(api.projectTitle(s), std::nullopt);
    // Announcement count so far: setting the preferences copy makes 1. The key-value write makes
    // 2, the unreadable key-value write 3, and the two removals 4 and 5.
    settings->setValue("projectsData",
                       json::encode(QList<Project>{{"3", "Catalogue", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    EXPECT_EQ(api.projectTitle(s), QStringLiteral("Catalogue"));
    syncStore->setData("projectsData",
                       json::encode(QList<Project>{{"3", "Site vitrine", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    EXPECT_EQ(api.projectTitle(s), QStringLiteral("Site vitrine"));
    EXPECT_EQ(api.syncedProjects().size(), 1);
    syncStore->setData("projectsData", "not json");
    // The unreadable key-value copy is skipped, so the title falls back to the preferences copy.
    EXPECT_EQ(api.projectTitle(s), QStringLiteral("Catalogue")); // unreadable copy skipped
    EXPECT_TRUE(api.syncedProjects().isEmpty());
    syncStore->remove("projectsData");
    settings->remove("projectsData");
    EXPECT_EQ(api.projectTitle(s), std::nullopt);
    EXPECT_EQ(announced, 5);

    // The same for the names and the rate-card rows; other keys announce nothing.
    Sprint quote;
    quote.proposal_id = QStringLiteral("15");
    // Two proposal writes, two client writes and two rate-card writes add six announcements: 5 + 6
    // = 11.
    settings->setValue("proposalsData", QByteArray(R"({"15":"Devis refonte"})"));
    EXPECT_EQ(api.proposalTitle(quote), QStringLiteral("Devis refonte"));
    settings->setValue("proposalsData", QByteArray(R"({"15":"Devis revu"})"));
    EXPECT_EQ(api.proposalTitle(quote), QStringLiteral("Devis revu"));
    // A post-it of type "crm" whose item is client 7, whose label comes from the client names
    // copy.
    const auto postit = records::PostIt{"1", "crm", "7", {}, {}, "x", "2026-03-02", "0", {}};
    settings->setValue("clientsData", QByteArray(R"({"7":"Atelier Nord"})"));
    EXPECT_EQ(api.itemLabel(postit), QStringLiteral("Atelier Nord"));
    settings->setValue("clientsData", QByteArray(R"({"7":"Atelier Sud"})"));
    EXPECT_EQ(api.itemLabel(postit), QStringLiteral("Atelier Sud"));
    Sprint line;
    line.project_id = QStringLiteral("12");
    line.project_rate_card_id = QStringLiteral("5");
    settings->setValue("ratecardsData", QByteArray(R"({"12":[{"id":"5","rate_card_row_label":"DA","category":"c",)"
                                                   R"("quantity":1,"unit_type":"j","advancement":"0"}]})"));
    EXPECT_EQ(api.rateCard(line), QStringLiteral("DA"));
    settings->setValue("ratecardsData",
                       QByteArray(R"({"12":[{"id":"5","rate_card_row_label":"Direction",)"
                                  R"("category":"c","quantity":1,"unit_type":"j","advancement":"0"}]})"));
    EXPECT_EQ(api.rateCard(line), QStringLiteral("Direction"));
    EXPECT_EQ(announced, 11);
    // An unrelated setting, the people cache and the key-value rate-card copy leave the count at
    // 11.
    settings->setValue("calHours", "16,38");
    syncStore->setData("usersData", "[]");
    syncStore->setData("ratecardsData", "{}"); // read only by the rate-card fetch, never decoded for labels
    EXPECT_EQ(announced, 11);
}

// The data reset keeps what the copies hold for the running store, then removes them: the
// labels and the project search read the same (copies never read before included), what is
// stored later comes first, and nothing is fetched for what was kept.
TEST_F(ReferenceTest, KeptCopiesOutliveTheirRemovalUnderWhatIsStoredLater)
{
    syncStore->setData("projectsData",
                       json::encode(QList<Project>{{"3", "Site vitrine", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    settings->setValue("projectsData",
                       json::encode(QList<Project>{{"4", "Catalogue", {}, {}, {}, {}, {}, {}, {}, "0"},
                                                   {"3", "ancien titre", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    settings->setValue("proposalsData", QByteArray(R"({"15":"Devis refonte"})"));
    settings->setValue("clientsData", QByteArray(R"({"7":"Atelier Nord"})"));
    settings->setValue("ratecardsData", QByteArray(R"({"12":[{"id":"5","rate_card_row_label":"DA","category":"c",)"
                                                   R"("quantity":1,"unit_type":"j","advancement":"0"}]})"));
    TestStore &api = store();
    Sprint vitrine, catalogue, quote, line;
    vitrine.project_id = QStringLiteral("3");
    catalogue.project_id = QStringLiteral("4");
    quote.proposal_id = QStringLiteral("15");
    line.project_id = QStringLiteral("12");
    line.project_rate_card_id = QStringLiteral("5");
    const auto client = records::PostIt{"1", "crm", "7", {}, {}, "x", "2026-03-02", "0", {}};
    // Before the reset only the key-value project copy has been read; the others have not been
    // decoded yet.
    EXPECT_EQ(api.projectTitle(vitrine), QStringLiteral("Site vitrine")); // the others not read yet

    // The reset gives back no value, then removes all four copies from both stores.
    EXPECT_EQ(api.resetCachedData(), std::nullopt);
    for (const char *key : {"proposalsData", "clientsData", "projectsData", "ratecardsData"}) {
        EXPECT_FALSE(settings->contains(QString::fromLatin1(key))) << key;
        EXPECT_FALSE(syncStore->contains(QString::fromLatin1(key))) << key;
    }
    // Every label still resolves from what was kept, including the copies that had never been read
    // before the reset.
    EXPECT_EQ(api.projectTitle(vitrine), QStringLiteral("Site vitrine"));
    EXPECT_EQ(api.projectTitle(catalogue), QStringLiteral("Catalogue"));
    EXPECT_EQ(api.proposalTitle(quote), QStringLiteral("Devis refonte"));
    EXPECT_EQ(api.itemLabel(client), QStringLiteral("Atelier Nord"));
    EXPECT_EQ(api.rateCard(line), QStringLiteral("DA"));
    // The kept key-value project copy still backs the project search.
    EXPECT_EQ(api.syncedProjects().size(), 1);

    // Stored afterwards: first, whichever store holds it.
    settings->setValue("projectsData",
                       json::encode(QList<Project>{{"3", "Site vitrine 2026", {}, {}, {}, {}, {}, {}, {}, "0"}}));
    settings->setValue("proposalsData", QByteArray(R"({"16":"Devis suivant"})"));
    // The newly stored preferences entry now comes before the kept key-value entry for project 3.
    EXPECT_EQ(api.projectTitle(vitrine), QStringLiteral("Site vitrine 2026"));
    EXPECT_EQ(api.projectTitle(catalogue), QStringLiteral("Catalogue"));
    // The new proposals copy lacks 15, so the kept title is still used.
    EXPECT_EQ(api.proposalTitle(quote), QStringLiteral("Devis refonte"));
    pumpEvents(100ms);
    // No request is sent for anything that was kept.
    EXPECT_EQ(fake.requestCount(), 0);
}

TEST_F(ReferenceTest, PostItLabelsAndClientCopies)
{
    FixedClock clock(monday10);
    signIn(monday10.addSecs(3600));
    // Client 8 has no company, so no name can come back for it.
    fake.seed("Clients", QJsonArray{QJsonObject{{"id", "7"}, {"company", "Atelier Nord"}}, QJsonObject{{"id", "8"}}});
    fake.seed("Proposal", QJsonArray{QJsonObject{{"id", "15"}, {"title", "Devis refonte"}}});
    settings->setValue("clientsData", QByteArray(R"({"1":"Ancien client"})"));
    TestStore &api = store();
    // Builds a post-it whose second and third fields are its type and item id; the other fields
    // are fixed.
    const auto postit = [](const char *type, std::optional<QString> item) {
        return records::PostIt{"1", QString::fromLatin1(type), item, {}, {}, "x", "2026-03-02", "0", {}};
    };
    // Each first lookup returns nothing. The crm, proposal and projet lookups with an item start
    // fetches that fill their copies.
    EXPECT_FALSE(api.itemLabel(postit("perso", "7")));
    EXPECT_FALSE(api.itemLabel(postit("projet", std::nullopt)));
    EXPECT_FALSE(api.itemLabel(postit("crm", "7")));
    EXPECT_FALSE(api.itemLabel(postit("crm", "8")));
    EXPECT_FALSE(api.itemLabel(postit("proposal", "15")));
    EXPECT_FALSE(api.itemLabel(postit("projet", "12")));
    // Waits until the client, proposal and project labels have all arrived. Client 8 is left out,
    // as its label never comes.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] {
            return api.itemLabel(postit("crm", "7")) && api.itemLabel(postit("proposal", "15")) &&
                   api.itemLabel(postit("projet", "12"));
        },
        3000ms));
    EXPECT_EQ(api.itemLabel(postit("crm", "7")), QStringLiteral("Atelier Nord"));
    EXPECT_EQ(api.itemLabel(postit("proposal", "15")), QStringLiteral("Devis refonte"));
    EXPECT_EQ(api.itemLabel(postit("projet", "12")), QStringLiteral("beta"));
    // A client without a company is removed from the copy; the other entries stay.
    const auto names = json::decode<QMap<QString, QString>>(settings->bytes("clientsData"));
    // Client 8 is absent, 7 is added, and the earlier entry 1 stays.
    EXPECT_EQ(names, (QMap<QString, QString>{{"1", "Ancien client"}, {"7", "Atelier Nord"}}));
    EXPECT_TRUE(lines().contains("✅ CRM Client trouvé : 1"));
    EXPECT_TRUE(lines().contains("postit fetchproject"));
    // The client fetch logs its full query text as sent.
    EXPECT_TRUE(lines().contains(
        R"(fetchClient ["query": "{\n    Clients(\n        filter: {\n            id:{eq:\"7\"}\n        }\n    ) {\n        id\n        company_id\n        company\n        designation\n        lastname\n        firstname\n    }\n}"])"));
    // The post-it date is a Monday and gives 2.
    EXPECT_EQ(api.weekday(postit("perso", {})), 2); // Monday 2 March 2026
    records::PostIt unreadable = postit("perso", {});
    unreadable.date = QStringLiteral("demain");
    // A date that cannot be read falls back to the fixed clock's day, the same Monday here.
    EXPECT_EQ(api.weekday(unreadable), 2); // today, from the fixed clock
}

TEST_F(ReferenceTest, CacheKeysLiveWhereTheyBelong)
{
    FixedClock clock(monday10);
    TestStore &api = store();
    runTask(api.initialize());
    runTask(api.fetchProjectRateCard(QStringLiteral("12")));
    runTask(api.reference().holidaysFR(2026));
    // Writes pending settings to disk before the INI file is read through a separate QSettings.
    settings->sync();
    QFile syncFile(syncStorePath());
    ASSERT_TRUE(syncFile.open(QIODevice::ReadOnly));
    const QJsonObject synced = QJsonDocument::fromJson(syncFile.readAll()).object();
    // The key-value file holds exactly the four data caches, with people as an array and rate
    // cards as an object.
    EXPECT_EQ(synced.keys(), (QStringList{"equipmentsData", "projectsData", "ratecardsData", "usersData"}));
    EXPECT_TRUE(synced["usersData"].isArray());
    EXPECT_TRUE(synced["ratecardsData"].isObject());
    QSettings raw(settingsPath(), QSettings::IniFormat);
    // Stamps, token validity and the holiday entries live in the settings file, written here by
    // the start-up login and the loads.
    for (const char *key : {"lastUsersUpdate", "lastEquipmentsUpdate", "dadudedTokenValidUntil", "holidays_FR_2026",
                            "holidays_FR_2026_lastFetch"})
        EXPECT_TRUE(raw.contains(key)) << key;
    // The people stamp is stored as a date-time value, not as text or a number.
    EXPECT_EQ(raw.value("lastUsersUpdate").typeId(), QMetaType::QDateTime);
    // The people and equipment lists are not duplicated into the settings file.
    for (const char *key : {"usersData", "equipmentsData"})
        EXPECT_FALSE(raw.contains(key)) << key;
}

TEST_F(ReferenceTest, LabelCopiesAnnounceEveryRealChange)
{
    TestStore &api = store();
    int announced = 0;
    QObject::connect(&api, &DadudedAPI::localCopiesChanged, [&] { ++announced; });
    struct Step {
        const char *name;
        std::function<void()> change;
        int announced; // in all, after the step
    };
    const QByteArray titles = R"({"15":"Devis refonte"})";
    // Counts after each step: rewriting the same bytes, changing an unrelated setting, writing an
    // unread shared key and removing an absent key add nothing. Each real change to a label copy
    // adds one, up to 6.
    const QList<Step> steps{
        {"a quote title", [&] { settings->setValue("proposalsData", titles); }, 1},
        {"the same bytes again", [&] { settings->setValue("proposalsData", titles); }, 1},
        {"another setting", [&] { settings->setValue("userName", QStringLiteral("lea")); }, 1},
        {"a client name", [&] { settings->setValue("clientsData", QByteArray(R"({"7":"Nord"})")); }, 2},
        {"a stored project", [&] { settings->setValue("projectsData", QByteArray("[]")); }, 3},
        {"rate cards", [&] { settings->setValue("ratecardsData", QByteArray("{}")); }, 4},
        {"the shared project copy", [&] { syncStore->setData("projectsData", "[]"); }, 5},
        {"a shared key no label reads", [&] { syncStore->setData("usersData", "[]"); }, 5},
        {"a copy removed", [&] { settings->remove("clientsData"); }, 6},
        {"a copy that is not there", [&] { settings->remove("clientsData"); }, 6},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(announced, step.announced);
    }
}
