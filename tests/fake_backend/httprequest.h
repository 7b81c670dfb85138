#pragma once
// One HTTP request as it arrived on the wire, and the reply chosen for it. The fake keeps
// the raw target and header texts because its checks (and the tests) look at the bytes the
// client really sent, not at a normalised URL.

#include <QByteArray>
#include <QList>
#include <utility>

namespace Fake {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QByteArray target;   // raw request target: path, then "?" and the raw query when present
    QByteArray path;     // the target up to the first "?"
    QByteArray rawQuery; // after the first "?", as sent
    bool hasQuery = false;
    HeaderList headers; // in arrival order, names as sent
    QByteArray body;

    // Case-insensitive header lookup; the first occurrence wins.
    bool hasHeader(QByteArrayView name) const;
    QByteArray header(QByteArrayView name) const;
};

struct HttpReply {
    int status = 200;
    QByteArray body;
    HeaderList headers = {}; // sent as given; a Content-Type here replaces the JSON one
    int dripMs = 0;          // > 0: the body goes out one byte at a time, this long apart
};

// The reason phrase of the status line ("OK", "Not Found", ...).
QByteArray reasonPhrase(int status);

// Case-insensitive header lookup shared by the request and the request log.
const std::pair<QByteArray, QByteArray> *findHeader(const HeaderList &headers, QByteArrayView name);

} // namespace Fake
