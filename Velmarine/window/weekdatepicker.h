#pragma once
// A compact month calendar bound to the main view's week date: it shows the day of the
// week date, and a picked day moves the week date to that day, keeping its time of day. The
// month grid takes no keyboard focus, so the window's arrow shortcuts always reach the
// window; Tab reaches the month arrows.

#include <QDate>
#include <QWidget>

class MainViewState;
class QCalendarWidget;
class QLabel;
class SymbolButton;

class WeekDatePicker : public QWidget {
    Q_OBJECT
public:
    // The month grid's size, small enough for the 170-point sidebar.
    static constexpr QSize gridSize{140, 110};

    explicit WeekDatePicker(MainViewState &state, QWidget *parent = nullptr);

    // The month grid, made on first need (the picker shown, or asked for): both pickers are
    // hidden at start-up, and a month grid is costly to build.
    QCalendarWidget *calendar() const;
    // The month shown, as its title ("Mars 2026").
    QString monthTitle() const;
    QDate selectedDate() const;

    // Moves the week date to `day` at its present local time of day (what a click does).
    void pick(QDate day);
    void showPreviousMonth();
    void showNextMonth();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void makeCalendar();
    void follow();
    void showTitle();
    void showTitle(int year, int month);

    MainViewState &m_state;
    QCalendarWidget *m_calendar = nullptr;
    // Holds the grid's place (and size) in the layout until the grid is made.
    QWidget *m_gridSlot;
    QLabel *m_title;
    SymbolButton *m_previous;
    SymbolButton *m_next;
};
