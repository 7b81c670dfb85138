// The store's parts: the environment completed, the addresses checked, the parts made.

#include "storeparts.h"

#include "baseurl.h"
#include "clock.h"
#include "diagnostics.h"
#include "secretstore.h"
#include "settings.h"
#include "storereference.h"
#include "storesession.h"
#include "storeweek.h"
#include "syncstore.h"

#include <QNetworkAccessManager>

namespace {

// Takes the override or else the setting, and checks it against the required path; a refused
// address is printed with its problem and yields no URL.
std::optional<QUrl> configuredUrl(const std::optional<QString> &override, Settings &settings,
                                  const SettingKey<QString> &key, const QString &requiredPath,
                                  const std::function<void(const QString &)> &print)
{
    // A set override is used as given, without reading the setting.
    const QString text = override ? *override : settings.get(key);
    const BaseUrlCheck check = checkBaseUrl(text, requiredPath);
    if (!check.url)
        print(
            QStringLiteral("⚠️ %1 refusée (%2) : aucune requête ne sera envoyée").arg(key.name, check.problem));
    return check.url;
}

} // namespace

StoreParts::StoreParts(StoreEnvironment environment)
    : m_env(std::move(environment))
{
    if (!m_env.settings)
        m_env.settings = &Settings::shared();
    if (!m_env.syncStore)
        m_env.syncStore = &SyncStore::shared();
    // The parts own only the services they create here; those passed in stay the caller's.
    if (!m_env.secrets) {
        m_ownSecrets = std::make_unique<KeychainSecretStore>();
        m_env.secrets = m_ownSecrets.get();
    }
    if (!m_env.network) {
        m_ownNetwork = std::make_unique<QNetworkAccessManager>();
        m_env.network = m_ownNetwork.get();
    }
    // The defaults are filled before any part is made, since each part reads the completed
    // environment.
    if (!m_env.clock)
        m_env.clock = [] { return Clock::now(); };
    if (!m_env.diagnostics)
        m_env.diagnostics = [](const QString &line) { Diagnostics::print(line); };

    // Built in dependency order: the reference takes the session, and the week takes both, so each
    // must exist before the next.
    m_session =
        std::make_unique<StoreSession>(m_env, configuredUrl(m_env.baseURL, *m_env.settings, SettingKeys::dadudedBaseURL,
                                                            QStringLiteral("/api/v2"), m_env.diagnostics));
    // The holidays address is checked without a required path.
    m_reference =
        std::make_unique<StoreReference>(*m_session, m_env,
                                         configuredUrl(m_env.holidaysBaseURL, *m_env.settings,
                                                       SettingKeys::holidaysBaseURL, QString(), m_env.diagnostics));
    m_week = std::make_unique<StoreWeek>(m_env, *m_session, *m_reference);
}

// The members are destroyed after this body in reverse declaration order: week first, session
// last.
StoreParts::~StoreParts()
{
    // The operations awaiting those replies finish with a cancellation instead of resuming
    // on parts that are gone.
    m_session->cancelAll();
}
