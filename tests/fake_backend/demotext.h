#pragma once
// Small helpers of the demo tables: texts given as C strings, nullptr for a field the record
// does not have.

#include <QJsonObject>
#include <QString>

namespace Fake::Demo {

using Text = const char *;

inline QString s(Text t)
{
    return QString::fromUtf8(t);
}

inline void put(QJsonObject &o, const char *key, Text value)
{
    if (value)
        o.insert(QLatin1String(key), s(value));
}

} // namespace Fake::Demo
