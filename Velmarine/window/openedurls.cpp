/*
 * Converts handed-over arguments into URLs, tests them for a calendar extension and drops the
 * user-info, query and fragment parts for logging.
 */
#include "openedurls.h"

#include <QFileInfo>

namespace OpenedUrls {

QUrl fromArgument(const QString &argument)
{
    if (argument.contains(QLatin1String("://")))
        return QUrl(argument, QUrl::StrictMode);
    return QUrl::fromLocalFile(argument);
}

bool isCalendarFile(const QUrl &url)
{
    return url.isLocalFile() && hasCalendarExtension(url);
}

bool hasCalendarExtension(const QUrl &url)
{
    return url.isValid() && QFileInfo(url.path()).suffix() == QLatin1String("ics");
}

QString forLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace OpenedUrls
