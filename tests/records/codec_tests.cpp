// The strict JSON layer: what decodes, what is rejected and why, and what encodes.

#include "records.h"
#include "testsupport.h"

#include <QSet>

using namespace records;

namespace {

// Copies the text up to its terminating NUL, so each case below feeds the decoder raw bytes rather
// than a parsed QJsonDocument.
QByteArray bytes(const char *text)
{
    return QByteArray(text);
}

// Decodes as T and reports the error description, or "" on success.
template <class T>
QString decodeError(const QByteArray &b)
{
    // Only DecodingError is caught; any other exception leaves the test and is reported as a
    // failure, not read as a rejection. Success returns an empty QString, which callers test with
    // isEmpty or against QString().
    try {
        (void)json::decode<T>(b);
        return {};
    } catch (const DecodingError &e) {
        return e.description();
    }
}

// Each case pairs a label for SCOPED_TRACE with a deferred decode; std::function erases the reply
// type, so one table can mix decodes that need different template arguments.
struct RejectCase {
    const char *name;
    std::function<QString()> decode; // error text of the attempt
    // A substring the error must contain: a bare key path, or the reason with the quoted path when
    // the wording matters.
    const char *expectedPathAndReason;
};

} // namespace

// Every rejection names the key path and the kind of fault.
TEST(Codec, RejectsMalformedRepliesWithPath)
{
    // The cases cover missing keys, nulls, wrong JSON types, values outside a fixed set,
    // misspelled envelope keys, numbers with a fraction where an integer is wanted, and text that
    // is not JSON; paths read like data.User[0].api_id, with indexes counted from 0.
    const RejectCase cases[] = {
        {"user missing api_id",
         [] {
             // api_id is required on a user: leaving it out fails with the path down to the first
             // user.
             return decodeError<UserResult>(
                 bytes(R"({"success":true,"data":{"User":[{"id":"1","pseudo":"a","entity":"interne"}]}})"));
         },
         "data.User[0].api_id"},
        {"equipment null label",
         [] {
             // A required text given as null is reported as a null value, not as a type mismatch.
             return decodeError<EquipmentResult>(
                 bytes(R"({"success":true,"data":{"EquipmentRoom":[{"id":"1","label":null,"description":""}]}})"));
         },
         "value is null at \"data.EquipmentRoom[0].label\""},
        {"success as number",
         [] { return decodeError<SprintSearchResponse>(bytes(R"({"success":1,"data":{"Sprint":[]}})")); },
         "type mismatch at \"success\""},
        {"success as text", [] { return decodeError<UserResult>(bytes(R"({"success":"true","data":{"User":[]}})")); },
         "type mismatch at \"success\""},
        {"time as text",
         [] {
             // time must be a JSON number; the numeric text "1" is not converted.
             return decodeError<SprintSearchResponse>(bytes(
                 R"({"success":true,"data":{"Sprint":[{"id":"1","title":"t","time":"1","start_date":"2026-03-02","end_date":"2026-03-02","assigned_people":"a","last_update":""}]}})"));
         },
         "data.Sprint[0].time"},
        {"unknown absence type",
         [] {
             // type is checked against a fixed set of values, and a text outside that set is
             // reported as corrupted data at its path.
             return decodeError<AbsenceSearchResponse>(bytes(
                 R"({"success":true,"data":{"Absence":[{"id":"1","pseudo":"a","start_date":"2026-03-02","end_date":"2026-03-02","half_day":0,"hr_detail":"","type":"ecole_675734c3b9aa4","status":"accepted"}]}})"));
         },
         "data corrupted at \"data.Absence[0].type\""},
        {"status capitalised",
         [] {
             // Status values are matched case-sensitively, so the capitalised spelling fails.
             return decodeError<AbsenceSearchResponse>(bytes(
                 R"({"success":true,"data":{"Absence":[{"id":"1","pseudo":"a","start_date":"2026-03-02","end_date":"2026-03-02","half_day":0,"hr_detail":"","type":"rtt","status":"Waiting"}]}})"));
         },
         "data.Absence[0].status"},
        {"half_day as text",
         [] {
             // Dates stay plain texts at this layer, as the "x" values show; only half_day, which
             // must be a number, is at fault.
             return decodeError<AbsenceSearchResponse>(bytes(
                 R"({"success":true,"data":{"Absence":[{"id":"1","pseudo":"a","start_date":"x","end_date":"x","half_day":"1","hr_detail":"","type":"rtt","status":"accepted"}]}})"));
         },
         "data.Absence[0].half_day"},
        {"postit key spelled PostIt",
         [] { return decodeError<PostItSearchResponse>(bytes(R"({"success":true,"data":{"PostIt":[]}})")); },
         "key not found at \"data.Postit\""},
        {"postit status number",
         [] {
             // Post-it status must be a text ("0" decodes in the round-trip test below); the
             // number 1 fails.
             return decodeError<PostItSearchResponse>(bytes(
                 R"({"success":true,"data":{"Postit":[{"id":"1","type":"perso","libelle":"x","date":"2026-03-02","status":1}]}})"));
         },
         "data.Postit[0].status"},
        {"error reply without data",
         [] { return decodeError<SprintSearchResponse>(bytes(R"({"success":false,"message":"Token invalide"})")); },
         "key not found at \"data\""},
        {"project reply read as clients",
         [] { return decodeError<ClientsResult>(bytes(R"({"data":{"Project":[]}})")); },
         "key not found at \"data.Clients\""},
        {"project without is_rate_card_project",
         [] { return decodeError<ProjectResult>(bytes(R"({"data":{"Project":[{"id":"1","title":"t"}]}})")); },
         "data.Project[0].is_rate_card_project"},
        {"progress as text",
         [] {
             // progress may be absent, null or a number, but a numeric text fails.
             return decodeError<ProjectResult>(
                 bytes(R"({"data":{"Project":[{"id":"1","title":"t","is_rate_card_project":"0","progress":"40"}]}})"));
         },
         "data.Project[0].progress"},
        {"rate card with field name as key",
         [] {
             // Keys are matched as the back end spells them: unitType is ignored as an unknown
             // key, so unit_type is reported missing.
             return decodeError<ProjectRateCardResult>(bytes(
                 R"({"data":{"ProjectRateCard":[{"id":"1","rate_card_row_label":"l","category":"c","quantity":1,"unitType":"h","advancement":"0"}]}})"));
         },
         "data.ProjectRateCard[0].unit_type"},
        {"sprint creation message as number",
         [] { return decodeError<SprintCreation>(bytes(R"({"success":false,"message":5})")); },
         "type mismatch at \"message\": expected a text or an object"},
        {"postit creation message as list",
         [] { return decodeError<PostItCreation>(bytes(R"({"success":false,"message":["Refusé"]})")); }, "message"},
        {"postit creation message object of numbers",
         [] { return decodeError<PostItCreation>(bytes(R"({"success":true,"message":{"info":1}})")); }, "message.info"},
        {"delete without id", [] { return decodeError<DeleteResponse>(bytes(R"({"success":true})")); },
         "key not found at \"id\""},
        {"delete id as number", [] { return decodeError<DeleteResponse>(bytes(R"({"success":true,"id":12})")); },
         "type mismatch at \"id\""},
        {"delete id map of texts",
         [] { return decodeError<DeleteResponse>(bytes(R"({"success":true,"id":[{"id":"12"}]})")); }, "id[0].id"},
        {"booking id as number",
         [] {
             // Booking ids are texts in search replies, while ReservationCreation wants a number
             // id: the same key has a different type in each reply.
             return decodeError<ReservationSearchResponse>(bytes(
                 R"({"success":true,"data":{"EquipmentRoomBooking":[{"id":42,"equipment_room_id":"1","title":"t","start_date":"a","end_date":"b"}]}})"));
         },
         "data.EquipmentRoomBooking[0].id"},
        {"reservation creation id as text",
         [] { return decodeError<ReservationCreation>(bytes(R"({"success":true,"id":"77"})")); }, "id"},
        {"integer with fraction",
         [] { return decodeError<AuthResponse>(bytes(R"({"success":true,"expires_in":3600.5})")); }, "expires_in"},
        {"remote holiday without localName",
         [] {
             // localName is required for RemoteHoliday, although Holiday in the round-trip test
             // decodes without it.
             return decodeError<QList<RemoteHoliday>>(
                 bytes(R"([{"date":"2026-01-01","name":"NY","countryCode":"FR"}])"));
         },
         "[0].localName"},
        {"remote holiday with null localName",
         [] {
             // Null counts as missing for this required key too, with the same path in the
             // message.
             return decodeError<QList<RemoteHoliday>>(
                 bytes(R"([{"date":"2026-01-01","localName":null,"name":"NY","countryCode":"FR"}])"));
         },
         "[0].localName"},
        {"not JSON", [] { return decodeError<UserResult>(bytes("<html>")); }, "not valid JSON"},
        {"users as object", [] { return decodeError<UserResult>(bytes(R"({"success":true,"data":{"User":{}}})")); },
         "expected a list, found an object"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = c.decode();
        // ASSERT leaves the whole test, so the first case that decodes hides the cases after it;
        // the trace names that case.
        ASSERT_FALSE(error.isEmpty()) << "decoded although it should not";
        // A substring match lets each case pin only the part of the message it cares about.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expectedPathAndReason))) << error.toStdString();
    }
}

TEST(Codec, EnvelopesAcceptTheirPayloadKeysAndIgnoreSuccessValue)
{
    EXPECT_TRUE(json::decode<UserResult>(bytes(R"({"success":true,"data":{"User":[]}})")).data.User.isEmpty());
    // success=false still decodes: its value is kept, not checked, while its type is (see the
    // rejections above).
    const auto sprints = json::decode<SprintSearchResponse>(bytes(R"({"success":false,"data":{"Sprint":[]}})"));
    EXPECT_FALSE(sprints.success);
    EXPECT_TRUE(json::decode<PostItSearchResponse>(bytes(R"({"success":true,"data":{"Postit":[]}})")).success);
    // A client with only an id decodes, so company is optional and reads as nullopt when absent.
    EXPECT_TRUE(json::decode<ClientsResult>(bytes(R"({"success":true,"data":{"Clients":[{"id":"3"}]}})"))
                    .data.Clients.first()
                    .company == std::nullopt);
    EXPECT_EQ(json::decode<EquipmentResult>(
                  bytes(R"({"success":true,"data":{"EquipmentRoom":[{"id":"1","label":"Van","description":""}]}})"))
                  .data.EquipmentRoom.size(),
              1);
    EXPECT_TRUE(json::decode<ReservationSearchResponse>(bytes(R"({"success":true,"data":{"EquipmentRoomBooking":[]}})"))
                    .data.EquipmentRoomBooking.isEmpty());
    // Project envelopes have no success; one that carries it decodes the same way.
    EXPECT_TRUE(json::decode<ProjectResult>(bytes(R"({"data":{"Project":[]}})")).data.Project.isEmpty());
    EXPECT_TRUE(json::decode<ProjectResult>(bytes(R"({"success":true,"data":{"Project":[]}})")).data.Project.isEmpty());
    EXPECT_TRUE(json::decode<ProjectRateCardResult>(bytes(R"({"data":{"ProjectRateCard":[]}})"))
                    .data.ProjectRateCard.isEmpty());
    // A bare top-level array decodes straight into a list, with no envelope around it.
    EXPECT_TRUE(json::decode<QList<RemoteHoliday>>(bytes("[]")).isEmpty());
}

TEST(Codec, WriteRepliesAndTheirTwoMessageShapes)
{
    // A successful login reply: token, integer lifetime and message are all read as given, accents
    // included.
    const auto auth = json::decode<AuthResponse>(
        bytes(R"({"success":true,"token":"abc","expires_in":3600,"message":"Authentification réussie"})"));
    EXPECT_EQ(auth.token, QStringLiteral("abc"));
    EXPECT_EQ(auth.expires_in, 3600);
    EXPECT_EQ(auth.message, QStringLiteral("Authentification réussie"));

    const auto creation = json::decode<SprintCreation>(bytes(R"({"success":true,"id":512})"));
    EXPECT_EQ(creation.id, 512);
    // A reply without a message leaves the optional empty rather than holding an empty text.
    EXPECT_FALSE(creation.message.has_value());

    const auto update =
        json::decode<UserUpdate>(bytes(R"({"success":false,"message":{"error":"Utilisateur introuvable"}})"));
    EXPECT_FALSE(update.id.has_value());
    // An object message renders as its entries in the ["key": "value"] form, so callers get one
    // text for either shape.
    EXPECT_EQ(update.message->text(), QStringLiteral(R"(["error": "Utilisateur introuvable"])"));

    // The delete id is a list of objects whose values are numbers; the same shape with a text
    // value is rejected above.
    const auto del = json::decode<DeleteResponse>(bytes(R"({"success":true,"id":[{"id":12}]})"));
    ASSERT_EQ(del.id.size(), 1);
    EXPECT_EQ(del.id.first().value(QStringLiteral("id")), 12);
    EXPECT_TRUE(json::decode<DeleteResponse>(bytes(R"({"success":false,"id":[]})")).id.isEmpty());

    const auto resa = json::decode<ReservationCreation>(bytes(R"({"success":false,"message":"Erreur"})"));
    EXPECT_FALSE(resa.id.has_value());
    // refusalText gives the message text, or the fixed fallback when the reply carries no message
    // at all.
    EXPECT_EQ(records::refusalText(resa.message), QStringLiteral("Erreur"));
    EXPECT_EQ(records::refusalText(json::decode<ReservationCreation>(bytes(R"({"success":false})")).message),
              QStringLiteral("Réponse invalide"));
    EXPECT_EQ(json::decode<ReservationCreation>(bytes(R"({"success":true,"id":77})")).id, 77);

    // Large integers survive exactly.
    EXPECT_EQ(json::decode<SprintCreation>(bytes(R"({"success":true,"id":9007199254740993})")).id,
              qint64(9007199254740993LL));
}

// Whatever the write, the back end puts an object of texts in "message" when it takes the write
// and the reason as a text when it refuses it. Each write reply reads both, the direct way and
// through the document alike, and a refusal reads as the back end's own words.
template <class R>
void expectMessages(const QByteArray &reply, const QString &shown)
{
    // The reply goes into the trace because the helper serves several replies in one test.
    SCOPED_TRACE(reply.toStdString());
    // Two readers must agree: the direct one, which reports failure as an empty optional, and the
    // one that goes through QJsonDocument.
    const std::optional<R> direct = json::direct::read<R>(reply);
    // ASSERT here leaves only this helper, so the calling test goes on with its other replies.
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(records::refusalText(direct->message), shown);
    EXPECT_EQ(records::refusalText(json::decodeThroughDocument<R>(reply).message), shown);
    // Re-encoding both results and comparing the bytes checks every field, not only the message.
    EXPECT_EQ(json::encode(*direct), json::encode(json::decodeThroughDocument<R>(reply)));
}

TEST(Codec, EveryWriteReplyReadsARefusalTextAndAnAcceptedRecord)
{
    const QString refused = QStringLiteral("Refusé par le serveur");
    // The spaces after the colons show that the reader is not tied to compact JSON.
    expectMessages<SprintCreation>(R"({"success": false, "message": "Refusé par le serveur"})", refused);
    expectMessages<SprintCreation>(R"({"success":true,"id":5,"message":{"info":"Sprint créé"}})",
                                   QStringLiteral(R"(["info": "Sprint créé"])"));
    expectMessages<UserUpdate>(R"({"success":false,"message":"Refusé par le serveur"})", refused);
    expectMessages<DeleteResponse>(R"({"success":false,"id":[],"message":"Refusé par le serveur"})", refused);
    expectMessages<PostItCreation>(R"({"success":false,"message":"Refusé par le serveur"})", refused);
    expectMessages<PostItCreation>(R"({"success":true,"id":3,"message":{"info":"Post-it mis à jour"}})",
                                   QStringLiteral(R"(["info": "Post-it mis à jour"])"));
    // Either message shape is read whatever success says: a refusal may carry an object and an
    // acceptance a text.
    expectMessages<ReservationCreation>(R"({"success":false,"message":{"error":"Véhicule pris"}})",
                                        QStringLiteral(R"(["error": "Véhicule pris"])"));
    expectMessages<ReservationCreation>(R"({"success":true,"id":77,"message":"Réservation créée"})",
                                        QStringLiteral("Réservation créée"));
}

// Round trips: optional fields absent on the way in stay absent on the way out, nulls read as
// absent, unknown keys are dropped.
TEST(Codec, RoundTripLeavesAbsentOptionalsOut)
{
    struct Case {
        const char *name;
        QByteArray input;
        QStringList expectedKeys;
        std::function<QByteArray(const QByteArray &)> roundTrip;
    };
    // The tag argument only carries its type: rt(Sprint{}) yields a function that decodes as
    // Sprint and encodes the result back.
    const auto rt = [](auto tag) {
        using T = decltype(tag);
        return [](const QByteArray &b) { return json::encode(json::decode<T>(b)); };
    };
    // In the first case the null start_hour and the unknown extra key both vanish; in the second
    // the client-side keys isAbsence, _users and _columnIndex survive, and the empty end_hour is
    // kept because present-but-empty differs from absent.
    const Case cases[] = {
        {"sprint with required keys only",
         R"({"id":"1","title":"t","time":1,"start_date":"2026-03-02","end_date":"2026-03-02","assigned_people":"a","last_update":"","start_hour":null,"extra":5})",
         {"id", "title", "time", "start_date", "end_date", "assigned_people", "last_update"},
         rt(Sprint{})},
        {"sprint with client fields",
         R"({"id":"1","title":"t","time":0.5,"start_date":"d","end_date":"d","assigned_people":"a","last_update":"","end_hour":"","isAbsence":"accepted","_columnIndex":2,"_users":["a","b"]})",
         {"id", "title", "time", "start_date", "end_date", "end_hour", "assigned_people", "last_update", "isAbsence",
          "_users", "_columnIndex"},
         rt(Sprint{})},
        {"project minimal",
         R"({"id":"1","title":"t","is_rate_card_project":"0","progress":null})",
         {"id", "title", "is_rate_card_project"},
         rt(Project{})},
        {"holiday without localName",
         R"({"date":"2026-01-01","name":"NY","countryCode":"FR","fixed":true})",
         {"date", "name", "countryCode"},
         rt(Holiday{})},
        {"postit minimal",
         R"({"id":"1","type":"perso","libelle":"x","date":"2026-03-02","status":"0","assigned_to":null})",
         {"id", "type", "libelle", "date", "status"},
         rt(PostIt{})},
        {"booking",
         R"({"id":"1","equipment_room_id":"2","title":"t","start_date":"a","end_date":"b","sprint_id":null})",
         {"id", "equipment_room_id", "title", "start_date", "end_date"},
         rt(Reservation{})},
        {"rate card",
         R"({"id":"1","rate_card_row_label":"l","category":"c","quantity":2,"unit_type":"h","advancement":"10"})",
         {"id", "rate_card_row_label", "category", "quantity", "unit_type", "advancement"},
         rt(ProjectRateCard{})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray out = c.roundTrip(c.input);
        // Both key lists are sorted, so the comparison does not depend on the order in which the
        // encoder writes keys.
        QStringList keys = QJsonDocument::fromJson(out).object().keys();
        QStringList expected = c.expectedKeys;
        keys.sort();
        expected.sort();
        EXPECT_EQ(keys, expected) << out.toStdString();
        // No null may appear anywhere in the output, so an absent optional must be left out rather
        // than written as null.
        EXPECT_FALSE(out.contains("null"));
    }
}

TEST(Codec, DecodedValuesKeepTheirTypes)
{
    const auto s = json::decode<Sprint>(bytes(
        R"({"id":"1","title":"t","time":1,"start_date":"d","end_date":"d","assigned_people":"a","last_update":"","end_hour":""})"));
    // The integer 1 reads as the float 1.0; an empty end_hour text is a present value, while the
    // absent start_hour stays empty.
    EXPECT_FLOAT_EQ(s.time, 1.0f);
    ASSERT_TRUE(s.end_hour.has_value());
    EXPECT_TRUE(s.end_hour->isEmpty());
    EXPECT_FALSE(s.start_hour.has_value());
    // An integer progress reads as the double 40.0.
    EXPECT_EQ(
        json::decode<Project>(bytes(R"({"id":"1","title":"t","is_rate_card_project":"0","progress":40})")).progress,
        40.0);
}

TEST(Codec, OneBadElementFailsTheWholeList)
{
    // A hundred valid sprints with one broken in the middle: the whole reply fails, and the error
    // carries index 57, so the fault can be traced to its element.
    QJsonArray list;
    for (int i = 0; i < 100; ++i) {
        list.append(QJsonObject{{"id", QString::number(i)},
                                {"title", "t"},
                                {"time", 1},
                                {"start_date", "d"},
                                {"end_date", "d"},
                                {"assigned_people", "a"},
                                {"last_update", ""}});
    }
    // QJsonArray hands out a copy, so the element is edited and then written back.
    QJsonObject bad = list.at(57).toObject();
    bad.remove("last_update");
    list[57] = bad;
    const QJsonObject reply{{"success", true}, {"data", QJsonObject{{"Sprint", list}}}};
    const QString error = decodeError<SprintSearchResponse>(QJsonDocument(reply).toJson());
    EXPECT_TRUE(error.contains(QStringLiteral("data.Sprint[57].last_update"))) << error.toStdString();
}

// `time` is a 32-bit float: a number beyond its range is refused, naming the key, rather
// than converted (which would be undefined).
TEST(Codec, SprintTimeOutsideTheFloatRangeIsRefusedNamingTheKey)
{
    struct Case {
        const char *number;
        bool accepted;
    };
    // A float's largest finite value is about 3.4028e38, so ±3.4e38 fit, while ±1e39 and ±1e300 do
    // not, although a double holds them.
    const Case cases[] = {{"1e39", false},  {"-1e39", false},  {"1e300", false}, {"-1e300", false},
                          {"3.4e38", true}, {"-3.4e38", true}, {"0.5", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        const QByteArray reply = QByteArray(R"({"success":true,"data":{"Sprint":[{"id":"1","title":"t","time":)") +
                                 c.number +
                                 R"(,"start_date":"d","end_date":"d","assigned_people":"a","last_update":""}]}})";
        const QString error = decodeError<SprintSearchResponse>(reply);
        if (c.accepted) {
            EXPECT_EQ(error, QString());
            const float time = json::decode<SprintSearchResponse>(reply).data.Sprint.first().time;
            // An accepted value must equal the double rounded to float, so no other scaling or
            // clamping takes place.
            EXPECT_FLOAT_EQ(time, float(QByteArray(c.number).toDouble()));
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("data.Sprint[0].time"))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("32-bit float"))) << error.toStdString();
        }
    }
}
