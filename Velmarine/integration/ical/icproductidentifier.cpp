/*
 * Cuts the raw PRODID at each "//" and keeps the pieces, in order, that are neither empty nor "-".
 */
#include "icproductidentifier.h"

namespace iCalendarParser {

QStringList ICProductIdentifier::segments() const
{
    QStringList kept;
    for (const QString &piece : raw.split(QStringLiteral("//"))) {
        if (!piece.isEmpty() && piece != u"-")
            kept.append(piece);
    }
    return kept;
}

} // namespace iCalendarParser
