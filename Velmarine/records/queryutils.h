#pragma once
// The one module that writes values into query texts. Every value put between quotes
// in a query goes through here, so a hostile value stays one literal value.

#include <QString>
#include <QStringList>

namespace QueryUtils {

// ["a","b"]: each text with backslashes doubled then quotes escaped, joined by ",".
QString quotedList(const QStringList &items);

// One identifier between double quotes, escaped like an item of quotedList.
QString quoted(const QString &item);

// ["a", "b"]: the standard textual form of a list of texts (comma and blank; quotes,
// apostrophes and backslashes escaped; control characters as escape sequences).
QString standardList(const QStringList &items);

// Lines joined by a single line feed, no line feed at the end.
QString lines(const QStringList &lines);

} // namespace QueryUtils
