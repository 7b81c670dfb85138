/*
 * Converts colours to and from the six-digit hexadecimal text that the back end stores.
 */
#include "hexcolor.h"

#include <algorithm>

QString hexString(const QColor &color)
{
    if (!color.isValid())
        return QStringLiteral("000000");
    const QColor rgb = color.spec() == QColor::Rgb || color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    // Truncates rather than rounds, so a component of 0.5 gives 127 (7F); the clamp bounds
    // extended-RGB components that fall outside 0 to 1.
    const auto channel = [](float component) { return std::clamp(int(double(component) * 255.0), 0, 255); };
    return QString::asprintf("%02X%02X%02X", channel(rgb.redF()), channel(rgb.greenF()), channel(rgb.blueF()));
}

QColor colorFromHex(const QString &text)
{
    QString t = text;
    t.remove(u'#');
    if (t.size() != 6)
        return QColor(0, 0, 0);
    // Read like strtoul: leading blanks skipped, optional 0x, stop at the first non-digit.
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X'))
        i += 2;
    quint32 v = 0;
    bool any = false;
    const auto hexDigit = [](char16_t c) {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    for (; i < t.size(); ++i) {
        const int d = hexDigit(t[i].unicode());
        if (d < 0)
            break;
        // At most six digits are read, so v stays within 24 bits. A stop at a non-digit keeps what
        // came before it: "12zz34" gives 0x12, which is blue 18 with red and green 0.
        v = v * 16 + quint32(d);
        any = true;
    }
    if (!any)
        return QColor(0, 0, 0);
    return QColor::fromRgbF(float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f);
}
