#pragma once
// A sprint: one person's slot of work, and the pseudo-sprints of absence days and
// public holidays. Fields 1-14 come from the back end; the rest exist only here.

#include "absence.h"
#include "daycolumns.h"
#include "json.h"

#include <QDateTime>

namespace records {

// The working day in which a sprint's `time` and its "num_days" are counted: 8 hours.
inline constexpr int workingDayHours = 8;
inline constexpr qint64 workingDaySeconds = qint64(workingDayHours) * 3600; // 28,800
inline constexpr qint64 workingDayMinutes = qint64(workingDayHours) * 60;   // 480

struct Sprint {
    Sprint() = default;
    // `last_update` is the back end's stamp: given when the record is made, never assigned.
    explicit Sprint(QString lastUpdate)
        : m_lastUpdate(std::move(lastUpdate))
    {
    }

    QString id;
    QString title;
    std::optional<QString> description;
    std::optional<QString> project_id;
    float time = 0; // length in working days (workingDayHours)
    QString start_date;
    std::optional<QString> start_hour;
    QString end_date;
    std::optional<QString> end_hour; // "" marks an all-day sprint
    QString assigned_people;
    std::optional<QString> project_rate_card_id;
    std::optional<QString> tags;
    std::optional<QString> proposal_id;
    // Client-side fields.
    std::optional<AbsenceStatus> isAbsence;
    std::optional<QStringList> _users;
    std::optional<bool> _isAllDay;
    std::optional<qint64> _columnIndex;
    std::optional<qint64> _totalColumns;
    // A timed sprint over several days: its columns on the days after its start day.
    std::optional<QList<DayColumns>> _laterDayColumns;

    // All-day: no start hour, or an end hour that is the empty text.
    bool isAllDay() const;
    void setAllDay(bool allDay);

    // Day and hour read together in the machine's zone; the present instant when unreadable.
    QDateTime startDateTime() const;
    QDateTime endDateTime() const;
    // Nothing when the texts cannot be read (writes must not send a made-up instant).
    std::optional<QDateTime> parsedStartDateTime() const;
    std::optional<QDateTime> parsedEndDateTime() const;
    // startDateTime() and endDateTime() as ms since 1970, read without a local date-time made.
    qint64 startMSecs() const;
    qint64 endMSecs() const;
    // Writes the instant's local day and hour.
    void setStartDateTime(const QDateTime &instant);
    void setEndDateTime(const QDateTime &instant);

    qint64 durationMinutes() const;
    double numDays(double hoursPerDay) const;

    const QString &last_update() const { return m_lastUpdate; }

private:
    QString m_lastUpdate;
    friend struct json::RecordTraits<Sprint>;
};

// The sprint's textual form in diagnostic lines: its JSON, as the back end would read it.
QString describe(const Sprint &sprint);

// Whether a reference to an item of the back end (`project_id`, `proposal_id`,
// `project_rate_card_id`) is set: present, not empty and not "0".
bool refersToItem(const std::optional<QString> &id);

struct SprintData {
    QList<records::Sprint> Sprint;
};
struct SprintSearchResponse {
    SprintData data;
    bool success = false;
};

} // namespace records

template <>
struct json::RecordTraits<records::Sprint> {
    using R = records::Sprint;
    static constexpr auto fields = std::make_tuple(
        field("id", &R::id), field("title", &R::title), field("description", &R::description),
        field("project_id", &R::project_id), field("time", &R::time), field("start_date", &R::start_date),
        field("start_hour", &R::start_hour), field("end_date", &R::end_date), field("end_hour", &R::end_hour),
        field("assigned_people", &R::assigned_people), field("project_rate_card_id", &R::project_rate_card_id),
        field("last_update", &R::m_lastUpdate), field("tags", &R::tags), field("proposal_id", &R::proposal_id),
        field("isAbsence", &R::isAbsence), field("_users", &R::_users), field("_isAllDay", &R::_isAllDay),
        field("_columnIndex", &R::_columnIndex), field("_totalColumns", &R::_totalColumns),
        field("_laterDayColumns", &R::_laterDayColumns));
};
template <>
struct json::RecordTraits<records::SprintData> {
    static constexpr auto fields = std::make_tuple(field("Sprint", &records::SprintData::Sprint));
};
template <>
struct json::RecordTraits<records::SprintSearchResponse> {
    using R = records::SprintSearchResponse;
    static constexpr auto fields = std::make_tuple(field("data", &R::data), field("success", &R::success));
};

namespace records {
JSON_RECORD_COMPARISON(Sprint)
} // namespace records
