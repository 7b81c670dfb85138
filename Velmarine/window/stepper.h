#pragma once
// A stepper: a label followed by a "−" and a "+" button that move a value by one step,
// within optional bounds. The label is set by the owner (it often shows the value). A value
// set from outside may lie beyond the bounds: it is kept, and a press brings it back inside.
// The buttons' accessible names are "Diminuer <name>" and "Augmenter <name>". The label and
// the buttons are drawn in the stepper's font; the buttons grow with it, 22 points at least.

#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

class Stepper : public QWidget {
    Q_OBJECT
public:
    // `name`: the stable part of the label, for the buttons' accessible names.
    Stepper(const QString &name, double step, std::optional<double> minimum, std::optional<double> maximum,
            QWidget *parent = nullptr);

    double value() const { return m_value; }
    // Shows the value without announcing it.
    void setValue(double value);
    void setLabelText(const QString &text);
    QString labelText() const;

    QLabel *label() const { return m_label; }
    QToolButton *decrementButton() const { return m_minus; }
    QToolButton *incrementButton() const { return m_plus; }

    // What the buttons do: one step down or up, kept within the bounds; announced.
    void stepDown();
    void stepUp();

Q_SIGNALS:
    void valueChanged(double value);

protected:
    void changeEvent(QEvent *event) override;

private:
    void sizeButtons();
    void change(double value);
    void updateButtons();

    double m_step;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    double m_value = 0;
    QLabel *m_label;
    QToolButton *m_minus;
    QToolButton *m_plus;
};
