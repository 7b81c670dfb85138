#pragma once
// A loopback stand-in for the Daduded back end ("/api/v2") and the public-holidays service
// ("/api/v3/PublicHolidays/"), for store tests and demo runs. It listens on 127.0.0.1 only,
// checks requests as strictly as the real services, logs each one raw and can be scripted.
// It lives in the thread and event loop of its creator: nothing in it blocks.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Fake {
class HttpConnection;
struct HttpRequest;
} // namespace Fake

class FakeBackend : public QObject {
    Q_OBJECT
public:
    // What the fake does with the next `times` requests that match a script.
    struct Script {
        std::optional<int> status;      // replaces the status only: checks and effects still happen
        std::optional<QByteArray> body; // replaces the whole handling (no check, no effect);
                                        // may be empty or invalid JSON; status 200 unless given
        int delayMs = 0;                // reply this much later
        bool hold = false;              // keep the reply until releaseHeld()
        bool drop = false;              // close the connection instead of replying (after any delay
                                        // or hold); the request then has no effect. Qt's client may
                                        // send it once more if it was still sending: script two.
        int dripMs = 0;                 // send the reply's body one byte at a time, this long apart
        int times = 1;

        // Builders, so that a script reads as a sentence: Script().withStatus(500).forRequests(2).
        Script withStatus(int s) const
        {
            return with([s](Script &c) { c.status = s; });
        }
        Script withBody(const QByteArray &b) const
        {
            return with([b](Script &c) { c.body = b; });
        }
        Script withDelay(int ms) const
        {
            return with([ms](Script &c) { c.delayMs = ms; });
        }
        Script held() const
        {
            return with([](Script &c) { c.hold = true; });
        }
        Script dropped() const
        {
            return with([](Script &c) { c.drop = true; });
        }
        Script dripped(int ms) const
        {
            return with([ms](Script &c) { c.dripMs = ms; });
        }
        Script forRequests(int n) const
        {
            return with([n](Script &c) { c.times = n; });
        }

    private:
        template <class F>
        Script with(F change) const
        {
            Script copy = *this;
            change(copy);
            return copy;
        }
    };

    // One request as it arrived.
    struct LoggedRequest {
        QByteArray method;
        QByteArray target; // raw request target: path plus "?" and the raw query string
        QByteArray path;
        QByteArray rawQuery;
        QString queryText; // the "query" parameter percent-decoded ("+" stays "+"); empty if none
        QList<std::pair<QByteArray, QByteArray>> headers; // in arrival order
        QByteArray body;
        QJsonValue json = QJsonValue::Undefined; // the parsed body, when it is JSON
        int status = 0;                          // status of the reply decided for it; 0 when dropped
        bool dropped = false;
        QString detail; // why the fake refused it, when it did

        bool hasHeader(QByteArrayView name) const;    // case-insensitive
        QByteArray header(QByteArrayView name) const; // first occurrence
        QString action() const;                       // the body's "action", if any
    };

    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    // Listens on 127.0.0.1; port 0 takes a free one.
    bool listen(quint16 port = 0);
    // Closes the listening socket and every connection; held replies are discarded.
    void stop();
    bool isListening() const;
    quint16 port() const;
    QUrl baseUrl() const;         // http://127.0.0.1:<port>/api/v2
    QUrl holidaysBaseUrl() const; // http://127.0.0.1:<port>

    // Stored records, one collection per entity: "User", "EquipmentRoom", "Sprint", "Absence",
    // "Postit", "EquipmentRoomBooking", "Clients", "Proposal", "Project", "ProjectRateCard".
    static QStringList collectionNames();
    bool seed(const QString &collection, const QJsonArray &records); // false: unknown name or non-object
    QJsonArray collection(const QString &collection) const;
    void seedDemo(const QDate &today); // the demo agency, dated around `today`
    // Holidays of a year; years never seeded answer the French fixed-date holidays.
    void seedHolidays(int year, const QJsonArray &holidays);
    // Query replies of the collection send absent fields as null instead of leaving them out.
    void setAbsentAsNull(const QString &collection, bool on);
    // Query replies of the collection carry "success":true (default: all but Project and
    // ProjectRateCard).
    void setSuccessKey(const QString &collection, bool on);

    // Login: the service account (default "demo" / "velmarine-demo"), the lifetime announced
    // in "expires_in" (default 3600 s; none: key left out and the token never expires) and
    // whether the reply leaves "token" out.
    void setCredentials(const QString &login, const QString &password);
    void setExpiresIn(std::optional<qint64> seconds);
    void setTokenOmitted(bool omitted);
    QString issueToken(); // a live token as a login would hand out
    QStringList liveTokens() const;
    void revokeAllTokens();
    // The server's clock, for token expiry and "last_update"; an invalid value or an empty
    // function goes back to real time.
    void setServerNow(const QDateTime &now);
    void setServerClock(std::function<QDateTime()> clock);
    QDateTime serverNow() const;

    // Scripts match by method (empty: any), path and, for a JSON body, its "action" (empty:
    // any). A path that does not begin with "/api/" is taken under "/api/v2" ("/sprint/").
    // Scripts are tried in the order they were added.
    void script(const QString &method, const QString &path, const Script &script);
    void script(const QString &method, const QString &path, const QString &action, const Script &script);
    void clearScripts();
    int heldCount() const; // held replies whose client is still connected
    int releaseHeld();     // sends (or drops) every held reply; returns how many

    // Request log, since construction or the last clearLog().
    QList<LoggedRequest> requests() const;
    int requestCount() const;
    int requestCount(const QString &path, const QString &method = {}) const; // path as for script()
    QHash<QString, int> countsPerRoute() const;                              // full path → count
    void clearLog();
    // Spins the event loop until the log holds `count` requests or `timeoutMs` passed.
    bool waitForRequests(int count, int timeoutMs = 5000);
    // Whether an F-Auth-Token header came with a login or a holidays request.
    bool tokenHeaderSeenOnAuth() const;
    bool tokenHeaderSeenOnHolidays() const;

    // Normalises a path as script() and requestCount() take it.
    static QByteArray fullPath(const QString &path);

Q_SIGNALS:
    void requestLogged(int index);

private:
    void onRequest(Fake::HttpConnection *connection, const Fake::HttpRequest &request);

    struct Private;
    std::unique_ptr<Private> d;
};
