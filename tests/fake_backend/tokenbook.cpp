/*
 * Keeps the service account and the tokens handed out. issue draws a random token and stores its
 * expiry computed on the book's clock. isLive, which the router calls on each back-end request
 * after login, checks a token against that same clock, so a test that moves the clock ages every
 * token at once.
 */
#include "tokenbook.h"

#include <QRandomGenerator>

namespace Fake {

void TokenBook::setCredentials(const QString &login, const QString &password)
{
    m_login = login;
    m_password = password;
}

bool TokenBook::matches(const QString &login, const QString &password) const
{
    return login == m_login && password == m_password;
}

QDateTime TokenBook::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); // UTC: immune to zone changes in tests
}

QString TokenBook::issue()
{
    // Four random 32-bit words give 32 hex digits. Each call adds a new key, so tokens issued
    // earlier stay live.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString token = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
    m_tokens.insert(token, m_expiresIn ? std::optional(now().addSecs(*m_expiresIn)) : std::nullopt);
    return token;
}

bool TokenBook::isLive(const QString &token) const
{
    const auto it = m_tokens.constFind(token);
    if (it == m_tokens.constEnd())
        return false;
    // A token without expiry is always live. One with an expiry is live strictly before it: issued
    // at 10:00 with 3600 seconds, it is refused from 11:00:00 on.
    return !it->has_value() || now() < **it;
}

QStringList TokenBook::liveTokens() const
{
    QStringList out;
    for (auto it = m_tokens.constBegin(); it != m_tokens.constEnd(); ++it) {
        if (isLive(it.key()))
            out.append(it.key());
    }
    return out;
}

} // namespace Fake
