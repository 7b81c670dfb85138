/*
 * Builds a push button whose whole look comes from one style sheet using the palette's highlight,
 * dark and mid roles; the caller's alignment only picks the style's text-align value, left or
 * center.
 */
#include "prominentbutton.h"

#include <QPushButton>

QPushButton *makeProminentButton(const QString &text, QWidget *parent, ProminentText align)
{
    auto *button = new QPushButton(text, parent);
    // No focus, so Tab passes it by and a click leaves focus on the control that had it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    const QString textAlign = align == ProminentText::leading ? QStringLiteral("left") : QStringLiteral("center");
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: palette(highlight); color: palette(highlighted-text);"
                       " border: none; border-radius: 5px; padding: 3px 8px; text-align: %1; }"
                       "QPushButton:pressed { background: palette(dark); }"
                       "QPushButton:disabled { background: palette(midlight); color: palette(mid); }")
            .arg(textAlign));
    return button;
}
