/*
 * Shows one named symbol through SymbolIcon and remembers its name and tint, so setSymbolName
 * keeps the current tint. The focus mark is painted over the toolkit's own painting whenever
 * FocusMark reports it as shown.
 */
#include "symbolbutton.h"

#include "focusmark.h"
#include "symbolicon.h"

#include <QPainter>

SymbolButton::SymbolButton(const QString &symbolName, QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true); // borderless until hovered
    setFixedSize(30, 30);
    setIconSize(QSize(20, 20));
    setFocusPolicy(Qt::NoFocus);
    setSymbol(symbolName, {});
}

void SymbolButton::setSymbol(const QString &name, const QColor &tint)
{
    // Compared before the assignment, so symbolNameChanged fires only for a new name; a change of
    // tint alone updates the icon silently.
    const bool nameChanged = name != m_symbolName;
    m_symbolName = name;
    m_tint = tint;
    setIcon(name.isEmpty() ? QIcon() : SymbolIcon::icon(name, tint));
    if (nameChanged)
        Q_EMIT symbolNameChanged(name);
}

void SymbolButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!FocusMark::isShown(this))
        return;
    QPainter painter(this);
    FocusMark::paint(painter, QRectF(rect()), 6, palette());
}
