#pragma once
// The links of free text, and the search for a video-meeting link among them.

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// Every link in free text, in order of appearance (scheme URLs and "www." forms).
QList<QUrl> detectLinks(const QString &text);

// The first link whose address contains "teams", "meet", "zoom", "visio" or "webex".
std::optional<QUrl> firstMeetingLink(const QString &text);
