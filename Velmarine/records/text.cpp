/*
 * Compares and hashes texts by canonical equivalence. A text with every unit below U+0300 is used
 * as is; any other text is normalised to NFC first, so equal() and hash() agree for composed and
 * decomposed forms.
 */
#include "text.h"

#include <QHash>

namespace text {

bool isTriviallyNfc(QStringView s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x0300)
            return false;
    }
    return true;
}

QString nfc(const QString &s)
{
    return isTriviallyNfc(s) ? s : s.normalized(QString::NormalizationForm_C);
}

bool equal(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Two texts that are already NFC and differ are not equivalent, so no normalisation is paid.
    if (isTriviallyNfc(a) && isTriviallyNfc(b))
        return false;
    return nfc(a) == nfc(b);
}

size_t hash(const QString &s, size_t seed)
{
    return qHash(nfc(s), seed);
}

bool contains(const QStringList &list, const QString &s)
{
    for (const QString &item : list) {
        if (equal(item, s))
            return true;
    }
    return false;
}

} // namespace text
