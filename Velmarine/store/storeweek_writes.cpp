// Single-sprint writes (update, create, delete), the three booking writes and the post-it
// status change. None touches the published lists. A write never sends a made-up date-time:
// a start or end that cannot be read refuses the write before anything is counted or sent.

#include "storeweek.h"

#include "diagnostics.h"
#include "errors.h"
#include "numbertext.h"
#include "storesession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// An absent value leaves the key out entirely instead of sending null.
void putOptional(QJsonObject &data, const char *key, const std::optional<QString> &value)
{
    if (value)
        data.insert(QLatin1String(key), *value);
}

// The fields of a sprint under the back end's keys; "id" and "proposal_id" only in an update.
QJsonObject sprintData(const records::Sprint &s, bool forUpdate)
{
    // Both instants are parsed before the body is built, so an unreadable one stops the write
    // before any request exists.
    const auto start = s.parsedStartDateTime();
    const auto end = s.parsedEndDateTime();
    if (!start || !end)
        throw InvalidRequestError(
            QStringLiteral("sprint %1: unreadable start or end (%2 %3 / %4 %5)")
                .arg(s.id, s.start_date, s.start_hour.value_or(QString()), s.end_date, s.end_hour.value_or(QString())));
    // Whole seconds between start and end, truncated toward zero. num_days is that figure over
    // records::workingDaySeconds: a span of half a working day gives 0.5, and an end before the
    // start gives a negative count.
    const double seconds = std::trunc(double(start->msecsTo(*end)) / 1000.0);
    QJsonObject data;
    if (forUpdate)
        data.insert(QStringLiteral("id"), s.id);
    data.insert(QStringLiteral("sprint_name"), s.title);
    putOptional(data, "project_id", s.project_id);
    data.insert(QStringLiteral("start_date"), s.start_date);
    data.insert(QStringLiteral("end_date"), s.end_date);
    data.insert(QStringLiteral("num_days"), seconds / double(records::workingDaySeconds));
    data.insert(QStringLiteral("assigned_people"), s.assigned_people);
    putOptional(data, "start_hour", s.start_hour);
    putOptional(data, "end_hour", s.end_hour);
    putOptional(data, "project_rate_card_id", s.project_rate_card_id);
    putOptional(data, "description", s.description);
    if (forUpdate)
        putOptional(data, "proposal_id", s.proposal_id);
    return data;
}

// The envelope of every write: the action name beside the data object.
QJsonObject body(const QString &action, const QJsonObject &data)
{
    return QJsonObject{{QStringLiteral("action"), action}, {QStringLiteral("data"), data}};
}

// A log text of a booking in a fixed layout. Each text is put in quotes without escaping, an
// absent optional prints as nil, and the two column fields always print as nil.
QString recordText(const records::Reservation &r)
{
    const auto quoted = [](const QString &t) { return u'"' + t + u'"'; };
    const auto optional = [&](const std::optional<QString> &t) {
        return t ? QStringLiteral("Optional(%1)").arg(quoted(*t)) : QStringLiteral("nil");
    };
    return QStringLiteral("Reservation(id: %1, equipment_room_id: %2, title: %3, start_date: %4, end_date: %5, "
                          "assign_to: %6, sprint_id: %7, _columnIndex: nil, _totalColumns: nil)")
        .arg(quoted(r.id), quoted(r.equipment_room_id), quoted(r.title), quoted(r.start_date), quoted(r.end_date),
             optional(r.assign_to), optional(r.sprint_id));
}

// A deletion's reply. A refusal that leaves the "id" list out is read as the refusal it is,
// not as a reply that cannot be read.
records::DeleteResponse deleteReply(const QByteArray &bytes)
{
    // If the reply does not decode as a deletion, it is tried as a refusal. Only a readable
    // refusal with success false becomes a failed reply, with an empty id list and the refusal's
    // message. Anything else rethrows the original DecodingError.
    try {
        return json::decode<records::DeleteResponse>(bytes);
    } catch (const DecodingError &) {
        const auto refusal = json::tryDecode<records::WriteRefusal>(bytes);
        if (!refusal || refusal->success)
            throw;
        return {false, {}, refusal->message};
    }
}

} // namespace

// Sends the whole sprint with its id under PUT.
QCoro::Task<StoreWeek::SprintCreation> StoreWeek::updateSprint(Sprint sprint)
{
    co_return co_await writeSprint(QStringLiteral("update"), QByteArrayLiteral("PUT"), sprint);
}

// Sends the sprint under POST, without its id.
QCoro::Task<StoreWeek::SprintCreation> StoreWeek::createSprint(Sprint sprint)
{
    co_return co_await writeSprint(QStringLiteral("create"), QByteArrayLiteral("POST"), sprint);
}

QCoro::Task<StoreWeek::SprintCreation> StoreWeek::writeSprint(QString action, QByteArray method, Sprint sprint)
{
    // Only the text "update" adds id and proposal_id to the request.
    const bool update = action == QLatin1String("update");
    // sprintData may throw here, so a sprint with unreadable instants never reaches the network.
    const QJsonObject request = body(action, sprintData(sprint, update));
    const QByteArray bytes = co_await m_session.authorizedJSON(QStringLiteral("/sprint/"), method, request);
    // A reply that does not decode throws. A decoded refusal is returned as it is, and callers
    // read its success flag.
    const SprintCreation reply = json::decode<SprintCreation>(bytes);
    print(update ? QStringLiteral("✅ updateSprint") : QStringLiteral("✅ createSprint"));
    co_return reply;
}

QCoro::Task<StoreWeek::DeleteResponse> StoreWeek::deleteSprint(qint64 id)
{
    // The request carries only the numeric id.
    const QJsonObject request = body(QStringLiteral("delete"), QJsonObject{{QStringLiteral("id"), id}});
    const QByteArray bytes =
        co_await m_session.authorizedJSON(QStringLiteral("/sprint/"), QByteArrayLiteral("DELETE"), request);
    const DeleteResponse reply = deleteReply(bytes);
    print(QStringLiteral("✅ deleteSprint"));
    co_return reply;
}

// Sends the booking and returns the reply unchanged. On success, it also logs a booking rebuilt
// from the arguments, not from the server's data.
QCoro::Task<StoreWeek::ReservationCreation> StoreWeek::createReservation(qint64 equipmentRoomId, QString title,
                                                                         QString startDate, QString endDate,
                                                                         std::optional<QString> startHour,
                                                                         std::optional<QString> endHour,
                                                                         std::optional<QString> assignTo)
{
    QJsonObject data{{QStringLiteral("equipment_room_id"), equipmentRoomId},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("start_date"), startDate},
                     {QStringLiteral("end_date"), endDate}};
    putOptional(data, "start_hour", startHour);
    putOptional(data, "end_hour", endHour);
    putOptional(data, "assign_to", assignTo);
    const QJsonObject request = body(QStringLiteral("create"), data);
    const QByteArray bytes = co_await m_session.authorizedJSON(QStringLiteral("/equipment-room-booking/"),
                                                               QByteArrayLiteral("POST"), request);
    const ReservationCreation reply = json::decode<ReservationCreation>(bytes);
    print(QStringLiteral("✅ createReservation"));
    if (reply.success) {
        // A day with hour 09:30 gives the day, a space and 09:30:00. Without an hour, the day is
        // used alone.
        const auto dateTime = [](const QString &day, const std::optional<QString> &hour) {
            return hour ? day + u' ' + *hour + QStringLiteral(":00") : day;
        };
        Reservation created;
        // A success without an id logs an empty id.
        created.id = reply.id ? QString::number(*reply.id) : QString();
        created.equipment_room_id = QString::number(equipmentRoomId);
        created.title = title;
        created.start_date = dateTime(startDate, startHour);
        created.end_date = dateTime(endDate, endHour);
        created.assign_to = assignTo;
        print(Diagnostics::outside(recordText(created)));
    }
    co_return reply;
}

QCoro::Task<StoreWeek::ReservationCreation> StoreWeek::updateReservation(Reservation reservation)
{
    // Both instants must parse and both ids must be numbers before anything is sent. Dates and
    // hours are rewritten from the parsed values in fixed yyyy-MM-dd and HH:mm forms, so seconds
    // are dropped.
    const auto start = reservation.parsedStart();
    const auto end = reservation.parsedEnd();
    if (!start || !end)
        throw InvalidRequestError(QStringLiteral("booking %1: unreadable start or end").arg(reservation.id));
    requireNumericIds(reservation);
    // Written in the machine's zone, like the texts they came from.
    QJsonObject data{{QStringLiteral("id"), reservation.id},
                     {QStringLiteral("equipment_room_id"), reservation.equipment_room_id},
                     {QStringLiteral("title"), reservation.title},
                     {QStringLiteral("start_date"), start->toString(QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("end_date"), end->toString(QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("start_hour"), start->toString(QStringLiteral("HH:mm"))},
                     {QStringLiteral("end_hour"), end->toString(QStringLiteral("HH:mm"))}};
    putOptional(data, "assign_to", reservation.assign_to);
    const QJsonObject request = body(QStringLiteral("update"), data);
    // The full request is logged in compact JSON before it is sent.
    print(QStringLiteral("update resa ") +
          Diagnostics::outside(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))));
    const QByteArray bytes = co_await m_session.authorizedJSON(QStringLiteral("/equipment-room-booking/"),
                                                               QByteArrayLiteral("PUT"), request);
    const ReservationCreation reply = json::decode<ReservationCreation>(bytes);
    print(QStringLiteral("✅ updateReservation"));
    co_return reply;
}

// Both the booking id and the equipment room id must read as decimal integers. The message quotes
// the booking id.
void StoreWeek::requireNumericIds(const Reservation &reservation)
{
    if (!decimalInteger(reservation.id) || !decimalInteger(reservation.equipment_room_id))
        throw InvalidRequestError(
            QStringLiteral("booking \"%1\": the booking and equipment ids must be numbers").arg(reservation.id));
}

QCoro::Task<StoreWeek::DeleteResponse> StoreWeek::deleteReservation(qint64 id)
{
    const QJsonObject request = body(QStringLiteral("delete"), QJsonObject{{QStringLiteral("id"), id}});
    // Deletion of a booking goes out as POST with the delete action, whereas deleteSprint uses
    // DELETE.
    const QByteArray bytes = co_await m_session.authorizedJSON(QStringLiteral("/equipment-room-booking/"),
                                                               QByteArrayLiteral("POST"), request);
    const DeleteResponse reply = deleteReply(bytes);
    print(QStringLiteral("✅ deleteReservation"));
    co_return reply;
}

// Sends only the id and the status, under the key etat, with no date check. The local envelope
// named body hides the helper function of that name.
QCoro::Task<StoreWeek::PostItCreation> StoreWeek::updatePostit(PostIt postit)
{
    const QJsonObject body{{QStringLiteral("action"), QStringLiteral("update")},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("id"), postit.id}, {QStringLiteral("etat"), postit.status}}}};
    const QByteArray bytes =
        co_await m_session.authorizedJSON(QStringLiteral("/postit/"), QByteArrayLiteral("PUT"), body);
    // The decoded reply is returned without checking its success flag.
    const PostItCreation reply = json::decode<PostItCreation>(bytes);
    print(QStringLiteral("✅ updatePostit"));
    co_return reply;
}
