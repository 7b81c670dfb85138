// Writes: each action of each route, its reply and its effect on the stored records, and
// the bodies the back end refuses (with nothing changed).

#include "testclient.h"
#include "testsupport.h"

#include <QJsonDocument>

namespace {

// Ids and other values are stored as strings. The expected "after" arrays of writeCases are
// written against these exact records, so a change here must be carried over to them.
const char *userSeed = R"([{"id":"1","pseudo":"ana","entity":"interne","api_id":"FF0000"}])";
// The record holds keys that the sprint update drops (description, project_id) and one it keeps
// (tags). SprintUpdate checks both: the first two are gone afterwards and tags is still there.
const char *sprintSeed = R"([{"id":"7","title":"Old","description":"gone after update","project_id":"41","time":1,
    "start_date":"2026-03-02","start_hour":"09:00","end_date":"2026-03-02","end_hour":"17:00","assigned_people":"ana",
    "last_update":"2026-01-01 00:00:00","tags":"keep","proposal_id":"71"}])";
// Post-it 40 starts with status "0"; PostitUpdate expects "1" after sending etat "1".
const char *postitSeed =
    R"([{"id":"40","type":"perso","libelle":"x","date":"2026-03-02","status":"0","assigned_to":"ana"}])";
// Booking 12 is tied to sprint 7 through sprint_id. BookingUpdate expects sprint_id kept and
// assign_to gone.
const char *bookingSeed = R"([{"id":"12","equipment_room_id":"1","sprint_id":"7","title":"Van",
    "start_date":"2026-03-02 09:00:00","end_date":"2026-03-02 12:00:00","assign_to":"1"}])";

// A text that is not a JSON array gives an empty array, so a broken seed quietly seeds an empty
// collection.
QJsonArray parse(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// A seed with `records` appended.
QByteArray seedPlus(const char *seed, const char *records)
{
    // Example: the sprint seed plus a one-record array gives sprint 7 followed by the new record,
    // which is how a create should leave the collection.
    QJsonArray out = parse(seed);
    for (const QJsonValue &v : parse(records))
        out.append(v);
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// One row of the table-driven write test: the request to send, the reply expected key for key, and
// the one collection whose records must equal `after`. Every other collection must stay as seeded.
struct WriteCase {
    const char *name;
    const char *method;
    const char *route;
    QByteArray request; // the body sent
    int status;
    const char *reply;         // exact reply; nullptr: the 400 of a refused body
    const char *collection;    // the one collection that changes, if any
    QByteArray after;          // its records afterwards
    const char *why = nullptr; // part of the logged reason of a refusal
};

// Names the case in test names and messages.
void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

// The shared create body. Cases derive variants by appending keys or by replace() on its text;
// e.g. replacing "0," with "\"0\"," turns num_days into a string.
const char *createData =
    R"("sprint_name":"Fresh","start_date":"2026-03-05","end_date":"2026-03-05","num_days":0,"assigned_people":"ana")";
// The update body for booking 12 gives the day and the hours apart. The stored dates join them:
// "2026-03-03" and "10:00" become "2026-03-03 10:00:00".
const char *bookingUpdateData =
    R"("id":"12","equipment_room_id":"2","title":"Moved","start_date":"2026-03-03","end_date":"2026-03-03","start_hour":"10:00","end_hour":"11:30")";

// Builds {"action":A,"data":{D}} by text, so `data` is the inside of the data object without its
// braces. body("delete", "\"id\":7") gives {"action":"delete","data":{"id":7}}.
QByteArray body(const char *action, const QByteArray &data)
{
    return R"({"action":")" + QByteArray(action) + R"(","data":{)" + data + "}}";
}

// The rows up to BookingDeleteUnknown answer with status 200, with success true or false. Rows for
// unknown ids name no collection, so nothing may change. Every row after them is a 400 that must
// also leave all collections as they were.
const WriteCase writeCases[] = {
    {"UserColour", "POST", "/user/", R"({"action":"update","data":{"id":"1","api_id":"00FF00"}})", 200,
     R"({"success":true,"id":1,"message":{"info":"Utilisateur mis à jour"}})", "User",
     R"([{"id":"1","pseudo":"ana","entity":"interne","api_id":"00FF00"}])"},
    {"UserUnknown",
     "POST",
     "/user/",
     R"({"action":"update","data":{"id":"9","api_id":"00FF00"}})",
     200,
     R"({"success":false,"message":{"error":"Utilisateur introuvable"}})",
     nullptr,
     {}},
    {"SprintUpdate", "PUT", "/sprint/",
     R"({"action":"update","data":{"id":"7","sprint_name":"New","start_date":"2026-03-03","end_date":"2026-03-04",
        "num_days":0.5,"assigned_people":"bob","start_hour":"13:00","end_hour":"","proposal_id":"72"}})",
     200, R"({"success":true,"id":7,"message":{"info":"Sprint mis à jour"}})", "Sprint",
     R"([{"id":"7","title":"New","time":0.5,"start_date":"2026-03-03","start_hour":"13:00","end_date":"2026-03-04",
         "end_hour":"","assigned_people":"bob","last_update":"2026-03-03 10:20:30","tags":"keep","proposal_id":"72"}])"},
    {"SprintUpdateUnknown",
     "PUT",
     "/sprint/",
     body("update", R"("id":"8",)" + QByteArray(createData)),
     200,
     R"({"success":false,"message":{"error":"Sprint introuvable"}})",
     nullptr,
     {}},
    {"SprintCreate", "POST", "/sprint/", body("create", createData), 200,
     R"({"success":true,"id":8,"message":{"info":"Sprint créé"}})", "Sprint",
     seedPlus(sprintSeed, R"([{"id":"8","title":"Fresh","time":0,"start_date":"2026-03-05","end_date":"2026-03-05",
         "assigned_people":"ana","last_update":"2026-03-03 10:20:30"}])")},
    {"SprintCreateFull", "POST", "/sprint/",
     body("create", QByteArray(createData) + R"(,"project_id":"41","start_hour":"09:00","end_hour":"17:00",
          "project_rate_card_id":"51","description":"d")"),
     200, R"({"success":true,"id":8,"message":{"info":"Sprint créé"}})", "Sprint",
     seedPlus(sprintSeed, R"([{"id":"8","title":"Fresh","time":0,"start_date":"2026-03-05","end_date":"2026-03-05",
         "assigned_people":"ana","last_update":"2026-03-03 10:20:30","project_id":"41","start_hour":"09:00",
         "end_hour":"17:00","project_rate_card_id":"51","description":"d"}])")},
    {"SprintDelete", "DELETE", "/sprint/", R"({"action":"delete","data":{"id":7}})", 200,
     R"({"success":true,"id":[{"id":7}],"message":{"info":"Sprint supprimé"}})", "Sprint", "[]"},
    {"SprintDeleteUnknown",
     "DELETE",
     "/sprint/",
     R"({"action":"delete","data":{"id":99}})",
     200,
     R"({"success":false,"id":[],"message":{"error":"Sprint introuvable"}})",
     nullptr,
     {}},
    {"PostitUpdate", "PUT", "/postit/", R"({"action":"update","data":{"id":"40","etat":"1"}})", 200,
     R"({"success":true,"id":40,"message":"Post-it mis à jour"})", "Postit",
     R"([{"id":"40","type":"perso","libelle":"x","date":"2026-03-02","status":"1","assigned_to":"ana"}])"},
    {"PostitUnknown",
     "PUT",
     "/postit/",
     R"({"action":"update","data":{"id":"41","etat":"1"}})",
     200,
     R"({"success":false,"message":"Post-it introuvable"})",
     nullptr,
     {}},
    {"BookingCreate", "POST", "/equipment-room-booking/",
     R"({"action":"create","data":{"equipment_room_id":3,"title":"Kangoo","start_date":"2026-03-04",
        "end_date":"2026-03-05","start_hour":"08:30","end_hour":"18:00","assign_to":"2"}})",
     200, R"({"success":true,"id":13,"message":"Réservation créée"})", "EquipmentRoomBooking",
     seedPlus(bookingSeed, R"([{"id":"13","equipment_room_id":"3","title":"Kangoo","start_date":"2026-03-04 08:30:00",
         "end_date":"2026-03-05 18:00:00","assign_to":"2"}])")},
    {"BookingCreateWithoutHours", "POST", "/equipment-room-booking/",
     R"({"action":"create","data":{"equipment_room_id":3,"title":"Jour","start_date":"2026-03-04","end_date":"2026-03-04"}})",
     200, R"({"success":true,"id":13,"message":"Réservation créée"})", "EquipmentRoomBooking",
     seedPlus(bookingSeed, R"([{"id":"13","equipment_room_id":"3","title":"Jour","start_date":"2026-03-04 00:00:00",
         "end_date":"2026-03-04 00:00:00"}])")},
    {"BookingUpdate", "PUT", "/equipment-room-booking/", body("update", bookingUpdateData), 200,
     R"({"success":true,"id":12,"message":"Réservation mise à jour"})", "EquipmentRoomBooking",
     R"([{"id":"12","equipment_room_id":"2","sprint_id":"7","title":"Moved","start_date":"2026-03-03 10:00:00",
         "end_date":"2026-03-03 11:30:00"}])"},
    {"BookingUpdateUnknown",
     "PUT",
     "/equipment-room-booking/",
     body("update", QByteArray(bookingUpdateData).replace(R"("id":"12")", R"("id":"13")")),
     200,
     R"({"success":false,"message":"Réservation introuvable"})",
     nullptr,
     {}},
    {"BookingDelete", "POST", "/equipment-room-booking/", R"({"action":"delete","data":{"id":12}})", 200,
     R"({"success":true,"id":[{"id":12}],"message":{"info":"Réservation supprimée"}})", "EquipmentRoomBooking", "[]"},
    {"BookingDeleteUnknown",
     "POST",
     "/equipment-room-booking/",
     R"({"action":"delete","data":{"id":13}})",
     200,
     R"({"success":false,"id":[],"message":{"error":"Réservation introuvable"}})",
     nullptr,
     {}},

    // Refused: method and action that do not go together.
    {"SprintDeleteByPost", "POST", "/sprint/", R"({"action":"delete","data":{"id":7}})", 400, nullptr, nullptr, {}},
    {"SprintCreateByPut", "PUT", "/sprint/", body("create", createData), 400, nullptr, nullptr, {}},
    {"SprintUpdateByPost",
     "POST",
     "/sprint/",
     body("update", R"("id":"7",)" + QByteArray(createData)),
     400,
     nullptr,
     nullptr,
     {}},
    {"BookingDeleteByDelete",
     "DELETE",
     "/equipment-room-booking/",
     R"({"action":"delete","data":{"id":12}})",
     400,
     nullptr,
     nullptr,
     {}},
    {"PostitUpdateByPost",
     "POST",
     "/postit/",
     R"({"action":"update","data":{"id":"40","etat":"1"}})",
     400,
     nullptr,
     nullptr,
     {}},
    // Refused: keys the write does not take, nulls, missing keys, wrong types or forms.
    {"SprintCreateWithId",
     "POST",
     "/sprint/",
     body("create", QByteArray(createData) + R"(,"id":"9")"),
     400,
     nullptr,
     nullptr,
     {}},
    {"SprintCreateWithProposal",
     "POST",
     "/sprint/",
     body("create", QByteArray(createData) + R"(,"proposal_id":"71")"),
     400,
     nullptr,
     nullptr,
     {}},
    {"SprintUpdateWithTime",
     "PUT",
     "/sprint/",
     body("update", R"("id":"7","time":1,)" + QByteArray(createData)),
     400,
     nullptr,
     nullptr,
     {}},
    {"SprintUpdateWithUsers",
     "PUT",
     "/sprint/",
     body("update", R"("id":"7","_users":["ana"],)" + QByteArray(createData)),
     400,
     nullptr,
     nullptr,
     {}},
    {"SprintUpdateWithNull",
     "PUT",
     "/sprint/",
     body("update", R"("id":"7","description":null,)" + QByteArray(createData)),
     400,
     nullptr,
     nullptr,
     {},
     "null at data.description"},
    {"SprintCreateWithoutNumDays",
     "POST",
     "/sprint/",
     body("create", QByteArray(createData).replace(R"("num_days":0,)", "")),
     400,
     nullptr,
     nullptr,
     {}},
    {"SprintNumDaysAsText",
     "POST",
     "/sprint/",
     body("create", QByteArray(createData).replace("0,", R"("0",)")),
     400,
     nullptr,
     nullptr,
     {}},
    {"SprintBadDay",
     "POST",
     "/sprint/",
     body("create", QByteArray(createData).replace("2026-03-05", "2026-3-5")),
     400,
     nullptr,
     nullptr,
     {}},
    {"SprintDeleteIdAsText",
     "DELETE",
     "/sprint/",
     R"({"action":"delete","data":{"id":"7"}})",
     400,
     nullptr,
     nullptr,
     {}},
    {"BookingCreateRoomAsText",
     "POST",
     "/equipment-room-booking/",
     R"({"action":"create","data":{"equipment_room_id":"3","title":"K","start_date":"2026-03-04","end_date":"2026-03-04"}})",
     400,
     nullptr,
     nullptr,
     {}},
    {"BookingCreateRoomFractional",
     "POST",
     "/equipment-room-booking/",
     R"({"action":"create","data":{"equipment_room_id":3.5,"title":"K","start_date":"2026-03-04","end_date":"2026-03-04"}})",
     400,
     nullptr,
     nullptr,
     {}},
    {"BookingCreateDateTimeForDay",
     "POST",
     "/equipment-room-booking/",
     R"({"action":"create","data":{"equipment_room_id":3,"title":"K","start_date":"2026-03-04 08:30","end_date":"2026-03-04"}})",
     400,
     nullptr,
     nullptr,
     {}},
    {"BookingUpdateRoomAsNumber",
     "PUT",
     "/equipment-room-booking/",
     body("update", QByteArray(bookingUpdateData).replace(R"("equipment_room_id":"2")", R"("equipment_room_id":2)")),
     400,
     nullptr,
     nullptr,
     {}},
    {"BookingUpdateWithSprintId",
     "PUT",
     "/equipment-room-booking/",
     body("update", QByteArray(bookingUpdateData) + R"(,"sprint_id":"7")"),
     400,
     nullptr,
     nullptr,
     {}},
    {"BookingUpdateWithoutHour",
     "PUT",
     "/equipment-room-booking/",
     body("update", QByteArray(bookingUpdateData).replace(R"(,"end_hour":"11:30")", "")),
     400,
     nullptr,
     nullptr,
     {}},
    {"UserUpdateExtraKey",
     "POST",
     "/user/",
     R"({"action":"update","data":{"id":"1","api_id":"00FF00","pseudo":"x"}})",
     400,
     nullptr,
     nullptr,
     {}},
    {"PostitEtatAsNumber",
     "PUT",
     "/postit/",
     R"({"action":"update","data":{"id":"40","etat":1}})",
     400,
     nullptr,
     nullptr,
     {}},
    {"ExtraTopLevelKey",
     "DELETE",
     "/sprint/",
     R"({"action":"delete","data":{"id":7},"id":7})",
     400,
     nullptr,
     nullptr,
     {}},
    {"DataIsList", "DELETE", "/sprint/", R"({"action":"delete","data":[7]})", 400, nullptr, nullptr, {}},
    {"NotJson", "DELETE", "/sprint/", "action=delete&id=7", 400, nullptr, nullptr, {}},
};

// The fixture is built anew for each row, so every case starts on a fresh fake.
class WriteTest : public FakeBackendTest, public ::testing::WithParamInterface<WriteCase> {};

// For one row: seeds the fake, sends the write with a fresh token, then checks the status, the
// reply body, the logged reason of a refusal and every collection.
TEST_P(WriteTest, AppliesOrRefuses)
{
    const WriteCase &c = GetParam();
    // New ids follow from these seeds: sprint 7 makes the next sprint 8, and booking 12 makes the
    // next booking 13.
    fake.seed(QStringLiteral("User"), parse(userSeed));
    fake.seed(QStringLiteral("Sprint"), parse(sprintSeed));
    fake.seed(QStringLiteral("Postit"), parse(postitSeed));
    fake.seed(QStringLiteral("EquipmentRoomBooking"), parse(bookingSeed));
    // Creates and updates stamp last_update from this clock, which is why the expected records
    // carry "2026-03-03 10:20:30".
    fake.setServerNow(QDateTime(QDate(2026, 3, 3), QTime(10, 20, 30), Qt::UTC));
    // Snapshot of every collection, taken after seeding and before the request, to prove
    // afterwards that the others did not move.
    QHash<QString, QJsonArray> before;
    for (const QString &name : FakeBackend::collectionNames())
        before.insert(name, fake.collection(name));

    // client.token() logs in before the write is sent, so the write is the last request in the log
    // when it is read below.
    const HttpResult r =
        client.send(c.method, "/api/v2" + QByteArray(c.route), TestClient::json(client.token()), c.request);

    // An unfinished reply has no status or body to check, hence an ASSERT rather than an EXPECT.
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, c.status);
    // Without a reply text, the expected body is the generic refusal with success false and
    // "Requête invalide".
    const QJsonObject expected = c.reply ? QJsonDocument::fromJson(c.reply).object()
                                         : QJsonObject{{QStringLiteral("success"), false},
                                                       {QStringLiteral("message"), QStringLiteral("Requête invalide")}};
    // Catches a reply text in the table that fails to parse, which would otherwise be compared as
    // an empty object.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(r.object(), expected);
    if (!c.reply) {
        // The reason of a refusal is only in the fake's request log, not in the reply, so this is
        // where refusals are told apart.
        const QString why = fake.requests().last().detail;
        EXPECT_FALSE(why.isEmpty());
        // With no `why`, an empty text is searched, which QString::contains always finds, so only
        // the non-empty check above applies.
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.why ? c.why : ""))) << why.toStdString();
    }
    // Exactly one collection may differ from its snapshot. For rows that name no collection, which
    // includes unknown ids and every refusal, all must be as before.
    for (const QString &name : FakeBackend::collectionNames()) {
        SCOPED_TRACE(name.toStdString());
        // A null `collection` never matches, so `after` is only read for rows that name one.
        const bool changed = c.collection && name == QLatin1String(c.collection);
        EXPECT_EQ(fake.collection(name), changed ? QJsonDocument::fromJson(c.after).array() : before.value(name));
    }
}

// The fake_backend prefix keeps these test names together with the plain tests under ctest.
INSTANTIATE_TEST_SUITE_P(fake_backend, WriteTest, ::testing::ValuesIn(writeCases));

// New ids rise within each collection and are not reused after a deletion.
TEST_F(fake_backend, NewIdsRisePerCollection)
{
    // Sprints are seeded with id 7 and bookings are not seeded, so new sprints start at 8 and new
    // bookings at 1.
    fake.seed(QStringLiteral("Sprint"), parse(sprintSeed));
    const QString token = client.token();
    const QByteArray create = body("create", createData);
    const QByteArray booking =
        R"({"action":"create","data":{"equipment_room_id":1,"title":"K","start_date":"2026-03-04","end_date":"2026-03-04"}})";
    QList<qint64> sprintIds, bookingIds;
    // Interleaving the two collections shows one counter per collection: sprints 8 and 9, bookings
    // 1 and 2.
    for (int i = 0; i < 2; ++i) {
        sprintIds.append(
            client.send("POST", "/api/v2/sprint/", TestClient::json(token), create).object()["id"].toInteger());
        bookingIds.append(client.send("POST", "/api/v2/equipment-room-booking/", TestClient::json(token), booking)
                              .object()["id"]
                              .toInteger());
    }
    // Deletes sprint 9, the highest id. If the next id were the largest stored id plus one, the
    // next create would get 9 again; the expected 10 shows that the id is not reused.
    client.send("DELETE", "/api/v2/sprint/", TestClient::json(token), R"({"action":"delete","data":{"id":9}})");
    sprintIds.append(
        client.send("POST", "/api/v2/sprint/", TestClient::json(token), create).object()["id"].toInteger());
    EXPECT_EQ(sprintIds, (QList<qint64>{8, 9, 10}));
    EXPECT_EQ(bookingIds, (QList<qint64>{1, 2}));
    // The new record comes last, and its id is stored as the text "10", while the reply carried
    // the number.
    EXPECT_EQ(fake.collection(QStringLiteral("Sprint")).last()[QLatin1String("id")], QJsonValue(QStringLiteral("10")));
}

} // namespace
