/*
 * Finds today's sprints that carry a video meeting link and decides when one of them counts as
 * current. checkVisio() first keeps the sprints starting on today's local date, then keeps those
 * whose description yields a meeting link. isVisioCurrent() and hoursText() each work on a single
 * sprint.
 */
#include "visios.h"

#include "diagnostics.h"
#include "meetinglinks.h"

namespace Visios {

QList<Visio> checkVisio(const QList<records::Sprint> &sprints, const QDateTime &now)
{
    Diagnostics::print(QStringLiteral("checkVisio"));
    // Both sides are compared as local calendar dates, so a sprint at 23:30 UTC can fall on the
    // next local day.
    const QDate today = now.toLocalTime().date();
    // Pointers into `sprints`, valid only during this call; each Visio gets its own copy of the
    // sprint.
    QList<const records::Sprint *> todays;
    for (const records::Sprint &sprint : sprints) {
        if (sprint.startDateTime().toLocalTime().date() == today)
            todays.append(&sprint);
    }
    Diagnostics::print(QStringLiteral("checkVisio Events"));
    QList<Visio> visios;
    for (const records::Sprint *sprint : todays) {
        if (!sprint->description)
            continue;
        if (const auto link = firstMeetingLink(*sprint->description)) {
            Diagnostics::print(QStringLiteral("new visio"));
            visios.append(Visio{*sprint, *link});
        }
    }
    return visios;
}

bool isVisioCurrent(const records::Sprint &sprint, const QDateTime &now)
{
    const QDateTime start = sprint.startDateTime();
    const QDateTime end = sprint.endDateTime();
    if (start <= now && now <= end)
        return true;
    // 1200 s is 20 minutes on either side of the start. With a start at 10:00, 09:45 gives 900 and
    // is current; 09:40 gives exactly 1200 and is not.
    return std::abs(start.secsTo(now)) < 1200;
}

QString hoursText(const records::Sprint &sprint)
{
    return QStringLiteral("de ") + sprint.start_hour.value_or(QString()) + QStringLiteral(" à ") +
           sprint.end_hour.value_or(QString());
}

} // namespace Visios
