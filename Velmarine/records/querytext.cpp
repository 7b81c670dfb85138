/*
 * Builds the quoted pieces put into query texts. quoted escapes backslashes and double quotes,
 * quotedList joins quoted items with commas, debugText and standardList write each item in an
 * escaped display form, and lines joins with line feeds.
 */
#include "querytext.h"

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

static QString debugText(const QString &item)
{
    QString out;
    out.reserve(item.size() + 2);
    out += u'"';
    for (const char32_t c : item.toUcs4()) {
        switch (c) {
        case U'\0':
            out += QLatin1String("\\0");
            break;
        case U'\t':
            out += QLatin1String("\\t");
            break;
        case U'\n':
            out += QLatin1String("\\n");
            break;
        case U'\r':
            out += QLatin1String("\\r");
            break;
        case U'"':
        case U'\'':
        case U'\\':
            out += u'\\';
            out += QChar(c);
            break;
        default:
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
                out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
            else
                out += QString::fromUcs4(&c, 1);
        }
    }
    out += u'"';
    return out;
}

QString standardList(const QStringList &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const QString &item : items)
        parts.append(debugText(item));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

QString lines(const QStringList &lines)
{
    return lines.join(u'\n');
}

} // namespace QueryUtils
