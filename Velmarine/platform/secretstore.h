#pragma once
// Where secrets live: the system keychain (Secret Service through QtKeychain, service
// "Velmarine", no insecure fallback), or memory for tests. Secrets never go anywhere else.

#include <QHash>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret, or nothing when no entry exists. Throws Error when the keychain fails.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Velmarine"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    // Loads the client library the keychain loads on its first job (the secret service's, on
    // the desktops where the keychain speaks to it), so that the first read does not load it:
    // safe on any thread, and the keychain's own load then finds it loaded.
    static void loadClientLibrary();

private:
    QString m_service;
};

class MemorySecretStore : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QHash<QString, QString> values;
};
