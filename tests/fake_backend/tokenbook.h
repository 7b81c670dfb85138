#pragma once
// The fake's side of the login: the service account, the tokens it handed out with their
// expiry on the server's clock, and that clock (real time unless a test pins it).

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace Fake {

class TokenBook {
public:
    void setCredentials(const QString &login, const QString &password);
    bool matches(const QString &login, const QString &password) const;

    // Lifetime announced in "expires_in" and applied on the server; none: no "expires_in"
    // and the token never expires.
    void setExpiresIn(std::optional<qint64> seconds) { m_expiresIn = seconds; }
    std::optional<qint64> expiresIn() const { return m_expiresIn; }
    void setTokenOmitted(bool omitted) { m_tokenOmitted = omitted; }
    bool tokenOmitted() const { return m_tokenOmitted; }

    QString issue();
    bool isLive(const QString &token) const;
    QStringList liveTokens() const;
    void revokeAll() { m_tokens.clear(); }

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const;

private:
    QString m_login = QStringLiteral("demo");
    QString m_password = QStringLiteral("velmarine-demo");
    std::optional<qint64> m_expiresIn = 3600;
    bool m_tokenOmitted = false;
    QHash<QString, std::optional<QDateTime>> m_tokens; // token → expiry (none: never)
    std::function<QDateTime()> m_clock;
};

} // namespace Fake
