#pragma once
// What the application makes of the arguments and URLs handed to it: a URL, or a local file
// as a file URL; which of them are calendar files to import; and how one is written in a
// diagnostic line (never with user-info, query or fragment, where a sign-in code may sit).

#include <QString>
#include <QUrl>

namespace OpenedUrls {

// An argument as the single-instance hand-over gives it: a URL ("scheme://…") stays one,
// anything else is a local path (made absolute before).
QUrl fromArgument(const QString &argument);
// A local file whose name ends in ".ics" exactly (case-sensitive).
bool isCalendarFile(const QUrl &url);
// A URL of any kind whose path ends in ".ics" exactly (case-sensitive): handed to the
// calendar import, which takes local files only.
bool hasCalendarExtension(const QUrl &url);
// The URL for a diagnostic line: scheme, host, port and path only.
QString forLog(const QUrl &url);

} // namespace OpenedUrls
