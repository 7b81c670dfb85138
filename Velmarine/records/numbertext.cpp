/*
 * Parses strict decimal integers and writes numbers with no decimals when whole and one decimal
 * otherwise, using printf's rounding.
 */
#include "numbertext.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

std::optional<qint64> decimalInteger(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^-?[0-9]+$)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Reached only for digit strings too large for qint64, such as twenty nines; those give
    // nullopt rather than a clamped value.
    if (!ok)
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    // The C library's printf rounding (Qt's own formatter rounds differently).
    char buffer[64];
    // Any nonzero fraction keeps one decimal, so 2.46 gives "2.5" and 0.04 gives "0.0", not "0".
    std::snprintf(buffer, sizeof buffer, value - std::trunc(value) == 0 ? "%.0f" : "%.1f", value);
    return QString::fromLatin1(buffer);
}
