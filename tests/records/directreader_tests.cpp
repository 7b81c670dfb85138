// The direct reader of replies against the document's decoding, which is the reference:
// every text gives the same records (compared by their encoded bytes, texts exactly) or the
// same error (kind, key path and reason), whichever way it goes. The reader must take the
// usual replies itself, and leave the unusual forms to the document.

#include "records.h"
#include "testsupport.h"

#include <random>

using namespace records;

namespace {

// "ok <encoded bytes>" or "error <kind> <description>".
template <class T>
QString outcome(const std::function<T()> &decode)
{
    try {
        return QStringLiteral("ok ") + QString::fromUtf8(json::encode(decode()));
    } catch (const DecodingError &e) {
        return QStringLiteral("error %1 %2").arg(int(e.kind())).arg(e.description());
    }
}

template <class T>
void expectSameOutcome(const QByteArray &text)
{
    const QString direct = outcome<T>([&] { return json::decode<T>(text); });
    const QString reference = outcome<T>([&] { return json::decodeThroughDocument<T>(text); });
    EXPECT_EQ(direct, reference) << "text: " << text.toStdString();
}

template <class T>
bool readsDirectly(const QByteArray &text)
{
    return json::direct::read<T>(text).has_value();
}

const char *const sprintReply = R"({"success":true,"data":{"Sprint":[
  {"id":"1","title":"Maquette \"accueil\"\n\tv2 \u00e9t\u00E9 \/ fin","description":"Réunion https://meet.example.com/1 — ok 🎉",
   "project_id":null,"time":0.25,"start_date":"2026-03-04","start_hour":"09:00","end_date":"2026-03-04",
   "end_hour":"","assigned_people":"lea","last_update":"2026-02-27 10:12:00","tags":"design",
   "isAbsence":"waiting","_users":["lea","hugo"],"_isAllDay":false,"_columnIndex":2,"_totalColumns":3.0,
   "unknown":{"a":[1,2.5e3,-0.0,true,null,"x\u0041"],"b":{}}},
  {"id":"2","title":"","time":-0,"start_date":"2026-03-05","end_date":"2026-03-05","assigned_people":"ines",
   "last_update":"2026-02-27 10:12:00","proposal_id":"7"}
]}})";

} // namespace

// The usual forms are read directly, and give what the document gives.
TEST(DirectReader, ReadsUsualRepliesLikeTheDocument)
{
    const QByteArray texts[] = {
        sprintReply,
        R"({"success":true,"data":{"Sprint":[]}})",
        R"(  {"data" : {"Sprint" : [ ]} , "success" : false}  )",
        R"({"success":true,"data":{"Absence":[{"id":"1","pseudo":"lea","start_date":"2026-03-04","end_date":"2026-03-04","half_day":2,"hr_detail":"détail","type":"conges_payes","status":"accepted"}]}})",
        R"({"success":true,"id":[{"12":12,"13":1.3e1}],"message":{"ok":"supprimé","":"vide"}})",
        R"({"success":true,"data":{"User":[{"id":"1","pseudo":"a","entity":"interne","api_id":"3498DB"}]}})",
    };
    for (const QByteArray &text : texts) {
        expectSameOutcome<SprintSearchResponse>(text);
        expectSameOutcome<AbsenceSearchResponse>(text);
        expectSameOutcome<DeleteResponse>(text);
        expectSameOutcome<UserResult>(text);
    }
    EXPECT_TRUE(readsDirectly<SprintSearchResponse>(texts[0]));
    EXPECT_TRUE(readsDirectly<SprintSearchResponse>(texts[1]));
    EXPECT_TRUE(readsDirectly<SprintSearchResponse>(texts[2]));
    EXPECT_TRUE(readsDirectly<AbsenceSearchResponse>(texts[3]));
    EXPECT_TRUE(readsDirectly<DeleteResponse>(texts[4]));
    EXPECT_TRUE(readsDirectly<UserResult>(texts[5]));
}

// Unusual or refused forms are left to the document, which decides (and names the fault).
TEST(DirectReader, LeavesUnusualFormsToTheDocument)
{
    const auto sprint = [](const char *fields) {
        return QByteArray(R"({"success":true,"data":{"Sprint":[{"id":"1","title":"t","time":1,"start_date":"d",)"
                          R"("end_date":"d","assigned_people":"p","last_update":"u")") +
               fields + "}]}}";
    };
    const QByteArray texts[] = {
        sprint(R"(,"title":"again")"),                    // a repeated key
        sprint(R"(,"tags":"\ud83c\udf89")"),              // a surrogate pair in escapes
        sprint(R"(,"tags":"\ud83c")"),                    // half of one
        sprint(R"(,"tags":"\u0000")"),                    // NUL
        sprint(R"(,"tags":"\x")"),                        // an unknown escape
        sprint(R"(,"tags":"a	b")"),                    // a raw tab
        sprint(",\"tags\":\"\xC3\x28\""),                 // malformed UTF-8
        sprint(",\"tags\":\"\xE0\x80\xAF\""),             // overlong UTF-8
        sprint(",\"tags\":\"\xED\xA0\x80\""),             // an encoded surrogate
        sprint(",\"tags\":\"\xEF\xBF\xBF\""),             // a noncharacter
        sprint(R"(,"_columnIndex":9223372036854775808)"), // beyond 64 bits
        sprint(R"(,"_columnIndex":1.5)"),                 // not integral
        sprint(R"(,"_columnIndex":1e400)"),               // beyond a double
        sprint(R"(,"_columnIndex":1e-400)"),              // below a double
        sprint(R"(,"_columnIndex":01)"),                  // a leading zero
        sprint(R"(,"_columnIndex":1.)"),                  // no fraction digits
        sprint(R"(,"_columnIndex":+1)"),                  // a plus sign
        sprint(R"(,"_columnIndex":.5)"),                  // no integer digits
        sprint(R"(,"time":1e39)"),                        // beyond a float
        sprint(R"(,"time":"1")"),                         // a text for a number
        sprint(R"(,"title":null)"),                       // null for a required field
        sprint(R"(,"isAbsence":"maybe")"),                // not a known value
        sprint(R"(,"_users":["a",null])"),                // null in a list
        sprint(R"(,"_users":["a",])"),                    // a trailing comma
        sprint(R"(,"\u0074ags":"x")"),                    // an escaped key
        sprint(R"(,"x":tru)"),                            // a cut literal
        sprint(R"(,"x":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])"), // deep
        QByteArray(R"({"success":true,"data":{"Sprint":[]}} x)"),              // text after the value
        QByteArray(R"({"success":true,"data":{"Sprint":[]})"),                 // cut short
        QByteArray("\xEF\xBB\xBF{\"success\":true,\"data\":{\"Sprint\":[]}}"), // a byte-order mark
        QByteArray(R"({"success":true})"),                                     // a missing key
        QByteArray(R"([])"),
        QByteArray(R"("text")"),
        QByteArray("1"),
        QByteArray(""),
    };
    for (const QByteArray &text : texts) {
        EXPECT_FALSE(readsDirectly<SprintSearchResponse>(text)) << text.toStdString();
        expectSameOutcome<SprintSearchResponse>(text);
    }
}

// Random damage to real replies (bytes replaced, dropped, doubled): whatever the text, the
// decode gives what the document gives.
TEST(DirectReader, DamagedRepliesDecodeLikeTheDocument)
{
    const QByteArray bases[] = {
        sprintReply,
        R"({"success":true,"data":{"Absence":[{"id":"1","pseudo":"lea","start_date":"2026-03-04","end_date":"2026-03-04","half_day":2,"hr_detail":"détail","type":"conges_payes","status":"accepted"}]}})",
        R"({"success":true,"id":[{"12":12,"13":1.3e1}],"message":{"ok":"supprimé"}})",
    };
    const char alphabet[] = "{}[]:,\"\\ 0123456789.-+eEtrufalsn\xC3\xA9\xED\xA0u";
    std::mt19937 rng(20260304);
    int direct = 0;
    for (int round = 0; round < 6000; ++round) {
        QByteArray text = bases[round % 3];
        const int edits = 1 + int(rng() % 3);
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const qsizetype at = qsizetype(rng() % quint32(text.size()));
            switch (rng() % 3) {
            case 0:
                text[at] = alphabet[rng() % (sizeof(alphabet) - 1)];
                break;
            case 1:
                text.remove(at, 1 + qsizetype(rng() % 4));
                break;
            default:
                text.insert(at, text.mid(at, 1 + qsizetype(rng() % 8)));
                break;
            }
        }
        if (readsDirectly<SprintSearchResponse>(text) || readsDirectly<AbsenceSearchResponse>(text) ||
            readsDirectly<DeleteResponse>(text))
            ++direct;
        expectSameOutcome<SprintSearchResponse>(text);
        expectSameOutcome<AbsenceSearchResponse>(text);
        expectSameOutcome<DeleteResponse>(text);
        if (HasFailure())
            break;
    }
    // Many damaged texts still decode; the reader took them, not only the document.
    EXPECT_GT(direct, 300);
}
