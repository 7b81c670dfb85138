/*
 * Validates and applies the fake back end's JSON writes to in-memory collections. handleWrite
 * parses the body, rejects any null anywhere in "data", and picks the table entry whose route,
 * HTTP method and action all match. It then checks each key of "data" against that entry's field
 * list before calling the entry's apply function. Apply functions read and change records through
 * the Collections passed in, along with the request time carried in a Context. A missing record
 * still gets a 200 reply; only problems with the body's shape, keys or types give 400. The same
 * table tells routeTakesWrites which routes accept writes.
 */
#include "writehandlers.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTime>

#include <cmath>
#include <functional>

namespace Fake {

namespace {

// The form a value in "data" must have; hasKind maps each kind to a JSON type check and, for days
// and hours, a fixed text layout.
enum class Kind { Text, Number, Integer, Day, Hour, HourOrEmpty };

// One allowed key of a write. Keys not listed for a write are refused, and a required key must be
// present. An optional key, when present, must still match its kind.
struct Field {
    const char *name;
    Kind kind;
    bool required;
};

// What an apply function may touch: the stored collections by reference, so its changes outlive
// the call, and the time given to handleWrite.
struct Context {
    Collections &collections;
    QDateTime now;
};

using Apply = std::function<HttpReply(const QJsonObject &data, Context &context)>;

// One accepted write. handleWrite takes the first entry whose route, method and action all equal
// the request's, so one route can appear several times with different methods or actions.
struct Write {
    const char *route;
    const char *method;
    const char *action;
    QList<Field> fields;
    Apply apply;
};

QString key(const char *name)
{
    // Names in the tables are plain ASCII literals, so the Latin-1 conversion keeps them
    // unchanged.
    return QString::fromLatin1(name);
}

bool isDay(const QString &t)
{
    // The date must be exactly ten characters and also parse as a valid date in that layout.
    return t.size() == 10 && QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid();
}

bool isHour(const QString &t)
{
    // The hour must be exactly five characters with the colon at index 2 and a valid time, so
    // "09:30" passes while "24:00" fails QTime's range.
    return t.size() == 5 && t.at(2) == u':' && QTime::fromString(t, QStringLiteral("HH:mm")).isValid();
}

bool isWholeNumber(const QJsonValue &v)
{
    // JSON numbers arrive as doubles; a string such as "5" is not a number here.
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // A whole number is one unchanged by truncation to a 64-bit integer, so 7.0 passes and 7.5
    // fails. The bound 2^53 admits only magnitudes where a double still holds every integer.
    return d == static_cast<double>(static_cast<qint64>(d)) && std::abs(d) < 9007199254740992.0;
}

bool hasKind(const QJsonValue &v, Kind kind)
{
    // Each kind checks the JSON type first, so a string never passes as Number and a number never
    // passes as a day or hour.
    switch (kind) {
    case Kind::Text:
        return v.isString();
    case Kind::Number:
        return v.isDouble();
    case Kind::Integer:
        return isWholeNumber(v);
    case Kind::Day:
        return v.isString() && isDay(v.toString());
    case Kind::Hour:
        return v.isString() && isHour(v.toString());
    case Kind::HourOrEmpty:
        // HourOrEmpty also accepts "", which the sprint fields allow for their hours.
        return v.isString() && (v.toString().isEmpty() || isHour(v.toString()));
    }
    return false;
}

// Searches depth-first and returns the path of the first null, such as "data.a[2].b". An empty
// result means none was found, which cannot clash with a null at the root because the root name is
// non-empty.
QString firstNull(const QJsonValue &v, const QString &path)
{
    if (v.isNull())
        return path;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // QJsonObject iterates in key order, so the reported null is the first one in that
            // order, not in the order the body was sent.
            const QString found = firstNull(it.value(), path + u'.' + it.key());
            if (!found.isEmpty())
                return found;
        }
    }
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            // Array elements add their index; for example, element 2 under "data.list" is reported
            // as "data.list[2]".
            const QString found = firstNull(a.at(i), path + QStringLiteral("[%1]").arg(i));
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

// The reply "id" of a record: a number, as the back end stores integer ids.
QJsonValue numericId(const QString &id)
{
    bool ok = false;
    // toLongLong succeeds only on a whole integer string, so "12" becomes the number 12 while
    // "12a" is returned as the string "12a".
    const qint64 n = id.toLongLong(&ok);
    return ok ? QJsonValue(n) : QJsonValue(id);
}

HttpReply ok(const QJsonObject &body)
{
    // Every write reply built by the apply functions, including "not found", has status 200; the
    // outcome is in the body's "success".
    return jsonReply(200, body);
}

QJsonObject info(const char *text)
{
    // Wraps a message as {"info": text}; the sprint, user and delete replies use this, while
    // post-it and booking replies put a plain string in "message".
    return {{QStringLiteral("info"), QString::fromUtf8(text)}};
}
QJsonObject error(const char *text)
{
    return {{QStringLiteral("error"), QString::fromUtf8(text)}};
}

// Each listed key is either copied from the request or removed from the record. An update that
// omits an optional field therefore clears whatever the record held for it.
void copyOptional(const QJsonObject &data, QJsonObject &record, const QStringList &keys)
{
    for (const QString &k : keys) {
        if (data.contains(k))
            record.insert(k, data.value(k));
        else
            record.remove(k);
    }
}

// Sprint create and update share their fields; the update keeps the back end's own
// "tags", which no write sets.
QJsonObject sprintFrom(const QJsonObject &data, QJsonObject record, const QDateTime &now)
{
    // The stored names differ from the request's: sprint_name is stored as "title" and num_days as
    // "time".
    record.insert(QStringLiteral("title"), data.value(QLatin1String("sprint_name")));
    record.insert(QStringLiteral("time"), data.value(QLatin1String("num_days")));
    // These fields are required by the sprint field list, so handleWrite has already ensured they
    // are present.
    for (const char *k : {"start_date", "end_date", "assigned_people"})
        record.insert(key(k), data.value(key(k)));
    copyOptional(data, record,
                 {QStringLiteral("project_id"), QStringLiteral("start_hour"), QStringLiteral("end_hour"),
                  QStringLiteral("project_rate_card_id"), QStringLiteral("description"),
                  QStringLiteral("proposal_id")});
    // The stamp comes from the Context time, so a test with a fixed time gets a fixed
    // "last_update".
    record.insert(QStringLiteral("last_update"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return record;
}

// Bookings store date-times: the day, a blank, the hour (midnight when none) and ":00".
QJsonObject bookingFrom(const QJsonObject &data, QJsonObject record)
{
    // Joins a day with its optional hour. A start_hour of "09:30" gives "<start_date> 09:30:00",
    // and an absent or empty hour gives "<start_date> 00:00:00".
    const auto at = [&](const char *day, const char *hour) {
        const QString h = data.value(key(hour)).toString();
        return data.value(key(day)).toString() + u' ' + (h.isEmpty() ? QStringLiteral("00:00") : h) +
               QStringLiteral(":00");
    };
    // Create sends equipment_room_id as an integer and update sends it as text. Both are stored as
    // text, so 12 and "12" produce the same stored value "12".
    record.insert(QStringLiteral("equipment_room_id"),
                  data.value(QLatin1String("equipment_room_id")).isString()
                      ? data.value(QLatin1String("equipment_room_id")).toString()
                      : QString::number(data.value(QLatin1String("equipment_room_id")).toInteger()));
    record.insert(QStringLiteral("title"), data.value(QLatin1String("title")));
    record.insert(QStringLiteral("start_date"), at("start_date", "start_hour"));
    record.insert(QStringLiteral("end_date"), at("end_date", "end_hour"));
    // assign_to is removed when not sent, so an update without it clears it.
    copyOptional(data, record, {QStringLiteral("assign_to")});
    return record;
}

HttpReply deleteById(Context &c, const QJsonObject &data, const char *entity, const char *notFound, const char *deleted)
{
    // Delete ids arrive as JSON integers and are looked up by their decimal text, matching how the
    // other writes pass ids to indexOfId.
    const qint64 id = data.value(QLatin1String("id")).toInteger();
    const qsizetype i = c.collections.indexOfId(key(entity), QString::number(id));
    if (i < 0) {
        // A missing id gives success false with an empty "id" array, still with status 200.
        return ok({{QStringLiteral("success"), false},
                   {QStringLiteral("id"), QJsonArray()},
                   {QStringLiteral("message"), error(notFound)}});
    }
    // The index comes straight from indexOfId with nothing in between, so it still points at the
    // found record.
    c.collections.mutableRecords(key(entity)).removeAt(i);
    // The deleted id is echoed inside an array of objects, for example [{"id": 5}].
    return ok({{QStringLiteral("success"), true},
               {QStringLiteral("id"), QJsonArray{QJsonObject{{QStringLiteral("id"), id}}}},
               {QStringLiteral("message"), info(deleted)}});
}

// Shared by sprint create and update. Update adds "id" and "proposal_id", so a create that sends
// proposal_id is refused as an unknown key.
const QList<Field> sprintFields{
    {"sprint_name", Kind::Text, true},
    {"start_date", Kind::Day, true},
    {"end_date", Kind::Day, true},
    {"assigned_people", Kind::Text, true},
    {"num_days", Kind::Number, true},
    {"project_id", Kind::Text, false},
    {"start_hour", Kind::HourOrEmpty, false},
    {"end_hour", Kind::HourOrEmpty, false},
    {"project_rate_card_id", Kind::Text, false},
    {"description", Kind::Text, false},
};

const QList<Write> &writes()
{
    // The function-local static is built on the first call only. Its order decides which entry
    // find_if picks when several could match.
    static const QList<Write> table{
        {"/user/",
         "POST",
         "update",
         {{"id", Kind::Text, true}, {"api_id", Kind::Text, true}},
         [](const QJsonObject &d, Context &c) {
             // User ids are matched as text; numericId turns a numeric id back into a JSON number
             // for the reply.
             const QString id = d.value(QLatin1String("id")).toString();
             const qsizetype i = c.collections.indexOfId(QStringLiteral("User"), id);
             if (i < 0)
                 return ok({{QStringLiteral("success"), false},
                            {QStringLiteral("message"), error("Utilisateur introuvable")}});
             // Only api_id changes; every other field of the user record stays as stored.
             c.collections.mutableRecords(QStringLiteral("User"))[i].insert(QStringLiteral("api_id"),
                                                                            d.value(QLatin1String("api_id")));
             return ok({{QStringLiteral("success"), true},
                        {QStringLiteral("id"), numericId(id)},
                        {QStringLiteral("message"), info("Utilisateur mis à jour")}});
         }},
        {"/sprint/", "PUT", "update",
         sprintFields + QList<Field>{{"id", Kind::Text, true}, {"proposal_id", Kind::Text, false}},
         [](const QJsonObject &d, Context &c) {
             const QString id = d.value(QLatin1String("id")).toString();
             const qsizetype i = c.collections.indexOfId(QStringLiteral("Sprint"), id);
             if (i < 0)
                 return ok(
                     {{QStringLiteral("success"), false}, {QStringLiteral("message"), error("Sprint introuvable")}});
             // A reference into the stored list, so the rebuilt record replaces the stored one in
             // place. sprintFrom works on a copy, so keys outside its lists, such as "tags", carry
             // over.
             QJsonObject &stored = c.collections.mutableRecords(QStringLiteral("Sprint"))[i];
             stored = sprintFrom(d, stored, c.now);
             return ok({{QStringLiteral("success"), true},
                        {QStringLiteral("id"), numericId(id)},
                        {QStringLiteral("message"), info("Sprint mis à jour")}});
         }},
        {"/sprint/", "POST", "create", sprintFields,
         [](const QJsonObject &d, Context &c) {
             // The id from takeNextId becomes the record's "id" and is also echoed in the reply.
             const QString id = c.collections.takeNextId(QStringLiteral("Sprint"));
             c.collections.mutableRecords(QStringLiteral("Sprint"))
                 .append(sprintFrom(d, {{QStringLiteral("id"), id}}, c.now));
             return ok({{QStringLiteral("success"), true},
                        {QStringLiteral("id"), numericId(id)},
                        {QStringLiteral("message"), info("Sprint créé")}});
         }},
        {"/sprint/",
         "DELETE",
         "delete",
         {{"id", Kind::Integer, true}},
         [](const QJsonObject &d, Context &c) {
             return deleteById(c, d, "Sprint", "Sprint introuvable", "Sprint supprimé");
         }},
        {"/postit/",
         "PUT",
         "update",
         {{"id", Kind::Text, true}, {"etat", Kind::Text, true}},
         [](const QJsonObject &d, Context &c) {
             const QString id = d.value(QLatin1String("id")).toString();
             const qsizetype i = c.collections.indexOfId(QStringLiteral("Postit"), id);
             if (i < 0)
                 return ok({{QStringLiteral("success"), false},
                            {QStringLiteral("message"), QStringLiteral("Post-it introuvable")}});
             // The request's "etat" is stored under the record key "status".
             c.collections.mutableRecords(QStringLiteral("Postit"))[i].insert(QStringLiteral("status"),
                                                                              d.value(QLatin1String("etat")));
             return ok({{QStringLiteral("success"), true},
                        {QStringLiteral("id"), numericId(id)},
                        {QStringLiteral("message"), QStringLiteral("Post-it mis à jour")}});
         }},
        {"/equipment-room-booking/",
         "POST",
         "create",
         {{"equipment_room_id", Kind::Integer, true},
          {"title", Kind::Text, true},
          {"start_date", Kind::Day, true},
          {"end_date", Kind::Day, true},
          {"start_hour", Kind::Hour, false},
          {"end_hour", Kind::Hour, false},
          {"assign_to", Kind::Text, false}},
         [](const QJsonObject &d, Context &c) {
             // The new booking gets its id from takeNextId, as sprint creation does, and the id is
             // echoed as a number when numeric.
             const QString id = c.collections.takeNextId(QStringLiteral("EquipmentRoomBooking"));
             c.collections.mutableRecords(QStringLiteral("EquipmentRoomBooking"))
                 .append(bookingFrom(d, {{QStringLiteral("id"), id}}));
             return ok({{QStringLiteral("success"), true},
                        {QStringLiteral("id"), numericId(id)},
                        {QStringLiteral("message"), QStringLiteral("Réservation créée")}});
         }},
        {"/equipment-room-booking/",
         "PUT",
         "update",
         {{"id", Kind::Text, true},
          {"equipment_room_id", Kind::Text, true},
          {"title", Kind::Text, true},
          {"start_date", Kind::Day, true},
          {"end_date", Kind::Day, true},
          {"start_hour", Kind::Hour, true},
          {"end_hour", Kind::Hour, true},
          {"assign_to", Kind::Text, false}},
         [](const QJsonObject &d, Context &c) {
             const QString id = d.value(QLatin1String("id")).toString();
             const qsizetype i = c.collections.indexOfId(QStringLiteral("EquipmentRoomBooking"), id);
             if (i < 0)
                 return ok({{QStringLiteral("success"), false},
                            {QStringLiteral("message"), QStringLiteral("Réservation introuvable")}});
             // Updated in place like sprints. Here both hours are required, whereas create accepts
             // them as optional.
             QJsonObject &stored = c.collections.mutableRecords(QStringLiteral("EquipmentRoomBooking"))[i];
             stored = bookingFrom(d, stored);
             return ok({{QStringLiteral("success"), true},
                        {QStringLiteral("id"), numericId(id)},
                        {QStringLiteral("message"), QStringLiteral("Réservation mise à jour")}});
         }},
        {"/equipment-room-booking/",
         "POST",
         "delete",
         {{"id", Kind::Integer, true}},
         [](const QJsonObject &d, Context &c) {
             // Booking deletes arrive by POST with action "delete", whereas sprint deletes use the
             // DELETE method.
             return deleteById(c, d, "EquipmentRoomBooking", "Réservation introuvable", "Réservation supprimée");
         }},
    };
    return table;
}

} // namespace

HttpReply jsonReply(int status, const QJsonObject &body)
{
    // Serialises the body without indentation or line breaks.
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

HttpReply failure(int status, const QString &message, QString *detail, const QString &why)
{
    // detail is optional. When given, it receives the specific reason, or the public message if no
    // reason is passed, while the reply body only ever carries the public message.
    if (detail)
        *detail = why.isEmpty() ? message : why;
    return jsonReply(status, {{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

bool routeTakesWrites(const QByteArray &route)
{
    const QList<Write> &table = writes();
    // An entry with this route counts whatever its method or action, so a route with even one
    // write entry qualifies.
    return std::any_of(table.begin(), table.end(), [&](const Write &w) { return route == w.route; });
}

HttpReply handleWrite(const QByteArray &route, const HttpRequest &request, Collections &collections,
                      const QDateTime &now, QString *detail)
{
    const QString invalid = QStringLiteral("Requête invalide");
    QJsonParseError parseError;
    // A body that fails to parse gives a document that is not an object, which the shape test
    // below refuses.
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &parseError);
    const QJsonObject body = doc.object();
    // The body must have exactly these two keys, so an extra top-level key is refused even when
    // "action" and "data" are valid.
    if (!doc.isObject() || body.size() != 2 || !body.value(QLatin1String("action")).isString() ||
        !body.value(QLatin1String("data")).isObject())
        return failure(400, invalid, detail, QStringLiteral("body is not {\"action\": text, \"data\": object}"));
    const QString action = body.value(QLatin1String("action")).toString();
    const QJsonObject data = body.value(QLatin1String("data")).toObject();
    // Nulls are refused before the write is looked up, so even an unknown write containing a null
    // reports the null.
    const QString nullAt = firstNull(data, QStringLiteral("data"));
    if (!nullAt.isEmpty())
        return failure(400, invalid, detail, QStringLiteral("null at %1").arg(nullAt));

    const QList<Write> &table = writes();
    const auto write = std::find_if(table.begin(), table.end(), [&](const Write &w) {
        return route == w.route && request.method == w.method && action == QLatin1String(w.action);
    });
    if (write == table.end())
        return failure(400, invalid, detail,
                       QStringLiteral("no write '%1' by %2 on %3")
                           .arg(action, QString::fromLatin1(request.method), QString::fromLatin1(route)));
    // Unknown keys are reported before missing or mistyped ones, and the first unknown key in key
    // order is the one named.
    for (auto it = data.begin(); it != data.end(); ++it) {
        const bool known = std::any_of(write->fields.begin(), write->fields.end(),
                                       [&](const Field &f) { return it.key() == QLatin1String(f.name); });
        if (!known)
            return failure(400, invalid, detail, QStringLiteral("unknown key data.%1").arg(it.key()));
    }
    // Fields are checked in list order, and the first failing field is the one reported.
    for (const Field &f : write->fields) {
        const QJsonValue v = data.value(key(f.name));
        if (v.isUndefined() && f.required)
            return failure(400, invalid, detail, QStringLiteral("missing key data.%1").arg(key(f.name)));
        if (!v.isUndefined() && !hasKind(v, f.kind))
            return failure(400, invalid, detail, QStringLiteral("wrong type or form of data.%1").arg(key(f.name)));
    }
    // From here the apply function can rely on every required key being present and of its kind.
    Context context{collections, now};
    return write->apply(data, context);
}

} // namespace Fake
