#pragma once
// The calendar event with a Google Meet conference that the editor creates for a sprint:
// the request to the calendar events service (signed-in account's bearer token, compact
// JSON body), the reading of its reply (the meeting address and the event page), and the
// description with both addresses appended. No widget here; the editor's section calls it.

#include "records.h"
#include "replylimits.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class Settings;
class SignInClient;

namespace MeetEvent {

struct Links {
    QString meet;  // the video meeting's address
    QString event; // the calendar event page

    bool operator==(const Links &) const = default;
};

// The prefix of a calendar event page, as found in descriptions.
inline const QString eventPagePrefix = QStringLiteral("https://www.google.com/calendar/event?");

// <base>/calendar/v3/calendars/primary/events?conferenceDataVersion=1
QUrl eventsUrl(const QUrl &calendarBase);
// The request: that address, 60 s of transfer timeout, "Authorization" with "Bearer " and the
// token, then "Content-Type: application/json".
QNetworkRequest request(const QUrl &calendarBase, const QString &accessToken);
// The compact JSON body, members in this order: "summary" (firm label, " - ", title),
// "start" and "end" ({"dateTime": the instant in UTC, "yyyy-MM-ddTHH:mm:ssZ"}), "attendees"
// (empty), "conferenceData" ({"createRequest": {"conferenceSolutionKey": {"type":
// "hangoutsMeet"}, "requestId": the identifier in upper case}}).
QByteArray body(const records::Sprint &sprint, records::EntityType firm, const QUuid &requestId);

// The two addresses of a reply, whatever its status; nothing when they are not both there
// ("Erreur de parsing JSON : ..." or "Aucun lien Meet trouvé." printed). Empty bytes give
// nothing silently.
std::optional<Links> readReply(const QByteArray &bytes);

// The description with the links: " \n" after a text that is not empty, the meeting
// address, " \n", the event page.
QString withLinks(const std::optional<QString> &description, const Links &links);

// The first calendar event page in a text.
std::optional<QUrl> findCalendarEventLink(const QString &text);

// The network access of the meeting requests, for the life of the application (a request
// outlives the section that sent it: its reply is then dropped, never its request).
QNetworkAccessManager &sharedNetwork();

// The whole creation for the sprint as it stands, for the firm of the "userEntity" setting,
// at the "googleCalendarURL" service: the account's token (renewed first when it expired),
// the request, its reply. Each failure prints its line and gives nothing; a success prints
// the two addresses. The reply lives under the application's limits (size cap, deadline).
QCoro::Task<std::optional<Links>> create(SignInClient &signIn, QNetworkAccessManager &network, Settings &settings,
                                         records::Sprint sprint, ReplyLimits limits = {});

} // namespace MeetEvent
