/*
 * Constructors that give each store failure its domain, code and description. Most use code 1;
 * network and HTTP errors carry the transport or status code, and subclasses pass through their
 * base's constructor, so a catch on the base also takes them.
 */
#include "errors.h"

#include "replylimits.h"

#include <QNetworkReply>

NotConfiguredError::NotConfiguredError(const QString &what)
    : Error(QStringLiteral("Configuration"), 1, what + QStringLiteral(" is not configured"))
{
}

ServiceAccountMissingError::ServiceAccountMissingError(bool loginMissing, bool passwordMissing)
    : NotConfiguredError(QStringLiteral("the service account"))
    , m_loginMissing(loginMissing)
    , m_passwordMissing(passwordMissing)
{
}

// An empty login reply message gives the plain sentence, with no trailing colon.
LoginRefusedError::LoginRefusedError(const QString &message)
    : Error(QStringLiteral("LoginRefused"), 1,
            message.isEmpty() ? QStringLiteral("the back end refused the login")
                              : QStringLiteral("the back end refused the login: ") + message)
    , m_message(message)
{
}

NetworkError::NetworkError(int code, const QString &description)
    : Error(QStringLiteral("NetworkError"), code, description)
{
}

// The code is the one for unknown content, so catches of NetworkError take this too, and the limit
// is written in the size format.
ReplyTooLargeError::ReplyTooLargeError(qint64 limit)
    : NetworkError(int(QNetworkReply::UnknownContentError),
                   QStringLiteral("the reply is larger than %1").arg(ReplyLimits::sizeText(limit)))
{
}

HttpStatusError::HttpStatusError(int status, const QString &description)
    : Error(QStringLiteral("HTTPError"), status, description)
{
}

CancelledError::CancelledError()
    : Error(QStringLiteral("Cancellation"), 1, QStringLiteral("cancelled"))
{
}

// A fixed domain and code -1011 rather than the generic 1.
BadServerResponseError::BadServerResponseError(const QString &description)
    : Error(QStringLiteral("NSURLErrorDomain"), -1011, description)
{
}

// Delegates with the default domain. Subclasses pass their own domain through the protected
// constructor.
RefusedChangeError::RefusedChangeError(const QString &description)
    : RefusedChangeError(QStringLiteral("RefusedChange"), description)
{
}

RefusedChangeError::RefusedChangeError(QString domain, const QString &description)
    : Error(std::move(domain), 1, description)
{
}

SprintCreationError::SprintCreationError(const QString &description)
    : RefusedChangeError(QStringLiteral("SprintCreationError"), description)
{
}

InvalidRequestError::InvalidRequestError(const QString &description)
    : Error(QStringLiteral("InvalidRequest"), 1, description)
{
}
