#pragma once
// The displayed week of Wednesday 4 March 2026 that the tests of today's video meetings read:
// sprints with and without a meeting link, timed and all day, that day and the day before.

#include "records.h"

#include <QList>
#include <QString>
#include <optional>

namespace visios_week {

inline records::Sprint sprint(const QString &title, const QString &day, std::optional<QString> start,
                              std::optional<QString> end, std::optional<QString> description)
{
    records::Sprint s;
    s.id = title;
    s.title = title;
    s.start_date = day;
    s.start_hour = std::move(start);
    s.end_date = day;
    s.end_hour = std::move(end);
    s.description = std::move(description);
    s.assigned_people = QStringLiteral("lea");
    return s;
}

// The displayed week of Wednesday 4 March 2026, in the store's order.
inline QList<records::Sprint> week()
{
    QList<records::Sprint> sprints{
        sprint("Revue hebdo", "2026-03-04", "14:00", "15:00", "Ordre du jour https://meet.google.com/rev-hebd-omd"),
        sprint("Atelier", "2026-03-04", "09:00", "12:00", "Salle Verrière"),
        sprint("Point client", "2026-03-04", "09:00", "10:00", "Visio : https://acme.zoom.us/j/123?pwd=x"),
        sprint("Sans description", "2026-03-04", "11:00", "12:00", std::nullopt),
        sprint("Mardi", "2026-03-03", "09:00", "10:00", "https://meet.google.com/mar-di"),
        sprint("Toute la journée", "2026-03-04", std::nullopt, "", "https://teams.microsoft.com/l/meetup-join/1"),
    };
    for (qsizetype i = 0; i < sprints.size(); ++i)
        sprints[i].id = QString::number(101 + i);
    return sprints;
}

} // namespace visios_week
