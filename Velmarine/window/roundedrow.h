#pragma once
// A full-width row of the preferences panel: its text on a grey rounded rectangle, lighter
// or darker by its state. A click is announced (clicked) and the owner decides the new state:
// the row never changes it by itself. Assistive tools meet it as a check box, or a radio
// button for a row chosen alone among its siblings, named by its text, whose toggle does
// what a click does.

#include <QAbstractButton>

class RoundedRow : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        int padding = 8;
        double radius = 8;
        double checkedOpacity = 0.7;   // grey opacity while checked
        double uncheckedOpacity = 0.1; // and otherwise
        bool oneOfMany = false;        // checked alone among its siblings
    };

    RoundedRow(const QString &text, const Look &look, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    // The grey's opacity for the present state.
    double fillOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}

private:
    Look m_look;
};
