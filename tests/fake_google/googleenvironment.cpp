/*
 * Sets up a test's Google surroundings and later searches them for leaked secrets. The constructor
 * starts the fake and points the four Google settings at its addresses. It then puts a following
 * browser in the shared opener slot and starts collecting diagnostic lines, plus Qt messages
 * through a chained message handler. The destructor stops collection, restores the previous
 * handler and empties the slot. secretSightings() checks each collected line and message, and each
 * file under the temporary folder, against what the fake handed out.
 */
#include "googleenvironment.h"

#include "diagnostics.h"
#include "serviceslots.h"

#include <QDirIterator>
#include <QFile>
#include <QMutex>

namespace {

// Guards the collection pointer, since Qt may call a message handler from any thread.
QMutex messagesMutex;
QStringList *messages = nullptr;
QtMessageHandler previousHandler = nullptr;

// Keeps the text only while collection is on (a non-null list), then passes it on to the
// previously installed handler so normal output still appears.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker lock(&messagesMutex);
        if (messages)
            messages->append(text);
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

QStringList &qtMessages()
{
    static QStringList list;
    return list;
}

// What must never leave memory or the keychain.
bool holdsSecret(const QString &text, const QStringList &secrets)
{
    // Any mention of a bearer token or an Authorization header counts even without a known secret;
    // each secret also counts in percent-encoded form, as it would appear in a URL or form body.
    if (text.contains(QLatin1String("Bearer "), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("Authorization"), Qt::CaseInsensitive))
        return true;
    return std::any_of(secrets.begin(), secrets.end(), [&](const QString &secret) {
        return text.contains(secret) || text.contains(QString::fromLatin1(QUrl::toPercentEncoding(secret)));
    });
}

} // namespace

GoogleEnvironment::GoogleEnvironment()
    : settings(std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini"))))
{
    google.listen();
    settings->setValue(QStringLiteral("googleAuthURL"), google.authUrl().toString());
    settings->setValue(QStringLiteral("googleTokenURL"), google.tokenUrl().toString());
    settings->setValue(QStringLiteral("googleUserInfoURL"), google.userInfoUrl().toString());
    settings->setValue(QStringLiteral("googleCalendarURL"), google.calendarBase().toString());
    auto opener = std::make_unique<FollowingBrowser>();
    browser = opener.get();
    BrowserOpenerSlot::setShared(std::move(opener));
    m_sink = Diagnostics::addSink([this](const QString &line) { m_lines.append(line); });
    QMutexLocker lock(&messagesMutex);
    qtMessages().clear();
    messages = &qtMessages();
    previousHandler = qInstallMessageHandler(recordMessage);
}

GoogleEnvironment::~GoogleEnvironment()
{
    {
        QMutexLocker lock(&messagesMutex);
        messages = nullptr;
    }
    qInstallMessageHandler(previousHandler);
    Diagnostics::removeSink(m_sink);
    BrowserOpenerSlot::setShared(nullptr);
}

QStringList GoogleEnvironment::secretSightings() const
{
    const QStringList secrets = google.secretsHandedOut();
    QStringList found;
    for (const QString &line : m_lines) {
        if (holdsSecret(line, secrets))
            found.append(QStringLiteral("line: ") + line);
    }
    {
        QMutexLocker lock(&messagesMutex);
        for (const QString &message : qtMessages()) {
            if (holdsSecret(message, secrets))
                found.append(QStringLiteral("Qt message: ") + message);
        }
    }
    // Flushes the settings first, so the file scan also sees values still held in memory.
    settings->sync();
    QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && holdsSecret(QString::fromUtf8(file.readAll()), secrets))
            found.append(QStringLiteral("file ") + file.fileName());
    }
    return found;
}
