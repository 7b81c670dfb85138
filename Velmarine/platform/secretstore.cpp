#include "secretstore.h"

#include "error.h"

#include <QCoreApplication>
#include <QFuture>
#include <QLibrary>
#include <QPromise>
#include <QThread>
#include <functional>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qt6keychain/keychain.h>

namespace {

// What a keychain job left behind, handed from the keychain's thread to the caller's.
struct JobOutcome {
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
    QString text; // a read's secret
};

// Every keychain job of the process runs on this one thread, in its own event loop. The
// secret service client keeps per-process state tied to the loop that first used it, so its
// jobs never move between loops; and a job goes on while the main thread is busy (building
// the window at start-up, say) instead of waiting for that thread's loop at every step of
// its conversation with the service. Started on the first job; stopped with the
// application object.
class KeychainThread {
public:
    static QObject *context()
    {
        static KeychainThread *running = nullptr;
        if (!running) {
            running = new KeychainThread;
            qAddPostRoutine([] {
                delete running;
                running = nullptr;
            });
        }
        return running->m_context;
    }

private:
    KeychainThread()
        : m_context(new QObject)
    {
        m_thread.setObjectName(QStringLiteral("keychain"));
        m_context->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread.start();
    }
    ~KeychainThread()
    {
        // A job still under way is dropped: its caller's wait ends as a failure.
        m_thread.quit();
        m_thread.wait();
    }

    QThread m_thread;
    QObject *m_context;
};

// Runs on the keychain's thread the job that make builds there, and waits for its end on the
// caller's. A failure becomes an Error naming the entry, never its value.
QCoro::Task<JobOutcome> runJob(std::function<QKeychain::Job *()> make, QString key, bool missingIsFine)
{
    // The outcome is written on the keychain's thread before the promise finishes, and read
    // here only once its future has.
    auto outcome = std::make_shared<std::optional<JobOutcome>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> ended = promise->future();
    promise->start();
    QObject *context = KeychainThread::context();
    QMetaObject::invokeMethod(
        context,
        [context, make = std::move(make), promise = std::move(promise), outcome] {
            // Owned by the thread's context: a job the stopping thread cuts short goes with it,
            // and its dropped promise ends the caller's wait without an outcome.
            QKeychain::Job *job = make();
            job->setParent(context);
            job->setAutoDelete(false);
            job->setInsecureFallback(false);
            QObject::connect(job, &QKeychain::Job::finished, job, [job, promise, outcome] {
                JobOutcome &o = outcome->emplace();
                o.error = job->error();
                o.errorString = job->errorString();
                if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
                    o.text = read->textData();
                promise->finish();
                job->deleteLater();
            });
            job->start();
        },
        Qt::QueuedConnection);
    co_await ended;
    if (!*outcome)
        throw Error(QStringLiteral("Keychain"), int(QKeychain::OtherError),
                    QStringLiteral("keychain entry \"%1\": the keychain stopped").arg(key));
    JobOutcome result = **outcome;
    if (result.error == QKeychain::NoError || (missingIsFine && result.error == QKeychain::EntryNotFound))
        co_return result;
    throw Error(QStringLiteral("Keychain"), int(result.error),
                QStringLiteral("keychain entry \"%1\": %2").arg(key, result.errorString));
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service)
    : m_service(std::move(service))
{
}

void KeychainSecretStore::loadClientLibrary()
{
    // The name and version the keychain asks for. Never unloaded, as the keychain's own.
    QLibrary library(QStringLiteral("secret-1"), 0);
    library.load();
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    // Named, not a temporary of the awaited call: GCC 12 destroys such temporaries twice.
    std::function<QKeychain::Job *()> make = [service = m_service, key] {
        auto *job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        return job;
    };
    const JobOutcome outcome = co_await runJob(std::move(make), key, true);
    if (outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return outcome.text;
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QString value)
{
    std::function<QKeychain::Job *()> make = [service = m_service, key, value] {
        auto *job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(value);
        return job;
    };
    co_await runJob(std::move(make), key, false);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    std::function<QKeychain::Job *()> make = [service = m_service, key] {
        auto *job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        return job;
    };
    co_await runJob(std::move(make), key, true);
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key)
{
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> MemorySecretStore::write(QString key, QString value)
{
    values.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecretStore::remove(QString key)
{
    values.remove(key);
    co_return;
}
