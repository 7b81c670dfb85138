// velmarine-fake-backend: the loopback back end for manual runs of the application.
// Prints "listening on http://127.0.0.1:<port>" once it accepts requests.

#include "fakebackend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

void say(const QString &line)
{
    // Flushed at once because stdout is fully buffered when it is a pipe, and a process reading
    // this output through a pipe would otherwise see the line late.
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

int fail(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stderr);
    // Returns the exit status so that main can end with "return fail(...)".
    return 1;
}

// A seed file is one JSON object: collection name → list of records, and optionally
// "holidays": year → list of holidays.
bool loadSeed(FakeBackend &fake, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // Unreadable JSON, a top-level list and "{}" all come out as an empty object here, so the one
    // check below refuses each of them.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.isEmpty()) {
        *error = QStringLiteral("%1 is not a JSON object of collections").arg(path);
        return false;
    }
    // Stops at the first collection that is not a list or that seed() refuses; collections read
    // before it stay in the fake, but main then exits.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == QLatin1String("holidays")) {
            const QJsonObject years = it.value().toObject();
            // Each year key is turned into a number and its value into a list; this branch never
            // fails the load.
            for (auto y = years.begin(); y != years.end(); ++y)
                fake.seedHolidays(y.key().toInt(), y.value().toArray());
        } else if (!it.value().isArray() || !fake.seed(it.key(), it.value().toArray())) {
            *error = QStringLiteral("%1: \"%2\" is not a collection of objects").arg(path, it.key());
            return false;
        }
    }
    return true;
}

// A script file is one JSON list of scripts, tried in order: {"method": "GET", "path":
// "/sprint/", "action": "", "status": 200, "body": "..." or "bodyFile": "reply.json",
// "delayMs": 0, "dripMs": 0, "drop": false, "times": 1}. Only "path" is required; a relative
// "bodyFile" is read from the script file's folder.
bool loadScripts(FakeBackend &fake, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray()) {
        *error = QStringLiteral("%1 is not a JSON list of scripts").arg(path);
        return false;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QJsonValue &value : doc.array()) {
        const QJsonObject o = value.toObject();
        if (!o.value(QLatin1String("path")).isString()) {
            *error = QStringLiteral("%1: every script needs a \"path\"").arg(path);
            return false;
        }
        FakeBackend::Script script;
        // When "status" is left out, the script keeps the default status of FakeBackend::Script.
        if (o.contains(QLatin1String("status")))
            script.status = o.value(QLatin1String("status")).toInt();
        if (o.contains(QLatin1String("body")))
            script.body = o.value(QLatin1String("body")).toString().toUtf8();
        // Read after "body", so when a script has both, the file's bytes win.
        if (o.contains(QLatin1String("bodyFile"))) {
            QFile body(folder.absoluteFilePath(o.value(QLatin1String("bodyFile")).toString()));
            if (!body.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("cannot read %1").arg(body.fileName());
                return false;
            }
            script.body = body.readAll();
        }
        script.delayMs = o.value(QLatin1String("delayMs")).toInt();
        script.dripMs = o.value(QLatin1String("dripMs")).toInt();
        script.drop = o.value(QLatin1String("drop")).toBool();
        // A missing "times" counts as 1; a missing "delayMs", "dripMs" or "drop" gives 0 or false.
        script.times = o.value(QLatin1String("times")).toInt(1);
        // A missing "method" or "action" is passed on as an empty string.
        fake.script(o.value(QLatin1String("method")).toString(), o.value(QLatin1String("path")).toString(),
                    o.value(QLatin1String("action")).toString(), script);
    }
    return true;
}

// The password comes from a file (or standard input for "-"), never from the command line.
std::optional<QString> readPassword(const QString &path)
{
    QFile file;
    // "-" reads the password from standard input; any other value names a file.
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        return std::nullopt;
    QString password = QString::fromUtf8(file.readLine());
    // Only the first line counts, and its line end, "\n" or "\r\n", is cut off, so a file saved
    // either way gives the same password.
    while (password.endsWith(u'\n') || password.endsWith(u'\r'))
        password.chop(1);
    // An empty first line is treated like an unreadable file, so main exits instead of setting an
    // empty password.
    if (password.isEmpty())
        return std::nullopt;
    return password;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmarine-fake-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback stand-in for the Daduded back end and the "
                                                    "public-holidays service."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free one)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Serve the demo agency, dated around today."));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Load collections from a JSON file."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption login(QStringLiteral("login"), QStringLiteral("Service account login (default: demo)."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"),
                                          QStringLiteral("Read the service account password from FILE "
                                                         "(\"-\": standard input). Default: velmarine-demo."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption scripts(QStringLiteral("script"),
                                     QStringLiteral("Scripted replies from a JSON file (see main.cpp)."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Print one line per request."));
    parser.addOptions({port, demo, seed, login, passwordFile, scripts, verbose});
    parser.process(app);

    bool portOk = false;
    // toUInt fails on text and on a minus sign, and the range check refuses values above 65535; 0
    // leaves the choice of port to listen().
    const uint portNumber = parser.value(port).toUInt(&portOk);
    if (!portOk || portNumber > 65535)
        return fail(QStringLiteral("--port takes a number from 0 to 65535"));

    FakeBackend fake;
    // The demo data, when asked for, goes in before the seed file, and the scripts are loaded
    // after both.
    if (parser.isSet(demo))
        fake.seedDemo(QDate::currentDate());
    if (parser.isSet(seed)) {
        QString error;
        if (!loadSeed(fake, parser.value(seed), &error))
            return fail(error);
    }
    if (parser.isSet(scripts)) {
        QString error;
        if (!loadScripts(fake, parser.value(scripts), &error))
            return fail(error);
    }
    // Credentials are set only when one of the two options is given; with only --login the default
    // password is kept, and with only --password-file the login stays "demo".
    if (parser.isSet(login) || parser.isSet(passwordFile)) {
        std::optional<QString> password = QStringLiteral("velmarine-demo");
        if (parser.isSet(passwordFile))
            password = readPassword(parser.value(passwordFile));
        if (!password)
            return fail(QStringLiteral("no password could be read from --password-file"));
        fake.setCredentials(parser.isSet(login) ? parser.value(login) : QStringLiteral("demo"), *password);
    }
    if (parser.isSet(verbose)) {
        // The request is looked up by its index in the log and copied, then printed as method,
        // path and status.
        QObject::connect(&fake, &FakeBackend::requestLogged, &fake, [&fake](int index) {
            const FakeBackend::LoggedRequest r = fake.requests().at(index);
            say(QStringLiteral("%1 %2 → %3")
                    .arg(QString::fromLatin1(r.method), QString::fromLatin1(r.path))
                    .arg(r.status));
        });
    }
    if (!fake.listen(quint16(portNumber)))
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(portNumber));
    // Printed only after listen() succeeded, so the line appears once requests can be accepted.
    say(QStringLiteral("listening on %1").arg(fake.holidaysBaseUrl().toString()));
    // Runs until the process is stopped; the fake answers from the event loop.
    return app.exec();
}
