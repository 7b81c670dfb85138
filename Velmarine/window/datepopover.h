#pragma once
// The toolbar's date popover: a month calendar bound to the week date, with 20 points of
// padding, opened under its toolbar button and closed by a click elsewhere.

#include <QFrame>
#include <QPointer>

class MainViewState;
class WeekDatePicker;

class DatePopover : public QFrame {
    Q_OBJECT
public:
    explicit DatePopover(MainViewState &state, QWidget *parent = nullptr);

    WeekDatePicker *picker() const { return m_picker; }
    // Opens under `anchor`, centred on it and kept on its screen.
    void showUnder(QWidget *anchor);

Q_SIGNALS:
    void closed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    WeekDatePicker *m_picker;
    QPointer<QWidget> m_anchor;
};
