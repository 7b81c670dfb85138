/*
 * Gives a QPushButton a filled look from one tint through a style sheet: solid while enabled,
 * darker while pressed, and faded while disabled.
 */
#include "buttonstyle.h"

#include "helpers.h"

#include <QPushButton>

namespace ButtonStyle {

QColor purple()
{
    return QColor(0xAF, 0x52, 0xDE);
}

void prominent(QPushButton *button, const QColor &tint)
{
    const QString fill = QStringLiteral("#") + hexString(tint);
    // QColor::darker(120) divides the colour's value by 1.2, which gives the pressed fill.
    const QString pressed = QStringLiteral("#") + hexString(tint.darker(120));
    // An alpha of 110 out of 255 keeps the disabled fill at a bit over 40% opacity.
    const QString faded = QStringLiteral("rgba(%1, %2, %3, 110)").arg(tint.red()).arg(tint.green()).arg(tint.blue());
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 6px; padding: 5px 14px; font-weight: 600; }"
                                         "QPushButton:pressed { background: %2; }"
                                         "QPushButton:disabled { background: %3; color: rgba(255, 255, 255, 190); }")
                              .arg(fill, pressed, faded));
    button->setAutoDefault(false);
}

} // namespace ButtonStyle
