#pragma once
// Equipment bookings. Unlike the other records, two bookings are the same booking,
// equal and hashed alike, when their ids are equal.

#include "daycolumns.h"
#include "json.h"

#include <QDateTime>

namespace records {

struct Reservation {
    QString id;
    QString equipment_room_id;
    QString title;
    QString start_date; // "yyyy-MM-dd HH:mm:ss", local
    QString end_date;
    std::optional<QString> assign_to; // a User id
    std::optional<QString> sprint_id;
    std::optional<qint64> _columnIndex;
    std::optional<qint64> _totalColumns;
    // A booking over several days: its columns on the days after its start day.
    std::optional<QList<DayColumns>> _laterDayColumns;

    // The instants of the texts; the present instant when unreadable.
    QDateTime startDateValue() const;
    QDateTime endDateValue() const;
    std::optional<QDateTime> parsedStart() const;
    std::optional<QDateTime> parsedEnd() const;
    qint64 durationMinutes() const;
};

inline bool operator==(const Reservation &a, const Reservation &b)
{
    return text::equal(a.id, b.id);
}
inline bool operator!=(const Reservation &a, const Reservation &b)
{
    return !(a == b);
}
inline size_t qHash(const Reservation &r, size_t seed = 0)
{
    return text::hash(r.id, seed);
}

struct ReservationData {
    QList<records::Reservation> EquipmentRoomBooking;
};
struct ReservationSearchResponse {
    ReservationData data;
    bool success = false;
};

} // namespace records

template <>
struct json::RecordTraits<records::Reservation> {
    using R = records::Reservation;
    static constexpr auto fields = std::make_tuple(
        field("id", &R::id), field("equipment_room_id", &R::equipment_room_id), field("title", &R::title),
        field("start_date", &R::start_date), field("end_date", &R::end_date), field("assign_to", &R::assign_to),
        field("sprint_id", &R::sprint_id), field("_columnIndex", &R::_columnIndex),
        field("_totalColumns", &R::_totalColumns), field("_laterDayColumns", &R::_laterDayColumns));
};
template <>
struct json::RecordTraits<records::ReservationData> {
    static constexpr auto fields =
        std::make_tuple(field("EquipmentRoomBooking", &records::ReservationData::EquipmentRoomBooking));
};
template <>
struct json::RecordTraits<records::ReservationSearchResponse> {
    using R = records::ReservationSearchResponse;
    static constexpr auto fields = std::make_tuple(field("data", &R::data), field("success", &R::success));
};
