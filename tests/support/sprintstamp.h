#pragma once
// A copy of a sprint as made with another back-end stamp: `last_update` is given when a
// sprint is made and cannot be assigned, so tests remake the record through its JSON form.

#include "sprint.h"

inline records::Sprint withLastUpdate(const records::Sprint &sprint, const QString &stamp)
{
    QJsonObject o = json::encodeValue(sprint).toObject();
    o.insert(QStringLiteral("last_update"), stamp);
    return json::decode<records::Sprint>(QJsonValue(o));
}
