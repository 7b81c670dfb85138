/*
 * Creates a calendar event with a Google Meet conference for a sprint and reads the two addresses
 * back. create() runs the whole path in order: it checks the sign-in and the configured service
 * base, picks the firm, builds the body with a fresh request identifier, awaits the access token,
 * posts through request(), waits for the reply under ReplyLimits and hands its bytes to
 * readReply(). withLinks() and findCalendarEventLink() work on sprint descriptions. The only state
 * kept between calls is the network manager that sharedNetwork() creates once and reuses.
 */
#include "meetevent.h"

#include "datetext.h"
#include "diagnostics.h"
#include "entitylabel.h"
#include "error.h"
#include "googlesettings.h"
#include "meetinglinks.h"
#include "settings.h"
#include "signinclient.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <qcoro/qcoronetworkreply.h>

namespace MeetEvent {

namespace {

// A JSON string, escaped as QJsonDocument escapes it.
QByteArray jsonString(const QString &text)
{
    // Wrapping the text in a one-element array makes toJson escape it. The compact output is
    // ["..."], and dropping its first and last byte leaves the quoted string, quotes included: a"b
    // becomes ["a\"b"] and then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QUrl eventsUrl(const QUrl &calendarBase)
{
    QUrl url = calendarBase;
    // Appended to the base's own path, so a base with path /api gives
    // /api/calendar/v3/calendars/primary/events.
    url.setPath(calendarBase.path() + QStringLiteral("/calendar/v3/calendars/primary/events"));
    // Replaces any query the base address carried.
    url.setQuery(QStringLiteral("conferenceDataVersion=1"));
    return url;
}

QNetworkRequest request(const QUrl &calendarBase, const QString &accessToken)
{
    QNetworkRequest request(eventsUrl(calendarBase));
    request.setTransferTimeout(60'000);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toLatin1());
    request.setRawHeader("Content-Type", "application/json");
    return request;
}

QByteArray body(const records::Sprint &sprint, records::EntityType firm, const QUuid &requestId)
{
    // Written by hand so that the members keep this order (QJsonObject sorts its keys).
    const QString summary = entityLabel(firm) + QStringLiteral(" - ") + sprint.title;
    // Each instant becomes an object {"dateTime":"..."} that holds the text from datetext.
    const auto dateTime = [](const QDateTime &instant) {
        return "{\"dateTime\":" + jsonString(datetext::internetDateTimeText(instant)) + '}';
    };
    // Each call to create() passes a new UUID, so each body asks the service for a conference of
    // its own.
    return "{\"summary\":" + jsonString(summary) + ",\"start\":" + dateTime(sprint.startDateTime()) +
           ",\"end\":" + dateTime(sprint.endDateTime()) +
           ",\"attendees\":[],\"conferenceData\":{\"createRequest\":{\"conferenceSolutionKey\":{\"type\":"
           "\"hangoutsMeet\"},\"requestId\":" +
           jsonString(requestId.toString(QUuid::WithoutBraces).toUpper()) + "}}}";
}

std::optional<Links> readReply(const QByteArray &bytes)
{
    // Empty bytes return before parsing, so nothing is printed, unlike a parse error.
    if (bytes.isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        Diagnostics::print(QStringLiteral("Erreur de parsing JSON : ") + error.errorString());
        return std::nullopt;
    }
    // object() on a document that is not an object gives an empty object, so every lookup below
    // still runs and yields non-object values. The single check after them then rejects the reply.
    const QJsonObject reply = document.object();
    const QJsonValue conference = reply.value(QLatin1String("conferenceData"));
    const QJsonValue htmlLink = reply.value(QLatin1String("htmlLink"));
    const QJsonValue entryPoints = conference.toObject().value(QLatin1String("entryPoints"));
    // Only the first entry point is read; its "uri" becomes the meeting address.
    const QJsonValue first = entryPoints.toArray().first();
    const QJsonValue uri = first.toObject().value(QLatin1String("uri"));
    if (!document.isObject() || !conference.isObject() || !htmlLink.isString() || !entryPoints.isArray() ||
        !first.isObject() || !uri.isString()) {
        Diagnostics::print(QStringLiteral("Aucun lien Meet trouvé."));
        return std::nullopt;
    }
    return Links{uri.toString(), htmlLink.toString()};
}

QString withLinks(const std::optional<QString> &description, const Links &links)
{
    // An absent description is treated like an empty one, so no separator goes before the links.
    QString text = description.value_or(QString());
    if (!text.isEmpty())
        text += QStringLiteral(" \n");
    // Example: "Daily" with meet M and event E gives "Daily \nM \nE"; no description gives "M
    // \nE".
    return text + links.meet + QStringLiteral(" \n") + links.event;
}

std::optional<QUrl> findCalendarEventLink(const QString &text)
{
    // Links are tried in the order detectLinks() gives them. The prefix may appear anywhere in a
    // link's fully encoded text, and the first link that contains it is returned.
    for (const QUrl &link : detectLinks(text)) {
        if (link.toString(QUrl::FullyEncoded).contains(eventPagePrefix))
            return link;
    }
    return std::nullopt;
}

QNetworkAccessManager &sharedNetwork()
{
    // The QPointer turns null if the manager is destroyed, and the next call then creates a new
    // one owned by the application object.
    static QPointer<QNetworkAccessManager> network;
    if (!network)
        network = new QNetworkAccessManager(QCoreApplication::instance());
    return *network;
}

QCoro::Task<std::optional<Links>> create(SignInClient &signIn, QNetworkAccessManager &network, Settings &settings,
                                         records::Sprint sprint, ReplyLimits limits)
{
    // Without a signed-in account, nothing is built or sent.
    if (!signIn.googleUser()) {
        Diagnostics::print(QStringLiteral("Utilisateur non authentifié"));
        co_return std::nullopt;
    }
    // A rejected base prints two lines, the second naming the setting and the reason BaseUrlCheck
    // gives.
    const BaseUrlCheck base = GoogleSettings::calendarBase(settings);
    if (!base.url) {
        Diagnostics::print(QStringLiteral("URL invalide"));
        Diagnostics::print(
            QStringLiteral("❌ adresse %1 refusée (%2)").arg(SettingKeys::googleCalendarURL.name, base.problem));
        co_return std::nullopt;
    }
    // A missing or unreadable "userEntity" setting falls back to tisserans for the summary's
    // label.
    const records::EntityType firm = json::enumFromText<records::EntityType>(settings.get(SettingKeys::userEntity))
                                         .value_or(records::EntityType::tisserans);
    // The body is built before the token is awaited. It holds a copy of the sprint taken by value,
    // so later edits to the sprint do not change it.
    const QByteArray payload = body(sprint, firm, QUuid::createUuid());

    QString token;
    try {
        // The coroutine may suspend here while the token is renewed. Only an Error is caught and
        // turned into a printed line and no result.
        token = co_await signIn.accessToken();
    } catch (const Error &e) {
        Diagnostics::print(QStringLiteral("Erreur requête : ") + Diagnostics::outside(e.description()));
        co_return std::nullopt;
    }
    // Held through a QPointer so that the check after the wait can tell whether the reply object
    // was deleted meanwhile.
    QPointer<QNetworkReply> reply = network.post(request(*base.url, token), payload);
    // ReplyLimits::watch() returns a shared breach value. It is read only after the wait, once the
    // reply has finished.
    const std::shared_ptr<const ReplyLimits::Breach> breach = ReplyLimits::watch(reply, limits);
    // Resumes when the reply finishes, whether normally, by error or by abort.
    co_await reply.data();
    if (!reply) {
        Diagnostics::print(QStringLiteral("Erreur requête : requête interrompue"));
        co_return std::nullopt;
    }
    // Every co_return from here on schedules the reply for deletion; the copied QPointer skips the
    // call if the reply is already gone.
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    // Limit breaches are checked before the network error, so an aborted reply reports its cause
    // rather than the abort.
    if (*breach == ReplyLimits::Breach::tooLarge) {
        Diagnostics::print(QStringLiteral("Erreur requête : réponse de plus de %1, requête abandonnée")
                               .arg(ReplyLimits::sizeText(limits.maxBytes)));
        co_return std::nullopt;
    }
    if (*breach == ReplyLimits::Breach::deadline) {
        Diagnostics::print(QStringLiteral("Erreur requête : pas de réponse complète en %1")
                               .arg(ReplyLimits::durationText(limits.deadline)));
        co_return std::nullopt;
    }
    // Whatever the status, the reply is read; only a reply that never came is a failure here.
    if (reply->error() != QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        // Reached only when no HTTP status came back. A reply with an error status still goes on
        // to readReply(), which prints "Aucun lien Meet trouvé." when its fields are missing.
        Diagnostics::print(QStringLiteral("Erreur requête : ") + Diagnostics::outside(reply->errorString()));
        co_return std::nullopt;
    }
    // Readable in one call because the reply has finished and its size stayed within limits.cap.
    const std::optional<Links> links = readReply(reply->readAll());
    if (links) {
        Diagnostics::print(QStringLiteral("Lien de visioconférence Google Meet: ") + Diagnostics::outside(links->meet));
        Diagnostics::print(QStringLiteral("Lien de l'evenement Google Meet: ") + Diagnostics::outside(links->event));
    }
    co_return links;
}

} // namespace MeetEvent
