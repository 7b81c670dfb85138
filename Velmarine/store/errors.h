#pragma once
// The store's failures. All derive from Error (domain, code, description).

#include "error.h"

// The back end or the holidays service is not configured (or its address was refused).
class NotConfiguredError : public Error {
public:
    explicit NotConfiguredError(const QString &what);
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

// A refused sprint creation.
class SprintCreationError : public Error {
public:
    explicit SprintCreationError(const QString &description);
};

// A write the back end answered with "success" false (a booking, a post-it, a colour), or a
// change of a shared sprint that some of its people's copies refused.
class RefusedChangeError : public Error {
public:
    explicit RefusedChangeError(const QString &description);
};

// A request refused before sending (an unreadable date, a token that would inject headers).
class InvalidRequestError : public Error {
public:
    explicit InvalidRequestError(const QString &description);
};
