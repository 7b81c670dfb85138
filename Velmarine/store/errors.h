#pragma once
// The store's failures. All derive from Error (domain, code, description).

#include "error.h"

// The back end or the holidays service is not configured (or its address was refused).
class NotConfiguredError : public Error {
public:
    explicit NotConfiguredError(const QString &what);
};

// The service account is incomplete: no login name in "dadudedLogin", or no password in the
// keychain (velmarine --set-password stores it).
class ServiceAccountMissingError : public NotConfiguredError {
public:
    ServiceAccountMissingError(bool loginMissing, bool passwordMissing);
    bool loginMissing() const { return m_loginMissing; }
    bool passwordMissing() const { return m_passwordMissing; }

private:
    bool m_loginMissing;
    bool m_passwordMissing;
};

// The back end refused the service account's login, and then the request that went out with
// the token there was: the refused login is why it failed. `message` is the login reply's.
class LoginRefusedError : public Error {
public:
    explicit LoginRefusedError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A transport failure: no network, refused connection, timeout, TLS failure.
class NetworkError : public Error {
public:
    NetworkError(int code, const QString &description);
};

// A reply body past the size cap: the request was aborted as soon as the cap was passed.
class ReplyTooLargeError : public NetworkError {
public:
    explicit ReplyTooLargeError(qint64 limit);
};

// A reply whose status is outside 200-299, or an empty body where one is required.
class HttpStatusError : public Error {
public:
    HttpStatusError(int status, const QString &description);
    int status() const { return code(); }
};

// The operation was cancelled (its load was replaced by a newer one).
class CancelledError : public Error {
public:
    CancelledError();
};

// A reply that does not hold what was asked for (a project that does not come back).
class BadServerResponseError : public Error {
public:
    explicit BadServerResponseError(const QString &description);
};

// A write of the week the back end refused: a reply with "success" false (a sprint, a
// booking, a post-it, a colour), or a change of a shared sprint that some of its people's
// copies refused. Every refused change fails with one of these.
class RefusedChangeError : public Error {
public:
    explicit RefusedChangeError(const QString &description);

protected:
    RefusedChangeError(QString domain, const QString &description);
};

// A sprint the back end did not take, created or updated: a refusal under a domain of its own.
class SprintCreationError : public RefusedChangeError {
public:
    explicit SprintCreationError(const QString &description);
};

// A request refused before sending (an unreadable date, a token that would inject headers).
class InvalidRequestError : public Error {
public:
    explicit InvalidRequestError(const QString &description);
};
