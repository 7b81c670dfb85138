/*
 * Quotes query values. quoted escapes backslashes and then double quotes, quotedList joins those
 * quoted items with commas, and standardList hands the whole list to DebugText::list.
 */
#include "queryutils.h"

#include "debugtext.h"

namespace QueryUtils {

QString quoted(const QString &item)
{
    QString s = item;
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'"', QStringLiteral("\\\""));
    return u'"' + s + u'"';
}

QString quotedList(const QStringList &items)
{
    QStringList quotedItems;
    quotedItems.reserve(items.size());
    for (const QString &item : items)
        quotedItems.append(quoted(item));
    return u'[' + quotedItems.join(u',') + u']';
}

QString standardList(const QStringList &items)
{
    return DebugText::list(items);
}

QString lines(const QStringList &lines)
{
    return lines.join(u'\n');
}

} // namespace QueryUtils
