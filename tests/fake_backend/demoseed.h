#pragma once
// The demo agency: what `velmarine-fake-backend --demo` serves, dated around a given day
// so that the application opens on a filled week. Keys are collection names.

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QString>

namespace Fake {

QHash<QString, QJsonArray> demoData(const QDate &today);

} // namespace Fake
