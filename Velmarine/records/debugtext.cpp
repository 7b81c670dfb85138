/*
 * Renders texts, lists, maps and optional texts as quoted, escaped debug strings. The list, map
 * and optional forms all build on text(), which escapes each code point and relies on
 * Diagnostics::isUnsafeInLine for characters that have no short escape.
 */
#include "debugtext.h"

#include "diagnostics.h"

namespace DebugText {

QString text(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (const char32_t c : value.toUcs4()) {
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
            if (Diagnostics::isUnsafeInLine(c))
                out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
            else
                out += QString::fromUcs4(&c, 1);
        }
    }
    out += u'"';
    return out;
}

QString list(const QStringList &values)
{
    QStringList parts;
    parts.reserve(values.size());
    for (const QString &v : values)
        parts.append(text(v));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

QString map(const QMap<QString, QString> &values)
{
    // An empty map gets its own form, while an empty list still renders as [].
    if (values.isEmpty())
        return QStringLiteral("[:]");
    QStringList parts;
    for (auto it = values.begin(); it != values.end(); ++it)
        parts.append(text(it.key()) + QStringLiteral(": ") + text(it.value()));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

QString optional(const std::optional<QString> &value)
{
    return value ? QStringLiteral("Optional(%1)").arg(text(*value)) : QStringLiteral("nil");
}

} // namespace DebugText
