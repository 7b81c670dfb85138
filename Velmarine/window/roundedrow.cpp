/*
 * Paints a checkable row as a grey rounded rectangle whose opacity follows its checked state, with
 * an outline in the highlight colour while it has focus and its text elided within the padding.
 * Sizes come from the font and the look's padding. A click toggles nothing, since nextCheckState
 * is empty; the state changes only when the owner sets it.
 */
#include "roundedrow.h"

#include "namedcolors.h"
#include "roundedrowaccessible.h"

#include <QPainter>
#include <QPainterPath>

RoundedRow::RoundedRow(const QString &text, const Look &look, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
{
    // Before anything that makes the accessible interface (the text does).
    RoundedRowAccessible::install();
    setText(text);
    setCheckable(true);
    // Tab focus only: a click does not give focus, so the outline shows only for a row reached by
    // keyboard.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double RoundedRow::fillOpacity() const
{
    return isChecked() ? m_look.checkedOpacity : m_look.uncheckedOpacity;
}

QSize RoundedRow::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 2 * m_look.padding, metrics.height() + 2 * m_look.padding);
}

QSize RoundedRow::minimumSizeHint() const
{
    // The width may shrink to the padding alone, with the text then elided in paintEvent; the
    // height stays the font's.
    return QSize(2 * m_look.padding, sizeHint().height());
}

void RoundedRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_look.radius, m_look.radius);
    painter.fillPath(box, NamedColors::withOpacity(NamedColors::gray(), fillOpacity()));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawPath(box);
    }
    painter.setPen(palette().color(QPalette::Text));
    // Padding is taken only left and right; the text is centred vertically over the full height.
    const QRect inner = rect().adjusted(m_look.padding, 0, -m_look.padding, 0);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, inner.width()));
}
