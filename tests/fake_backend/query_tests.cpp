// Reads: the client's query texts as it writes them, accepted verbatim and answered with
// the right records, envelopes and projections; grammar and field errors refused.

#include "testclient.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// The client's texts, one JSON array of lines each, joined by a line feed.
const char *usersLines =
    R"j(["{","    User(","        limit: 30","    )","    {","        id","        pseudo","        entity","        api_id","    }","}"])j";
const char *equipmentLines =
    R"j(["{","    EquipmentRoom(","        limit: 30","    )","    {","        id","        label","        description","    }","}"])j";
// Placeholders in angle brackets are swapped in by clientText; <PEOPLE> takes a compact quoted
// list, while <MON> and <FRI> sit inside escaped quotes, so the sent text carries quoted dates.
const char *sprintLines =
    R"j(["{","    Sprint(","        limit: 250","        filter:{","            assigned_people:{in:<PEOPLE>}","            start_date:{gte:\"<MON>\"}","            end_date:{leq:\"<FRI>\"}","        }","    )","    {","        title","        description","        id","        project_id","        time","        start_date","        end_date","        assigned_people","        project_rate_card_id","        start_hour","        end_hour","        last_update","        tags","        proposal_id","    }","}"])j";
// Field lines here end in runs of blanks; the case expects the fake to accept them, and
// selection() splits on whitespace runs so the expected rows still use bare names.
const char *absenceLines =
    R"j(["{","    Absence(","        limit: 250","        filter:{","            pseudo:{in:<PEOPLE2>}","            start_date:{gte:\"<FROM>\"}","            end_date:{leq:\"<TO>\"}","        }","    )","    {","       id  ","       pseudo  ","       start_date  ","       end_date   ","       type  ","       status  ","       half_day  ","       hr_detail","    }","}"])j";
// Both date bounds sit on the one field date, which the parser turns into two conditions on that
// field.
const char *postitLines =
    R"j(["{","    Postit(","        limit: 250","        filter:{","            assigned_to:{in:<PEOPLE2>}","            date:{gte:\"<MON>\",leq:\"<FRI>\"}","        }","    )","    {","        id","        type","        id_item","        libelle","        date","        status","        assigned_to","    }","}"])j";
// The upper bound adds a time of day so that bookings stored as full date-times ending on the last
// day still fall within range.
const char *bookingLines =
    R"j(["{","    EquipmentRoomBooking(","        limit: 250","        filter:{","            start_date:{gte:\"<MON>\"}","            end_date:{leq:\"<FRI> 23:59:59\"}","        }","    )","    {","       id  ","       equipment_room_id  ","       sprint_id  ","       title    ","       start_date   ","       end_date","       assign_to","    }","}"])j";
const char *activeProjectsLines =
    R"j(["{","    Project(","        limit: 250","        filter: {","            actif:{eq:\"1\"}","        }","    ) {","        title","        id","        type","        company_name","        legal_entity","        progress","        actif","        last_updated_at","        is_internal","        is_rate_card_project","    }","}"])j";
// No limit line: the arguments hold only the filter, so the parser's optional limit is skipped.
const char *oneProjectLines =
    R"j(["{","    Project(","        filter: {","            id:{eq:\"<ID>\"}","        }","    ) {","        title","        id","        type","        company_name","        legal_entity","        progress","        actif","        last_updated_at","        is_internal","        is_rate_card_project","    }","}"])j";
const char *rateCardLines =
    R"j(["{","    ProjectRateCard(","        limit: 250","        filter: {","            project_id:{eq:\"<ID>\"}","        }","    ) {","        id","        rate_card_row_label","        category","        quantity","        unit_type","        advancement","    }","}"])j";
const char *clientLines =
    R"j(["{","    Clients(","        filter: {","            id:{eq:\"<ID>\"}","        }","    ) {","        id","        company_id","        company","        designation","        lastname","        firstname","    }","}"])j";
// The blanks after the condition line are kept verbatim in the sent text.
const char *proposalLines =
    R"j(["{","    Proposal(","        filter: {","          id:{eq:\"<ID>\"}  ","        }","    ) {","        id","        client_id","        title","    }","}"])j";

QString escapeItem(QString s)
{
    return s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
}

// The two list forms of the client: without and with a blank after each comma.
QString quotedList(const QStringList &items, const QString &separator = QStringLiteral(","))
{
    QStringList quoted;
    for (const QString &i : items)
        quoted.append(u'"' + escapeItem(i) + u'"');
    // Example: ana and bob with ", " give ["ana", "bob"]; with the default separator they give
    // ["ana","bob"]; an empty list gives [].
    return u'[' + quoted.join(separator) + u']';
}

using Fill = QList<std::pair<QString, QString>>;

// Decodes the JSON array of lines, joins them with a line feed, then applies each placeholder in
// fill order, replacing every occurrence; text that is not a JSON array yields an empty string.
QString clientText(const char *lines, const Fill &fill = {})
{
    QStringList joined;
    for (const QJsonValue &line : QJsonDocument::fromJson(lines).array())
        joined.append(line.toString());
    QString text = joined.join(u'\n');
    for (const auto &[placeholder, value] : fill)
        text.replace(placeholder, value);
    return text;
}

// The selected fields: the names in the last pair of braces.
QStringList selection(const QString &text)
{
    // Relies on the selection block holding the last '{' in the text: filter braces, and any '}'
    // inside quoted values, all come earlier. For the users text this yields id, pseudo, entity
    // and api_id, with empty pieces dropped.
    const qsizetype open = text.lastIndexOf(u'{');
    return text.mid(open + 1, text.indexOf(u'}', open) - open - 1)
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Malformed JSON, or JSON that is not an array, yields an empty array.
QJsonArray parse(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// A quote, a closing brace and a backslash: unescaped in a query, each would end the string, close
// the filter or start an escape. A match on it shows that the list escaping survives the round
// trip.
const QString hostilePseudo = QStringLiteral("a\"}\\");

// Called at the start of both parameterised tests, so every case reads the same records; each
// collection's rows sit on either side of the filters used by the cases.
void seedWorld(FakeBackend &fake)
{
    QJsonArray users;
    // Thirty-two users, so that the People case, with limit 30, shows the limit cutting the reply
    // to ids 1 to 30; api_id pads i to two digits with zeros.
    for (int i = 1; i <= 32; ++i)
        users.append(QJsonObject{{QStringLiteral("id"), QString::number(i)},
                                 {QStringLiteral("pseudo"), QStringLiteral("p%1").arg(i)},
                                 {QStringLiteral("entity"), QStringLiteral("interne")},
                                 {QStringLiteral("api_id"), QStringLiteral("00AA%1").arg(i, 2, 10, QLatin1Char('0'))}});
    fake.seed(QStringLiteral("User"), users);
    fake.seed(QStringLiteral("EquipmentRoom"),
              parse(R"([{"id":"1","label":"Van","description":"9 places"},{"id":"2","label":"Salle"}])"));
    // Against the WeekSprints filter, 1 and 2 match; 3 starts before 2026-03-02, 4 ends after
    // 2026-03-06 and 5 is carol's. Sprint 7's "ana bob" is left out, so the expected ids require
    // Sprint's in to compare the whole stored value. internal_note is never selected.
    QJsonArray sprints = parse(R"([
        {"id":"1","title":"In","assigned_people":"ana","start_date":"2026-03-02","end_date":"2026-03-02","time":1,"last_update":"2026-02-20 10:00:00","start_hour":"09:00","end_hour":"17:00","internal_note":"x"},
        {"id":"2","title":"Bob","assigned_people":"bob","start_date":"2026-03-04","end_date":"2026-03-06","time":3,"last_update":"","description":"d","tags":"t","project_id":"41","proposal_id":"71","project_rate_card_id":"51"},
        {"id":"3","title":"Starts before","assigned_people":"ana","start_date":"2026-02-27","end_date":"2026-03-02","time":1,"last_update":""},
        {"id":"4","title":"Ends after","assigned_people":"ana","start_date":"2026-03-06","end_date":"2026-03-09","time":1,"last_update":""},
        {"id":"5","title":"Not listed","assigned_people":"carol","start_date":"2026-03-03","end_date":"2026-03-03","time":1,"last_update":""},
        {"id":"7","title":"Two names","assigned_people":"ana bob","start_date":"2026-03-03","end_date":"2026-03-03","time":1,"last_update":""}])");
    // Built in code so that assigned_people is exactly hostilePseudo without JSON escaping; it is
    // appended last, so it follows 7 in stored order and the expected ids end with 6.
    sprints.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("6")},
                               {QStringLiteral("title"), QStringLiteral("Hostile")},
                               {QStringLiteral("assigned_people"), hostilePseudo},
                               {QStringLiteral("start_date"), QStringLiteral("2026-03-03")},
                               {QStringLiteral("end_date"), QStringLiteral("2026-03-03")},
                               {QStringLiteral("time"), 0.5},
                               {QStringLiteral("last_update"), QString()}});
    fake.seed(QStringLiteral("Sprint"), sprints);
    // For the Absences case (ana or bob, start on or after 2026-02-04, end on or before
    // 2026-04-04), 11 and 12 sit exactly on the bounds, so both comparisons must include equality;
    // 13 starts a day early, 14 is carol's and 15 ends a day late.
    fake.seed(QStringLiteral("Absence"), parse(R"([
        {"id":"11","pseudo":"ana","start_date":"2026-02-04","end_date":"2026-02-05","half_day":0,"hr_detail":"","type":"rtt","status":"accepted"},
        {"id":"12","pseudo":"bob","start_date":"2026-03-30","end_date":"2026-04-04","half_day":1,"hr_detail":"x","type":"ecole","status":"waiting"},
        {"id":"13","pseudo":"ana","start_date":"2026-02-03","end_date":"2026-02-05","half_day":0,"hr_detail":"","type":"rtt","status":"accepted"},
        {"id":"14","pseudo":"carol","start_date":"2026-03-03","end_date":"2026-03-03","half_day":0,"hr_detail":"","type":"rtt","status":"accepted"},
        {"id":"15","pseudo":"bob","start_date":"2026-04-04","end_date":"2026-04-05","half_day":2,"hr_detail":"","type":"rtt","status":"refused"}])"));
    // Unlike Sprint, the expected ids 21 and 22 require Postit's in to match any blank-separated
    // name: "ana bob" and "carol  bob" (two blanks) match, "anabel" does not, 24 falls outside the
    // dates, 25 has no assigned_to and 26 is carol's.
    fake.seed(QStringLiteral("Postit"), parse(R"([
        {"id":"21","type":"projet","id_item":"41","libelle":"a","date":"2026-03-02","status":"0","assigned_to":"ana bob","invoice_system_id":"F1"},
        {"id":"22","type":"perso","libelle":"b","date":"2026-03-06","status":"1","assigned_to":"carol  bob"},
        {"id":"23","type":"perso","libelle":"c","date":"2026-03-03","status":"0","assigned_to":"anabel"},
        {"id":"24","type":"perso","libelle":"d","date":"2026-03-07","status":"0","assigned_to":"ana"},
        {"id":"25","type":"perso","libelle":"e","date":"2026-03-03","status":"0"},
        {"id":"26","type":"crm","id_item":"62","libelle":"f","date":"2026-03-03","status":"0","assigned_to":"carol"}])"));
    // With start on or after 2026-03-02 and end on or before "2026-03-06 23:59:59", 31 and 32
    // match, 32 exactly on the upper bound; 33 starts the evening before and 34 ends at midnight
    // after. These results, and DateTimeAgainstDay's, fit a text comparison in which a day sorts
    // before every date-time that starts with it.
    fake.seed(QStringLiteral("EquipmentRoomBooking"), parse(R"([
        {"id":"31","equipment_room_id":"1","title":"a","start_date":"2026-03-02 09:00:00","end_date":"2026-03-02 10:00:00","assign_to":"1"},
        {"id":"32","equipment_room_id":"2","sprint_id":"2","title":"b","start_date":"2026-03-06 18:00:00","end_date":"2026-03-06 23:59:59"},
        {"id":"33","equipment_room_id":"1","title":"c","start_date":"2026-03-01 23:00:00","end_date":"2026-03-02 01:00:00"},
        {"id":"34","equipment_room_id":"1","title":"d","start_date":"2026-03-06 22:00:00","end_date":"2026-03-07 00:00:00"}])"));
    // actif eq "1" keeps 41 and 44; 42 holds "0" and 43 has no actif at all.
    QJsonArray projects = parse(R"([
        {"id":"41","title":"Active","actif":"1","progress":12.5,"is_rate_card_project":"1","type":"forfait","company_name":"C","legal_entity":"interne","last_updated_at":"2026-01-01 00:00:00","is_internal":"0"},
        {"id":"42","title":"Closed","actif":"0","is_rate_card_project":"0"},
        {"id":"43","title":"No flag","is_rate_card_project":"0"},
        {"id":"44","title":"Active too","actif":"1","is_rate_card_project":"0"}])");
    // An id of x followed by one backslash; OneProjectHostileId sends it escaped and expects this
    // record back.
    projects.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("x\\")},
                                {QStringLiteral("title"), QStringLiteral("Hostile")},
                                {QStringLiteral("is_rate_card_project"), QStringLiteral("0")}});
    fake.seed(QStringLiteral("Project"), projects);
    // RateCards filters on project_id 41 and gets 51 and 53 in stored order; 52 belongs to 44 and
    // serves FilterOnlyField.
    fake.seed(QStringLiteral("ProjectRateCard"), parse(R"([
        {"id":"51","project_id":"41","rate_card_row_label":"Jour","category":"Dev","quantity":3,"unit_type":"jour","advancement":"0.5"},
        {"id":"52","project_id":"44","rate_card_row_label":"Heure","category":"Dev","quantity":1,"unit_type":"heure","advancement":"0"},
        {"id":"53","project_id":"41","rate_card_row_label":"Forfait","category":"Gestion","quantity":1.5,"unit_type":"forfait","advancement":"1"}])"));
    // Client 61 has only company, so its projection drops the other selected fields. The company
    // of 63 holds a tab, a line feed, a carriage return, a NUL and an apostrophe for
    // ControlEscapes.
    fake.seed(
        QStringLiteral("Clients"),
        parse(
            R"([{"id":"61","company":"A"},{"id":"62","company":"B","lastname":"L","firstname":"F","company_id":"9","designation":"D"},
        {"id":"63","company":"t\tn\nr\rz\u0000q'"}])"));
    // Only 71 matches the Proposal case; 72 carries just an id.
    fake.seed(QStringLiteral("Proposal"), parse(R"([{"id":"71","client_id":"61","title":"Devis"},{"id":"72"}])"));
}

// One read per case. route is the path placed after /api/v2; entity is both the collection name
// and the single key expected under data; lines and fill together give the exact text sent.
struct QueryCase {
    const char *name;
    const char *route;
    const char *entity;
    const char *lines;
    Fill fill;
    QStringList ids; // expected records, in stored order
};

// Names the case in test names and messages.
void PrintTo(const QueryCase &c, std::ostream *os)
{
    *os << c.name;
}

// Both ends are inclusive: numbers(1, 30) gives the thirty ids "1" to "30", and a from above to
// gives an empty list.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out.append(QString::number(i));
    return out;
}

// Shared date bounds for the week cases, joined to other fills with +.
const Fill week{{QStringLiteral("<MON>"), QStringLiteral("2026-03-02")},
                {QStringLiteral("<FRI>"), QStringLiteral("2026-03-06")}};
// The list form with a blank after each comma, giving ["ana", "bob"]; WeekSprints uses the compact
// form.
const Fill people2{
    {QStringLiteral("<PEOPLE2>"), quotedList({QStringLiteral("ana"), QStringLiteral("bob")}, QStringLiteral(", "))}};

// OneProjectHostileId fills <ID> with escapeItem of x and a backslash, so the text holds two
// backslashes and the parser must turn them back into the stored single one.
const QueryCase queryCases[] = {
    {"People", "/user/", "User", usersLines, {}, numbers(1, 30)},
    {"Equipment", "/equipment-room/", "EquipmentRoom", equipmentLines, {}, {"1", "2"}},
    {"WeekSprints",
     "/sprint/",
     "Sprint",
     sprintLines,
     week +
         Fill{{QStringLiteral("<PEOPLE>"), quotedList({QStringLiteral("ana"), QStringLiteral("bob"), hostilePseudo})}},
     {"1", "2", "6"}},
    {"Absences",
     "/absence/",
     "Absence",
     absenceLines,
     people2 + Fill{{QStringLiteral("<FROM>"), QStringLiteral("2026-02-04")},
                    {QStringLiteral("<TO>"), QStringLiteral("2026-04-04")}},
     {"11", "12"}},
    {"WeekPostits", "/postit/", "Postit", postitLines, people2 + week, {"21", "22"}},
    {"WeekBookings", "/equipment-room-booking/", "EquipmentRoomBooking", bookingLines, week, {"31", "32"}},
    {"ActiveProjects", "/project/", "Project", activeProjectsLines, {}, {"41", "44"}},
    {"OneProject", "/project/", "Project", oneProjectLines, {{QStringLiteral("<ID>"), QStringLiteral("41")}}, {"41"}},
    {"OneProjectHostileId",
     "/project/",
     "Project",
     oneProjectLines,
     {{QStringLiteral("<ID>"), escapeItem(QStringLiteral("x\\"))}},
     {"x\\"}},
    {"RateCards",
     "/project-rate-card/",
     "ProjectRateCard",
     rateCardLines,
     {{QStringLiteral("<ID>"), QStringLiteral("41")}},
     {"51", "53"}},
    {"Client", "/crm/", "Clients", clientLines, {{QStringLiteral("<ID>"), QStringLiteral("62")}}, {"62"}},
    {"Proposal", "/proposal/", "Proposal", proposalLines, {{QStringLiteral("<ID>"), QStringLiteral("71")}}, {"71"}},
};

// Each QueryCase runs as its own test on the fixture's fake and client.
class ClientQueryTest : public FakeBackendTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(ClientQueryTest, IsAcceptedVerbatimAndFilters)
{
    const QueryCase &c = GetParam();
    // Seeded here so that every case starts from the same records.
    seedWorld(fake);
    const QString text = clientText(c.lines, c.fill);
    // The filled client texts contain no other '<', so one left over means a fill key did not
    // match its placeholder.
    ASSERT_FALSE(text.contains(u'<')) << "a placeholder was left";
    const QString entity = QString::fromLatin1(c.entity);

    const HttpResult r = client.read(c.route, text, client.token());

    ASSERT_EQ(r.status, 200) << r.body.toStdString();
    const QJsonObject reply = r.object();
    // Project and ProjectRateCard replies carry only data, the others add success.
    // QJsonObject::keys() is sorted, so the expected lists are in alphabetical order.
    const bool bare = entity == QLatin1String("Project") || entity == QLatin1String("ProjectRateCard");
    EXPECT_EQ(reply.keys(), (bare ? QStringList{QStringLiteral("data")}
                                  : QStringList{QStringLiteral("data"), QStringLiteral("success")}));
    if (!bare) {
        EXPECT_EQ(reply.value(QLatin1String("success")), QJsonValue(true));
    }
    const QJsonObject data = reply.value(QLatin1String("data")).toObject();
    EXPECT_EQ(data.keys(), QStringList{entity});

    // Each record as stored, cut down to the selected fields that it has.
    const QStringList fields = selection(text);
    // Walks the case's ids first, then storage, so rows come in the case's id order and an id
    // stored twice would give two rows; a selected field that the record lacks is left out rather
    // than sent as null.
    QJsonArray expected;
    for (const QString &id : c.ids) {
        for (const QJsonValue &stored : fake.collection(entity)) {
            if (stored[QLatin1String("id")].toString() != id)
                continue;
            QJsonObject row;
            for (const QString &f : fields) {
                if (stored.toObject().contains(f))
                    row.insert(f, stored[f]);
            }
            expected.append(row);
        }
    }
    EXPECT_EQ(data.value(entity).toArray(), expected);

    // The logged request shows that the text reached the fake unchanged and went out as the query
    // parameter of the versioned route.
    const FakeBackend::LoggedRequest logged = fake.requests().last();
    EXPECT_EQ(logged.queryText, text);
    EXPECT_EQ(logged.target, "/api/v2" + QByteArray(c.route) + "?query=" + TestClient::encode(text));
}

INSTANTIATE_TEST_SUITE_P(fake_backend, ClientQueryTest, ::testing::ValuesIn(queryCases));

// status is the expected HTTP status; ids, read from the reply's single array, are checked only
// when the status is 200.
struct GrammarCase {
    const char *name;
    const char *route;
    const char *text;
    int status;
    QStringList ids; // when accepted
};

// Names the case in test names and messages.
void PrintTo(const GrammarCase &c, std::ostream *os)
{
    *os << c.name;
}

const GrammarCase grammarCases[] = {
    {"OneLine", "/crm/", R"({Clients(filter:{id:{eq:"62"}}){id}})", 200, {"62"}},
    {"TabsAndCarriageReturns",
     "/crm/",
     "{\tClients(\r\n filter : { id : { eq : \"62\" } } )\t{ id }\r\n}",
     200,
     {"62"}},
    {"EmptyFilter", "/crm/", "{ Clients( filter:{ } ) { id } }", 200, {"61", "62", "63"}},
    {"ControlEscapes", "/crm/", R"({ Clients( filter:{ company:{eq:"t\tn\nr\rz\0q\'"} } ) { id } })", 200, {"63"}},
    {"LimitZero", "/crm/", "{ Clients( limit: 0 ) { id } }", 200, {}},
    {"LimitAfterFiltering",
     "/sprint/",
     R"({ Sprint( limit: 1 filter:{ assigned_people:{in:["bob"]} } ) { id } })",
     200,
     {"2"}},
    {"EmptyList", "/sprint/", "{ Sprint( filter:{ assigned_people:{in:[]} } ) { id } }", 200, {}},
    {"TwoConditionsOneField",
     "/sprint/",
     R"({ Sprint( filter:{ start_date:{gte:"2026-03-03",leq:"2026-03-04"} } ) { id } })",
     200,
     {"2", "5", "7", "6"}},
    {"EqOnAbsentField", "/sprint/", R"({ Sprint( filter:{ tags:{eq:""} } ) { id } })", 200, {}},
    {"UnicodeEscape", "/sprint/", R"({ Sprint( filter:{ assigned_people:{eq:"a\"}\u{5C}"} } ) { id } })", 200, {"6"}},
    {"DateTimeAgainstDay",
     "/equipment-room-booking/",
     R"({ EquipmentRoomBooking( filter:{ start_date:{gte:"2026-03-06"} } ) { id } })",
     200,
     {"32", "34"}},
    {"FilterOnlyField",
     "/project-rate-card/",
     R"({ ProjectRateCard( filter:{ project_id:{eq:"44"} } ) { id } })",
     200,
     {"52"}},
    {"EntityOfAnotherRoute", "/sprint/", "{ User( limit: 30 ) { id } }", 400, {}},
    {"LowerCaseEntity", "/user/", "{ user( limit: 30 ) { id } }", 400, {}},
    {"UnknownField", "/user/", "{ User( limit: 30 ) { id nickname } }", 400, {}},
    {"UnknownFilterField", "/sprint/", R"({ Sprint( filter:{ owner:{eq:"ana"} } ) { id } })", 400, {}},
    {"SelectingFilterOnlyField",
     "/project-rate-card/",
     R"({ ProjectRateCard( filter:{ project_id:{eq:"41"} } ) { project_id } })",
     400,
     {}},
    {"UnknownOperator", "/crm/", R"({ Clients( filter:{ id:{like:"6"} } ) { id } })", 400, {}},
    {"InWithText", "/crm/", R"({ Clients( filter:{ id:{in:"62"} } ) { id } })", 400, {}},
    {"EqWithList", "/crm/", R"({ Clients( filter:{ id:{eq:["62"]} } ) { id } })", 400, {}},
    {"UnknownEscape", "/crm/", R"({ Clients( filter:{ id:{eq:"6\2"} } ) { id } })", 400, {}},
    {"UnterminatedText", "/crm/", R"({ Clients( filter:{ id:{eq:"62} } ) { id } })", 400, {}},
    {"SingleQuotes", "/crm/", "{ Clients( filter:{ id:{eq:'62'} } ) { id } }", 400, {}},
    {"EmptySelection", "/crm/", "{ Clients( limit: 3 ) { } }", 400, {}},
    {"NoArguments", "/crm/", "{ Clients { id } }", 400, {}},
    {"LimitNotANumber", "/crm/", "{ Clients( limit: many ) { id } }", 400, {}},
    {"FilterBeforeLimit", "/crm/", "{ Clients( filter:{ } limit: 3 ) { id } }", 400, {}},
    {"MissingFinalBrace", "/crm/", "{ Clients( limit: 3 ) { id }", 400, {}},
    {"TextAfterFinalBrace", "/crm/", "{ Clients( limit: 3 ) { id } } #", 400, {}},
    {"Empty", "/crm/", "", 400, {}},
};

class GrammarTest : public FakeBackendTest, public ::testing::WithParamInterface<GrammarCase> {};

TEST_P(GrammarTest, ParsesOrRefuses)
{
    const GrammarCase &c = GetParam();
    seedWorld(fake);
    // c.text is read as UTF-8.
    const HttpResult r = client.read(c.route, QString::fromUtf8(c.text), client.token());
    ASSERT_EQ(r.status, c.status) << r.body.toStdString();
    if (c.status != 200) {
        // Every refusal carries the same fixed message, and the fake must log a non-empty detail
        // for it.
        EXPECT_EQ(r.object().value(QLatin1String("message")).toString(), QStringLiteral("Requête invalide"));
        EXPECT_FALSE(fake.requests().last().detail.isEmpty());
        return;
    }
    QStringList ids;
    const QJsonObject data = r.object().value(QLatin1String("data")).toObject();
    // Takes the array under the first key of data, the only key in a single-entity reply, and
    // collects the ids in reply order.
    for (const QJsonValue &row : data.constBegin().value().toArray())
        ids.append(row[QLatin1String("id")].toString());
    EXPECT_EQ(ids, c.ids);
}

INSTANTIATE_TEST_SUITE_P(fake_backend, GrammarTest, ::testing::ValuesIn(grammarCases));

// Absent fields are left out, or sent as null when the collection's switch is on; a stored
// null and stored values of the wrong type go out as stored; unselected keys never do.
TEST_F(fake_backend, ProjectionAndEnvelopeSwitches)
{
    // Time stored as text, tags stored as null, and a secret key that no query selects.
    fake.seed(QStringLiteral("Sprint"), parse(R"([
        {"id":"1","title":"t","time":"1","start_date":"2026-03-02","end_date":"2026-03-02","assigned_people":"ana","last_update":"","tags":null,"secret":"x"}])"));
    fake.seed(QStringLiteral("Project"), parse(R"([{"id":"1","title":"p","is_rate_card_project":"0","actif":"1"}])"));
    // description is absent from the record and tags is null, so the two switch settings differ
    // only in the description.
    const QString sprintText = QStringLiteral("{ Sprint( limit: 1 ) { id time description tags } }");
    // Only Sprint's absent-as-null switch is toggled, so the absent progress stays out with either
    // setting.
    const QString projectText = QStringLiteral("{ Project( limit: 1 ) { id progress } }");
    const QString token = client.token();
    // Both switches flip together, so one pass covers each setting of each switch.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switches on" : "switches off");
        fake.setAbsentAsNull(QStringLiteral("Sprint"), on);
        fake.setSuccessKey(QStringLiteral("Project"), on);
        QJsonObject sprint{{QStringLiteral("id"), QStringLiteral("1")},
                           {QStringLiteral("time"), QStringLiteral("1")},
                           {QStringLiteral("tags"), QJsonValue::Null}};
        // Only the absent description depends on the switch; the stored null of tags goes out with
        // both settings.
        if (on)
            sprint.insert(QStringLiteral("description"), QJsonValue::Null);
        // The Sprint reply keeps success with either setting, since only Project's success key is
        // toggled.
        EXPECT_EQ(client.read("/sprint/", sprintText, token).object(),
                  (QJsonObject{{QStringLiteral("success"), true},
                               {QStringLiteral("data"), QJsonObject{{QStringLiteral("Sprint"), QJsonArray{sprint}}}}}));

        QJsonObject project{{QStringLiteral("data"),
                             QJsonObject{{QStringLiteral("Project"),
                                          QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}}}}}}};
        if (on)
            project.insert(QStringLiteral("success"), true);
        EXPECT_EQ(client.read("/project/", projectText, token).object(), project); // progress stays absent
    }
}

} // namespace
