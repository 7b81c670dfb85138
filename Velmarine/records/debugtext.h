#pragma once
// The debug renderings that diagnostic lines (and two query lists) use: a text in quotes with
// quotes, apostrophes, backslashes and control characters escaped; a list as ["a", "b"]; a
// map as ["k": "v"] (an empty one as [:]); an optional text as Optional("x") or nil.

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace DebugText {

QString text(const QString &value);
QString list(const QStringList &values);
QString map(const QMap<QString, QString> &values);
QString optional(const std::optional<QString> &value);

} // namespace DebugText
