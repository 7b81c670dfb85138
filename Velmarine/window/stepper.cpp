/*
 * A label followed by a pair of auto-repeating minus and plus buttons that move a stored value by
 * a fixed step. A press goes through stepDown or stepUp, which refuse at a bound, then through
 * change, which clamps, skips an unchanged value, stores it through setValue and emits
 * valueChanged; setValue alone stores without signalling. After each stored value a button is
 * enabled only while a step in its direction is possible, and the buttons' size follows the font.
 */
#include "stepper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

namespace {
// A button is a square around its sign's line with 4 points above and below, 22 points at
// least whatever the font: still easy to hit.
int buttonSide(int lineHeight)
{
    return std::max(22, lineHeight + 8);
}

QToolButton *stepButton(const QString &text, const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    // Holding a button repeats its click, so each repeat steps once more until a bound disables
    // the button.
    button->setAutoRepeat(true);
    return button;
}
} // namespace

Stepper::Stepper(const QString &name, double step, std::optional<double> minimum, std::optional<double> maximum,
                 QWidget *parent)
    : QWidget(parent)
    , m_step(step)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_label(new QLabel(name, this))
    , m_minus(stepButton(QStringLiteral("−"), QStringLiteral("Diminuer ") + name, this))
    , m_plus(stepButton(QStringLiteral("+"), QStringLiteral("Augmenter ") + name, this))
{
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    // The widget's accessible name stays the name until setLabelText replaces it.
    setAccessibleName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(4);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_minus);
    layout->addWidget(m_plus);
    connect(m_minus, &QToolButton::clicked, this, &Stepper::stepDown);
    connect(m_plus, &QToolButton::clicked, this, &Stepper::stepUp);
    // Sized now from the buttons' present font; changeEvent sizes them again when the font
    // changes.
    sizeButtons();
    updateButtons();
}

void Stepper::setValue(double value)
{
    m_value = value;
    // The value in QString::number's default format, for example 1.5 as "1.5".
    setAccessibleDescription(QString::number(value));
    updateButtons();
}

void Stepper::setLabelText(const QString &text)
{
    m_label->setText(text);
    setAccessibleName(text);
}

QString Stepper::labelText() const
{
    return m_label->text();
}

void Stepper::changeEvent(QEvent *event)
{
    // The children took the new font first.
    if (event->type() == QEvent::FontChange)
        sizeButtons();
    QWidget::changeEvent(event);
}

void Stepper::sizeButtons()
{
    for (QToolButton *button : {m_minus, m_plus}) {
        const int side = buttonSide(button->fontMetrics().height());
        button->setFixedSize(side, side);
    }
}

void Stepper::stepDown()
{
    // A value at or below the minimum is left as it is, even one set from outside below it.
    if (m_minimum && m_value <= *m_minimum)
        return;
    change(m_value - m_step);
}

void Stepper::stepUp()
{
    if (m_maximum && m_value >= *m_maximum)
        return;
    change(m_value + m_step);
}

void Stepper::change(double value)
{
    // Example: bounds 0 to 10, step 1, and a value set from outside to -5. stepUp gives -4, which
    // is clamped to 0, so one press lands on the minimum.
    if (m_minimum)
        value = std::max(value, *m_minimum);
    if (m_maximum)
        value = std::min(value, *m_maximum);
    // No signal when clamping leaves the value where it was.
    if (value == m_value)
        return;
    setValue(value);
    Q_EMIT valueChanged(value);
}

void Stepper::updateButtons()
{
    // A missing bound leaves its button always enabled.
    m_minus->setEnabled(!m_minimum || m_value > *m_minimum);
    m_plus->setEnabled(!m_maximum || m_value < *m_maximum);
}
