#pragma once
// Today's video meetings, without widgets: the sprints of the displayed week that start
// today and hold a meeting link, and the rule that highlights a meeting about to start or
// under way.

#include "records.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

struct Visio {
    records::Sprint event; // the sprint that holds the meeting
    QUrl url;              // the first meeting link of its description

    bool operator==(const Visio &) const = default;
};

namespace Visios {

// "checkVisio", then the sprints (in their order) whose start falls on the local day of
// `now`, "checkVisio Events", then, for each of them whose description holds a meeting link,
// "new visio" and its Visio.
QList<Visio> checkVisio(const QList<records::Sprint> &sprints, const QDateTime &now);

// Under way (start ≤ now ≤ end), or starting or started less than 20 minutes from now.
bool isVisioCurrent(const records::Sprint &sprint, const QDateTime &now);

// "de " + start hour + " à " + end hour (an absent hour shows as nothing).
QString hoursText(const records::Sprint &sprint);

} // namespace Visios
