/*
 * Fixed RGB values for the palette's names, a lookup from text to nine of them, and a helper that
 * scales a colour's alpha.
 */
#include "namedcolors.h"

#include <QHash>

namespace NamedColors {

QColor blue()
{
    return QColor(0x2F, 0x6F, 0xDB);
}
QColor orange()
{
    return QColor(0xF2, 0x8C, 0x28);
}
QColor pink()
{
    return QColor(0xE8, 0x45, 0x7A);
}
QColor green()
{
    return QColor(0x3B, 0xB5, 0x5C);
}
QColor gray()
{
    return QColor(0x8C, 0x8C, 0x91);
}
QColor red()
{
    return QColor(0xE5, 0x39, 0x35);
}
QColor yellow()
{
    return QColor(0xF5, 0xC5, 0x18);
}
QColor black()
{
    return QColor(0, 0, 0);
}
QColor white()
{
    return QColor(0xFF, 0xFF, 0xFF);
}

QColor purple()
{
    return QColor(0xAF, 0x52, 0xDE);
}

std::optional<QColor> byName(const QString &name)
{
    using Maker = QColor (*)();
    // Built once, on the first call; a lookup matches the exact, case-sensitive name, and purple
    // is left out so that no name in the data yields it.
    static const QHash<QString, Maker> table{
        {QStringLiteral("blue"), &blue},     {QStringLiteral("orange"), &orange}, {QStringLiteral("pink"), &pink},
        {QStringLiteral("green"), &green},   {QStringLiteral("gray"), &gray},     {QStringLiteral("red"), &red},
        {QStringLiteral("yellow"), &yellow}, {QStringLiteral("black"), &black},   {QStringLiteral("white"), &white},
    };
    const auto it = table.constFind(name);
    if (it == table.constEnd())
        return std::nullopt;
    return (*it)();
}

QColor withOpacity(QColor color, double opacity)
{
    // Multiplies the colour's own alpha rather than replacing it: alpha 0.5 with opacity 0.3 gives
    // 0.15, and an opacity outside 0 to 1 is clamped first.
    color.setAlphaF(float(color.alphaF() * qBound(0.0, opacity, 1.0)));
    return color;
}

} // namespace NamedColors
