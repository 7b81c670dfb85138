#pragma once
// The back end's writes: the JSON body {"action": ..., "data": {...}} of a POST, PUT or
// DELETE, checked as strictly as the real service (exact keys, JSON types, no null, the
// method that goes with the action) and applied to the stored collections.

#include "collections.h"
#include "httprequest.h"

#include <QDateTime>

namespace Fake {

// `route` is the request path under the back-end base ("/sprint/"). Every reply is decided
// here, including the 400s; `detail` receives why a body was refused.
HttpReply handleWrite(const QByteArray &route, const HttpRequest &request, Collections &collections,
                      const QDateTime &now, QString *detail);

// Whether `route` takes writes at all (its other methods than GET are then answered here).
bool routeTakesWrites(const QByteArray &route);

// The reply bodies shared with the reads.
HttpReply jsonReply(int status, const QJsonObject &body);
HttpReply failure(int status, const QString &message, QString *detail = nullptr, const QString &why = {});

} // namespace Fake
