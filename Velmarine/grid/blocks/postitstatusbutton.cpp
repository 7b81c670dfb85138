/*
 * Paints a borderless status symbol: the icon's pixmap, at the icon size and centred, is
 * multiplied over what lies beneath so that it darkens it, and the style's focus frame is added
 * while focused.
 */
#include "postitstatusbutton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

PostItStatusButton::PostItStatusButton(QWidget *parent)
    : SymbolButton(QString(), parent)
{
}

QRect PostItStatusButton::symbolRect() const
{
    const QSize size = iconSize();
    // Integer halves: a 10 × 10 icon in a 15 × 15 button starts at (2, 2).
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void PostItStatusButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect target = symbolRect();
    const QPixmap symbol =
        icon().pixmap(target.size(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawPixmap(target, symbol);
    if (hasFocus()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
