#pragma once
// The dated half of the demo agency: sprints, absences, post-its and bookings of the
// week of `monday` and of the next one (a few absences reach further, as the absence
// query looks a month around the week).

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QString>

namespace Fake {

QHash<QString, QJsonArray> demoSchedule(const QDate &monday);

} // namespace Fake
