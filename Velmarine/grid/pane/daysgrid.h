#pragma once
// The week grid under the header row: the all-day band's slot above the half-hour rows of
// the week, the sprint blocks in the rows (the booking blocks in vehicle mode), and the red
// present-time marker over them. It works out the height of one hour so that the rows fill
// the height the week pane leaves under the band. The rows are made anew when the shown
// week changes, and every block placed in them is let go, as when the store replaces its
// displayed week or its bookings; a sprint block let go that holds nothing of its own is
// kept hidden in the rows and shows the next sprint that needs a block. It owns the edit
// session that its editing helpers share: the sprint blocks' actions (SprintActions), the
// editor sheet and the delete confirmations (SheetOpener), and the creation drag on the
// empty rows (CreationDrag), whose draft is drawn as a ghost block (NewEventView). The
// band's slot holds the all-day band (AllDayBand).

#include "calendarhours.h"
#include "grideditsession.h"
#include "gridmetrics.h"
#include "records.h"

#include <QDateTime>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <optional>

class AllDayBand;
class BandSlot;
class CreationDrag;
class DadudedAPI;
class EventView;
class MainViewState;
class NewEventView;
class NowMarker;
class ReservationView;
class Settings;
class SheetOpener;
class SprintActions;
class TimeGrid;

class DaysGrid : public QWidget {
    Q_OBJECT
public:
    DaysGrid(DadudedAPI &api, MainViewState &state, QWidget *parent = nullptr);
    ~DaysGrid() override;

    // The week pane's measures, which the grid cannot change itself.
    void setGeometryValues(double columnWidth, double totalHeigth);

    // The settings, read as the grid reads them.
    int calStart() const { return m_window.calStart; }
    int calEnd() const { return m_window.calEnd; }
    QList<QList<int>> hoursOff() const;
    double fontSize() const;

    // Height of one hour (two rows), at least 10; the band's last reported height.
    double hourHeight() const { return m_hourHeight; }
    double hStackHeight() const { return m_hStackHeight; }

    // The `pseudo` of every person in the store's `selectPeople`.
    QSet<QString> selectedPseudos() const;
    // The marker's centre in the rows' coordinates for the present instant (Clock::now()),
    // or nothing outside Monday to Friday of the shown week.
    std::optional<QPointF> nowPosition() const;
    // The Monday 00:00 UTC of the shown week: the identity of the current rows.
    QDateTime weekIdentity() const;

    BandSlot *bandSlot() const { return m_band; }
    // The all-day band (nothing once the slot was given other content).
    AllDayBand *allDayBand() const;
    TimeGrid *timeGrid() const { return m_timeGrid; }
    NowMarker *nowMarker() const { return m_marker; }
    GridMetrics metrics() const;
    // The band and the rows together.
    QSizeF contentSize() const;
    QSize sizeHint() const override;

    // Whether a sprint of the store's displayed week gets a block: it starts in the shown
    // working week, and it is timed with one of its people selected, or it is a public holiday.
    bool isTimedSprintShown(const records::Sprint &sprint, const QSet<QString> &selectedPseudos) const;
    // The sprint blocks in the rows, in the order of the displayed week.
    QList<EventView *> sprintBlocks() const;
    // The booking blocks in the rows, in the order of `reservations`; the block of a booking id.
    QList<ReservationView *> reservationBlocks() const;
    ReservationView *reservationBlockFor(const QString &id) const;

    // The editing: what it works on, the sprint blocks' actions, the sheet and its
    // confirmations, the creation drag and its ghost.
    GridEditSession &editSession() { return m_session; }
    SprintActions *sprintActions() const { return m_actions; }
    SheetOpener *sheetOpener() const { return m_sheetOpener; }
    CreationDrag *creationDrag() const { return m_creationDrag; }
    NewEventView *newEventView() const;

Q_SIGNALS:
    // The editor is asked for on the sprint with that id (the session's mode is `edition`).
    void editRequested(const QString &id);
    void hourHeightChanged(double hourHeight);
    // The rows were made anew for another week; no block of the old week shows.
    void timeGridReplaced(TimeGrid *timeGrid);
    void contentSizeChanged();
    // The week pane handed new measures.
    void geometryValuesChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // hourHeight := max(2 × max(totalHeigth − hStackHeight, 0) ÷ rows, 10).
    void updateHourHeight();
    // Makes the block of a displayed sprint in the rows, with its click and context menu.
    EventView *sprintBlock(const records::Sprint &shown);
    // Whether a booking of the store's `reservations` gets a block: vehicle mode is on, the
    // bookings are loaded, and it starts Monday to Friday of the shown week.
    bool isReservationShown(const records::Reservation &reservation) const;
    // Makes the block of a booking in the rows.
    ReservationView *reservationBlock(const records::Reservation &shown);
    // The visible slots changed: the rows and every block are laid out again.
    void onCalHoursChanged();
    void onWeekDateChanged();
    void relayout();
    void refreshNowMarker();
    // Every block anew (the store replaced its list, or the rows are new).
    void rebuildSprintBlocks();
    // Blocks for exactly the sprints shown now; the blocks of sprints still shown stay.
    void syncSprintBlocks();
    // One sprint changed in place: its block repaints, and a sprint without a block that is
    // shown now (an all-day sprint given hours) gets one at once.
    void onSprintChanged(qsizetype index);
    // A block let go is kept hidden in the rows for the next sprint shown, when it holds
    // nothing of its own (see EventView::isReusable()); otherwise retired and deleted.
    void spareOrRetire(EventView *block);
    // Every booking block anew (the store replaced its list, or the rows are new).
    void rebuildReservationBlocks();
    // Blocks for exactly the bookings shown now.
    void syncReservationBlocks();
    // The ghost and the creation drag on the rows of the shown week.
    void attachRows();
    void refreshGhost();
    void updateBlockMeasures(bool force);
    void repaintBlocks();

    DadudedAPI &m_api;
    MainViewState &m_state;
    Settings &m_settings;
    double m_columnWidth = 0;
    double m_totalHeight = 0;
    bool m_hasGeometry = false;
    SlotWindow m_window;
    GridEditSession m_session;
    double m_hourHeight = GridMetrics::minimumHourHeight;
    double m_hStackHeight = 0;
    BandSlot *m_band = nullptr;
    TimeGrid *m_timeGrid = nullptr;
    NowMarker *m_marker = nullptr;
    QTimer m_minuteTimer;
    QSizeF m_lastContentSize;
    QList<QPointer<EventView>> m_blocks;
    // Retired blocks kept hidden in the rows for the next sprints shown.
    QList<QPointer<EventView>> m_spareBlocks;
    QPointer<AllDayBand> m_allDayBand; // the band's slot may be given other content
    SprintActions *m_actions = nullptr;
    CreationDrag *m_creationDrag = nullptr;
    QPointer<NewEventView> m_ghost; // a child of the rows: it goes with them
    SheetOpener *m_sheetOpener = nullptr;
    QList<QPointer<ReservationView>> m_reservationBlocks;
};
