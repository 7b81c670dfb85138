/*
 * Header lookup and status-line text for the fake's requests and replies. findHeader walks the
 * list in arrival order and returns a pointer to the first pair whose name matches without regard
 * to case, so a repeated header answers with its first value. hasHeader and header are thin
 * wrappers over that walk. reasonPhrase maps the statuses the fake sends to their phrases.
 */
#include "httprequest.h"

namespace Fake {

const std::pair<QByteArray, QByteArray> *findHeader(const HeaderList &headers, QByteArrayView name)
{
    for (const auto &h : headers) {
        // The returned pointer points into `headers`, so it is good only while that list is
        // neither changed nor destroyed.
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            return &h;
    }
    return nullptr;
}

bool HttpRequest::hasHeader(QByteArrayView name) const
{
    return findHeader(headers, name) != nullptr;
}

QByteArray HttpRequest::header(QByteArrayView name) const
{
    const auto *h = findHeader(headers, name);
    // A missing header and one sent with an empty value both give an empty array here; hasHeader
    // tells them apart.
    return h ? h->second : QByteArray();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 205:
        return "Reset Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        // Any status not listed, say 418, still gets a non-empty phrase, so every status line
        // carries some reason text.
        return "Status";
    }
}

} // namespace Fake
