#include "secretstore.h"

#include "error.h"

#include <QLibrary>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {

// Runs a keychain job to its end and turns a failure into an Error. The message names
// the entry, never its value.
QCoro::Task<void> runJob(QKeychain::Job &job, bool missingIsFine)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() == QKeychain::NoError || (missingIsFine && job.error() == QKeychain::EntryNotFound))
        co_return;
    throw Error(QStringLiteral("Keychain"), int(job.error()),
                QStringLiteral("keychain entry \"%1\": %2").arg(job.key(), job.errorString()));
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
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    co_await runJob(job, true);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return job.textData();
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QString value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    co_await runJob(job, false);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    co_await runJob(job, true);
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
