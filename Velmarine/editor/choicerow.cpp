/*
 * Draws one choice row as two labels on a rounded, filled rectangle, and turns left clicks and the
 * Space or Enter keys into `clicked`. The row's opacity is applied twice. Label colours are
 * recomputed from the palette whenever the opacity or the palette changes. The painter's opacity
 * dims the fill, but not the focus outline. Being chosen is stored only for assistive tools, which
 * are told of a change.
 */
#include "choicerow.h"

#include "accessiblecontrol.h"
#include "choicerowaccessible.h"
#include "fonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double cornerRadius = 4;
constexpr int padding = 2;
} // namespace

// Each colour is taken from `base` rather than from the widget's current palette, so repeated
// calls do not compound. For example, 0.5 applied twice stays at 0.5 and does not become 0.25.
void setTextOpacity(QWidget *widget, const QPalette &base, double opacity)
{
    QPalette p = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QColor color = base.color(group, QPalette::WindowText);
        color.setAlphaF(float(color.alphaF() * opacity));
        p.setColor(group, QPalette::WindowText, color);
    }
    widget->setPalette(p);
}

ChoiceRow::ChoiceRow(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_leading(new QLabel(this))
    , m_text(new QLabel(text, this))
{
    // Before anything that makes the accessible interface (the name does).
    ChoiceRowAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    m_leading->setFont(Fonts().caption());
    QFont bold = m_leading->font();
    bold.setBold(true);
    m_leading->setFont(bold);
    m_leading->hide();
    m_text->setFont(Fonts().body());
    m_text->setWordWrap(true);
    for (QLabel *label : {m_leading, m_text}) {
        // Presses fall through the labels to the row itself, so a click on either text still
        // reaches mousePressEvent.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label, 0, Qt::AlignVCenter);
    }
    // Index 1 is m_text, so the row's text takes all the spare width and the leading text keeps
    // its own width.
    layout->setStretch(1, 1);
    applyTextColor();
}

QString ChoiceRow::text() const
{
    return m_text->text();
}

void ChoiceRow::setLeadingText(const QString &text)
{
    m_leading->setText(text);
    m_leading->setVisible(!text.isEmpty());
    // The accessible name reads the leading text first, for example "2 Design" for a leading text
    // "2" and a text "Design".
    setAccessibleName(text.isEmpty() ? m_text->text() : text + u' ' + m_text->text());
}

QString ChoiceRow::leadingText() const
{
    return m_leading->text();
}

void ChoiceRow::setFill(const QColor &fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

void ChoiceRow::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    // Only the selected flag is set in the state sent, marking which part of the state changed.
    QAccessible::State selected;
    selected.selected = true;
    AccessibleControl::announceState(this, selected);
}

void ChoiceRow::setContentOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    applyTextColor();
    update();
}

void ChoiceRow::applyTextColor()
{
    // A row that cannot be chosen is drawn in the palette's disabled colours.
    for (QLabel *label : {m_leading, m_text})
        setTextOpacity(label, palette(), m_opacity);
}

void ChoiceRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The whole row is dimmed, its fill as well as its texts; the focus ring stays plain.
    p.setOpacity(m_opacity);
    p.fillPath(shape, m_fill);
    p.setOpacity(1);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1));
        p.drawPath(shape);
    }
}

void ChoiceRow::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the click, and any other press disarms it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ChoiceRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press on the row and a left release inside its rect, so dragging out
    // before releasing cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void ChoiceRow::keyPressEvent(QKeyEvent *event)
{
    // These keys emit `clicked` and are not passed on, so Return does not also reach a default
    // button.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChoiceRow::changeEvent(QEvent *event)
{
    // A new palette brings new base colours, so the labels' dimmed colours have to be derived
    // again from it.
    if (event->type() == QEvent::PaletteChange)
        applyTextColor();
    QWidget::changeEvent(event);
}
