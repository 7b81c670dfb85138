/*
 * Runs the loopback fake server. Each accepted socket becomes an HttpConnection, and its parsed
 * requests reach onRequest, which logs them raw and looks up a script. A request then gets a
 * scripted body, a reply from the Router, a dropped connection or a parked reply in the held list.
 * Private owns the collections, the token book and the holidays, and hands them to the Router by
 * reference, so seeding and clock setters change what later requests see. Replies leave through
 * deliver(), which applies delays and skips clients that are gone, and requestLogged fires after
 * each log entry, which is what waitForRequests waits on.
 */
#include "fakebackend.h"

#include "collections.h"
#include "demoseed.h"
#include "holidays.h"
#include "httpconnection.h"
#include "router.h"
#include "tokenbook.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

using Fake::HttpConnection;
using Fake::HttpReply;
using Fake::HttpRequest;

// Holds all mutable state. The Router is built from references to the three stores declared above
// it, so they must stay declared before it to be constructed first.
struct FakeBackend::Private {
    // A script as stored: the method is already bytes and the path is already normalised by
    // fullPath, so matching is a plain byte comparison; remaining counts the uses left.
    struct ScriptEntry {
        QByteArray method;
        QByteArray path;
        QString action;
        Script script;
        int remaining;
    };
    // A decided reply parked until releaseHeld(); the guarded pointer reads null once the
    // connection is deleted, and deliver then sends nothing.
    struct Held {
        QPointer<HttpConnection> connection;
        HttpReply reply;
        bool drop;
        int delayMs;
    };

    Fake::Collections collections;
    Fake::TokenBook tokens;
    Fake::Holidays holidays;
    Fake::Router router{collections, tokens, holidays};
    QTcpServer server;
    // Guarded pointers, so stop() can skip connections that were already deleted.
    QList<QPointer<HttpConnection>> connections;
    QList<ScriptEntry> scripts;
    QList<Held> held;
    QList<LoggedRequest> log;
    // Request count per full path; it is cleared together with the log.
    QHash<QString, int> counts;
    // These flags latch true in onRequest and only clearLog() resets them.
    bool tokenOnAuth = false;
    bool tokenOnHolidays = false;

    // Returns the first script in insertion order whose method (empty: any), exact path and action
    // (empty: any) fit, and uses up one application of it. A script with times 3 is returned three
    // times and is removed on the third, when remaining falls from 1 to 0.
    std::optional<Script> takeScript(const HttpRequest &request, const QString &action)
    {
        for (qsizetype i = 0; i < scripts.size(); ++i) {
            ScriptEntry &e = scripts[i];
            if ((!e.method.isEmpty() && e.method != request.method) || e.path != request.path ||
                (!e.action.isEmpty() && e.action != action))
                continue;
            const Script s = e.script;
            // remaining starts at 1 or more because script() clamps times, so a times of 0 or
            // below still applies once.
            if (--e.remaining <= 0)
                scripts.removeAt(i);
            return s;
        }
        return std::nullopt;
    }
};

namespace {

// Sends or drops a reply after `delayMs`, unless the client went away meanwhile.
void deliver(const QPointer<HttpConnection> &connection, const HttpReply &reply, bool drop, int delayMs)
{
    // The lambda captures the guarded pointer by value, so a connection deleted before the timer
    // fires reads as null and nothing is sent.
    const auto send = [connection, reply, drop] {
        if (!connection)
            return;
        if (drop)
            connection->drop();
        else
            connection->sendReply(reply);
    };
    // The timer's context is the connection, so deleting the connection cancels the pending send;
    // a zero delay sends at once.
    if (delayMs > 0 && connection)
        QTimer::singleShot(delayMs, connection.data(), send);
    else
        send();
}

} // namespace

bool FakeBackend::LoggedRequest::hasHeader(QByteArrayView name) const
{
    return Fake::findHeader(headers, name) != nullptr;
}

QByteArray FakeBackend::LoggedRequest::header(QByteArrayView name) const
{
    const auto *h = Fake::findHeader(headers, name);
    return h ? h->second : QByteArray();
}

QString FakeBackend::LoggedRequest::action() const
{
    // A body that is not a JSON object, or has no string "action", gives an empty string; a script
    // whose action is not empty then does not match it.
    return json.toObject().value(QLatin1String("action")).toString();
}

FakeBackend::FakeBackend(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    // One newConnection emission may cover several sockets, so all pending ones are taken.
    connect(&d->server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = d->server.nextPendingConnection()) {
            // Parented to the backend, so the connection is deleted with it even if it never
            // closes.
            auto *connection = new HttpConnection(socket, this);
            d->connections.append(connection);
            connect(connection, &HttpConnection::requestReceived, this,
                    [this, connection](const HttpRequest &request) { onRequest(connection, request); });
            // On close the connection leaves the list and its signals are cut before the deferred
            // deletion, so nothing more from it reaches onRequest.
            connect(connection, &HttpConnection::closed, this, [this, connection] {
                d->connections.removeAll(connection);
                connection->disconnect(this);
                connection->deleteLater();
            });
        }
    });
}

FakeBackend::~FakeBackend()
{
    // Open connections are dropped here, before Private and its stores are destroyed.
    stop();
}

bool FakeBackend::listen(quint16 port)
{
    return d->server.listen(QHostAddress::LocalHost, port);
}

void FakeBackend::stop()
{
    d->server.close();
    // Held replies are thrown away unsent; their clients see only the drop below.
    d->held.clear();
    // The loop walks a copy and the list is emptied first. disconnect(this) comes before drop(),
    // so the closed signal that drop() emits does not reach the constructor's handler, which would
    // remove and delete the connection a second time.
    const auto connections = d->connections;
    d->connections.clear();
    for (const QPointer<HttpConnection> &c : connections) {
        if (c) {
            c->disconnect(this);
            c->drop();
            c->deleteLater();
        }
    }
}

bool FakeBackend::isListening() const
{
    return d->server.isListening();
}
quint16 FakeBackend::port() const
{
    return d->server.serverPort();
}

QUrl FakeBackend::holidaysBaseUrl() const
{
    // No API prefix is added: holiday routes are matched on the full path by
    // Router::holidaysPrefix.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QUrl FakeBackend::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/v2").arg(port()));
}

QStringList FakeBackend::collectionNames()
{
    return Fake::Collections::names();
}

bool FakeBackend::seed(const QString &collection, const QJsonArray &records)
{
    return d->collections.seed(collection, records);
}

QJsonArray FakeBackend::collection(const QString &collection) const
{
    return d->collections.records(collection);
}

void FakeBackend::seedDemo(const QDate &today)
{
    // seed()'s false result, for an unknown name or a record that is not an object, is ignored
    // here.
    const QHash<QString, QJsonArray> data = Fake::demoData(today);
    for (auto it = data.begin(); it != data.end(); ++it)
        d->collections.seed(it.key(), it.value());
}

void FakeBackend::seedHolidays(int year, const QJsonArray &holidays)
{
    d->holidays.seed(year, holidays);
}
void FakeBackend::setAbsentAsNull(const QString &c, bool on)
{
    d->collections.setAbsentAsNull(c, on);
}
void FakeBackend::setSuccessKey(const QString &c, bool on)
{
    d->collections.setSuccessKey(c, on);
}

void FakeBackend::setCredentials(const QString &login, const QString &password)
{
    d->tokens.setCredentials(login, password);
}

void FakeBackend::setExpiresIn(std::optional<qint64> seconds)
{
    d->tokens.setExpiresIn(seconds);
}
void FakeBackend::setTokenOmitted(bool omitted)
{
    d->tokens.setTokenOmitted(omitted);
}
QString FakeBackend::issueToken()
{
    return d->tokens.issue();
}
QStringList FakeBackend::liveTokens() const
{
    return d->tokens.liveTokens();
}
void FakeBackend::revokeAllTokens()
{
    d->tokens.revokeAll();
}

void FakeBackend::setServerNow(const QDateTime &now)
{
    // A frozen clock returns the same instant on every call, so tokens expire only once a later
    // instant is set.
    if (now.isValid())
        d->tokens.setClock([now] { return now; });
    else
        d->tokens.setClock({});
}

void FakeBackend::setServerClock(std::function<QDateTime()> clock)
{
    d->tokens.setClock(std::move(clock));
}
QDateTime FakeBackend::serverNow() const
{
    return d->tokens.now();
}

QByteArray FakeBackend::fullPath(const QString &path)
{
    const QByteArray p = path.toUtf8();
    // Paths should begin with "/": "/sprint/" becomes "/api/v2/sprint/", "/api/v3/PublicHolidays/"
    // stays as it is, but "sprint/" would give "/api/v2sprint/".
    return p.startsWith("/api/") ? p : "/api/v2" + p;
}

void FakeBackend::script(const QString &method, const QString &path, const Script &script)
{
    this->script(method, path, QString(), script);
}

void FakeBackend::script(const QString &method, const QString &path, const QString &action, const Script &script)
{
    // times is clamped to at least 1, and the method is kept as given, so matching it against the
    // request method is case-sensitive.
    d->scripts.append({method.toUtf8(), fullPath(path), action, script, std::max(1, script.times)});
}

void FakeBackend::clearScripts()
{
    d->scripts.clear();
}

int FakeBackend::heldCount() const
{
    // Counts only held replies whose connection still exists and is connected, while releaseHeld()
    // still delivers and counts every entry.
    return int(std::count_if(d->held.begin(), d->held.end(),
                             [](const Private::Held &h) { return h.connection && h.connection->isOpen(); }));
}

int FakeBackend::releaseHeld()
{
    // The list is swapped out first, so it is empty while the replies go out, and anything held
    // afterwards waits for the next call.
    const QList<Private::Held> held = std::exchange(d->held, {});
    for (const Private::Held &h : held)
        deliver(h.connection, h.reply, h.drop, h.delayMs);
    return int(held.size());
}

QList<FakeBackend::LoggedRequest> FakeBackend::requests() const
{
    return d->log;
}
int FakeBackend::requestCount() const
{
    return int(d->log.size());
}

int FakeBackend::requestCount(const QString &path, const QString &method) const
{
    const QByteArray p = fullPath(path);
    return int(std::count_if(d->log.begin(), d->log.end(), [&](const LoggedRequest &r) {
        // An empty method counts requests of every method.
        return r.path == p && (method.isEmpty() || r.method == method.toUtf8());
    }));
}

QHash<QString, int> FakeBackend::countsPerRoute() const
{
    return d->counts;
}

void FakeBackend::clearLog()
{
    d->log.clear();
    d->counts.clear();
    // The token-header flags are reset too, so they report only requests made after this call.
    d->tokenOnAuth = false;
    d->tokenOnHolidays = false;
}

bool FakeBackend::waitForRequests(int count, int timeoutMs)
{
    // If enough requests are already logged, it returns without spinning a loop.
    if (requestCount() >= count)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The count is checked again after each logged request. The timer also quits the loop, and the
    // final count decides the result: with count 3 and only 2 logged at the timeout, the result is
    // false.
    connect(this, &FakeBackend::requestLogged, &loop, [&] {
        if (requestCount() >= count)
            loop.quit();
    });
    timer.start(timeoutMs);
    // The nested loop processes socket events, so requests arrive and are handled while it waits.
    loop.exec();
    return requestCount() >= count;
}

bool FakeBackend::tokenHeaderSeenOnAuth() const
{
    return d->tokenOnAuth;
}
bool FakeBackend::tokenHeaderSeenOnHolidays() const
{
    return d->tokenOnHolidays;
}

void FakeBackend::onRequest(HttpConnection *connection, const HttpRequest &request)
{
    LoggedRequest entry;
    entry.method = request.method;
    entry.target = request.target;
    entry.path = request.path;
    entry.rawQuery = request.rawQuery;
    // Only a query string that starts with that parameter is decoded: mid(6) skips the six
    // characters of "query=", and "query=a%20b" gives "a b".
    if (request.rawQuery.startsWith("query="))
        entry.queryText = QString::fromUtf8(QByteArray::fromPercentEncoding(request.rawQuery.mid(6)));
    entry.headers = request.headers;
    entry.body = request.body;
    QJsonParseError error;
    // An empty or unparsable body, or JSON that is neither an array nor an object, leaves json
    // Undefined.
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
    if (error.error == QJsonParseError::NoError && doc.isArray())
        entry.json = doc.array();
    else if (error.error == QJsonParseError::NoError && doc.isObject())
        entry.json = doc.object();

    // The path must match exactly, trailing slash included.
    if (request.path == "/api/v2/auth/" && request.hasHeader("F-Auth-Token"))
        d->tokenOnAuth = true;
    if (request.path.startsWith(Fake::Router::holidaysPrefix) && request.hasHeader("F-Auth-Token"))
        d->tokenOnHolidays = true;

    // The script is used up as soon as it matches, even when its reply is later held or dropped.
    const std::optional<Script> script = d->takeScript(request, entry.action());
    HttpReply reply;
    // A dropping script bypasses the Router, so the request has no effect and the default reply is
    // never sent.
    if (script && script->drop) {
        entry.dropped = true;
    } else if (script && script->body) {
        // A scripted body bypasses the Router's checks and effects, and its status defaults to
        // 200.
        reply = {script->status.value_or(200), *script->body};
    } else {
        // The Router writes its refusal reason into detail; a scripted status then replaces only
        // the status, after the Router has applied its effects.
        reply = d->router.handle(request, &entry.detail);
        if (script && script->status)
            reply.status = *script->status;
    }
    if (script)
        reply.dripMs = script->dripMs;
    entry.status = entry.dropped ? 0 : reply.status;
    // The index is taken before the append, so it is this entry's position in the log, which
    // requestLogged reports.
    const int index = int(d->log.size());
    d->log.append(entry);
    ++d->counts[QString::fromUtf8(request.path)];

    // Guarded because a delayed or held reply may outlive the connection.
    const QPointer<HttpConnection> guarded(connection);
    const bool drop = script && script->drop;
    const int delay = script ? script->delayMs : 0;
    // A held reply keeps its drop flag and delay, so a reply that is both held and delayed still
    // waits out the delay after releaseHeld().
    if (script && script->hold)
        d->held.append({guarded, reply, drop, delay});
    else
        deliver(guarded, reply, drop, delay);
    // Emitted only after the entry is logged and the reply is sent or scheduled.
    Q_EMIT requestLogged(index);
}
