#pragma once
// The store's parts, made together from one environment: the session with the back end, the
// reference data and the week. Each part owns its data and publishes it with its own signals.
// The application's store (DadudedAPI) makes its own parts; tests and the preview program make
// them, reach a part's own operations, and build a store over them.

#include "storeenvironment.h"

#include <memory>

class QNetworkAccessManager;
class SecretStore;
class StoreReference;
class StoreSession;
class StoreWeek;

class StoreParts {
public:
    // What the environment leaves unset is the application's: the shared settings and sync
    // store, a keychain and a network manager of the parts' own, the clock, the diagnostics
    // printer, and the addresses read from "dadudedBaseURL" and "holidaysBaseURL".
    explicit StoreParts(StoreEnvironment environment);
    // Aborts every request still in flight first, while the parts are whole.
    ~StoreParts();
    StoreParts(const StoreParts &) = delete;
    StoreParts &operator=(const StoreParts &) = delete;

    // Complete: every service set.
    const StoreEnvironment &environment() const { return m_env; }
    StoreSession &session() const { return *m_session; }
    StoreReference &reference() const { return *m_reference; }
    StoreWeek &week() const { return *m_week; }

private:
    StoreEnvironment m_env;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    std::unique_ptr<SecretStore> m_ownSecrets;
    // Declared after m_env, which they read; each after the parts it uses.
    std::unique_ptr<StoreSession> m_session;
    std::unique_ptr<StoreReference> m_reference;
    std::unique_ptr<StoreWeek> m_week;
};
