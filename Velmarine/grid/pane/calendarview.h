#pragma once
// The week pane: the header row (week number and the five day headers) over the week grid,
// sized from the space the pane is given, and the loading of the shown week. Whenever the
// main view's week date, its reload flag or its vehicle mode changes, it asks the store for
// the week's sprints or bookings; while a load runs a progress layer covers the pane. It
// never loads on its own first appearance. A read that fails is said over the pane, with
// why, until a read of the same kind succeeds; so is a booking made whose week could not be
// read again, until the week's bookings are read.

#include "canceltoken.h"
#include "weekpanegeometry.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

class DadudedAPI;
class DaysGrid;
class MainViewState;
class ProgressLayer;
class ReadFailureNotice;
class WeekHeader;

class CalendarView : public QWidget {
    Q_OBJECT
public:
    CalendarView(DadudedAPI &api, MainViewState &state, QWidget *parent = nullptr);
    ~CalendarView() override;

    // One entry per shown day, Monday first: its label and whether it is today. Empty until
    // the first reload.
    const QList<QPair<QString, bool>> &daysOfWeek() const { return m_daysOfWeek; }
    // True from a reload until the latest load ends.
    bool isReloading() const { return m_isReloading; }
    double columnWidth() const { return m_geometry.columnWidth; }
    double totalHeigth() const { return m_geometry.totalHeight; }
    const WeekPaneGeometry &paneGeometry() const { return m_geometry; }

    // Cancels the running load (its requests are aborted) and starts a new one.
    void reloadWeek();
    // Loads the shown week into the store: its bookings in vehicle mode, otherwise the
    // sprints of the chosen people and of the user's own firm, with post-its. The progress
    // layer goes when the latest load ends; its failure is said over the pane (what the store
    // showed stays under it), its success takes a week's failure away.
    QCoro::Task<void> loadWeek();
    // Loads the week's bookings when vehicle mode is on, clears them when it is off.
    void carModeChanged();

    // What failed to be read: the week (its sprints or bookings), the start-up load's data, or
    // the week's bookings read again after a booking was made ("Ajouter", an Alt-copy).
    enum class Read { week, startUp, newBooking };
    // A read of that kind ended: when it failed (`failure` set), the pane says so and why
    // (nothing for a cancelled one); when it succeeded, its failure, if shown, goes. In
    // vehicle mode the week is its bookings: a read of it answers for a booking made too.
    void readEnded(Read read, const std::exception_ptr &failure);
    // The failure shown, if any.
    std::optional<Read> shownFailure() const { return m_shownFailure; }

    WeekHeader *header() const { return m_header; }
    DaysGrid *daysGrid() const { return m_daysGrid; }
    ProgressLayer *progressLayer() const { return m_progress; }
    ReadFailureNotice *readFailureNotice() const { return m_failureNotice; }

Q_SIGNALS:
    void isReloadingChanged(bool reloading);
    void daysOfWeekChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showReadFailure(Read read, const std::exception_ptr &failure);
    void readSucceeded(Read read);
    void hideReadFailure();
    void setReloading(bool reloading);
    void relayout();
    QCoro::Task<void> applyCarMode();

    DadudedAPI &m_api;
    MainViewState &m_state;
    QList<QPair<QString, bool>> m_daysOfWeek;
    bool m_isReloading = false;
    // The running (or last) load: cancelling it aborts its requests. The generation tells
    // a load that was replaced from the latest one.
    CancelToken m_reloadCancel;
    quint64 m_generation = 0;
    WeekPaneGeometry m_geometry;
    WeekHeader *m_header = nullptr;
    DaysGrid *m_daysGrid = nullptr;
    ProgressLayer *m_progress = nullptr;
    ReadFailureNotice *m_failureNotice = nullptr;
    std::optional<Read> m_shownFailure;
    bool m_inRelayout = false;
};
