/*
 * Draws the keyboard-focus ring for hand-drawn controls and decides when the ring shows.
 */
#include "focusmark.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace FocusMark {

bool isShown(const QWidget *widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paint(QPainter &painter, const QRectF &box, double radius, const QPalette &palette)
{
    painter.save();
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.color(QPalette::Active, QPalette::Highlight), width));
    // Moves the ring in by half the pen width so the stroke lies wholly inside box: with width 2
    // and radius 12, the ring is inset 1 and rounded by 11, never below 0.
    const double inset = width / 2;
    const QRectF ring = box.adjusted(inset, inset, -inset, -inset);
    const double r = std::max(0.0, radius - inset);
    painter.drawRoundedRect(ring, r, r);
    painter.restore();
}

} // namespace FocusMark
