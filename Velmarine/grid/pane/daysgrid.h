#pragma once
// The week grid under the header row: the all-day band's slot above the half-hour rows of
// the week, the sprint blocks in the rows (the booking blocks in vehicle mode), and the red
// present-time marker over them. It works out the height of one hour so that the rows fill
// the height the week pane leaves under the band. The rows are made anew when the shown
// week changes, and every block placed in them is let go, as when the store replaces its
// displayed week or its bookings; a sprint block let go that holds nothing of its own is
// kept hidden in the rows and shows the next sprint that needs a block. It holds the
// actions on a sprint block (edit, context menu, split, delete decision) and what they ask
// for: the editor sheet and the delete confirmations (SheetOpener) follow its slots and
// flags. A long press and drag on the empty rows drafts a new sprint (CreationDrag), drawn
// as a ghost block (NewEventView); the band's slot holds the all-day band (AllDayBand).

#include "calendarhours.h"
#include "gridmetrics.h"
#include "records.h"
#include "sprintref.h"

#include <QDateTime>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AllDayBand;
class BandSlot;
class CalendarManager;
class CreationDrag;
class DadudedAPI;
class EventView;
class MainViewState;
class NewEventView;
class NowMarker;
class QMenu;
class ReservationView;
class Settings;
class SheetOpener;
class TimeGrid;

class DaysGrid : public QWidget {
    Q_OBJECT
public:
    DaysGrid(DadudedAPI &api, MainViewState &state, QWidget *parent = nullptr);
    ~DaysGrid() override;

    // The week pane's measures, which the grid cannot change itself.
    void setGeometryValues(double columnWidth, double totalHeigth);
    double columnWidth() const { return m_columnWidth; }
    double totalHeigth() const { return m_totalHeigth; }

    // The settings, read as the grid reads them.
    int calStart() const { return m_window.calStart; }
    int calEnd() const { return m_window.calEnd; }
    QList<QList<int>> hoursOff() const;
    QString userName() const;
    double fontSize() const;

    // Height of one hour (two rows), at least 10; the band's last reported height.
    double hourHeight() const { return m_hourHeight; }
    double hStackHeight() const { return m_hStackHeight; }
    // hourHeight := max(2 × max(totalHeigth − hStackHeight, 0) ÷ rows, 10).
    void updateHourHeight();

    // The `pseudo` of every person in the store's `selectPeople`.
    QSet<QString> selectedPseudos() const;
    // The marker's centre in the rows' coordinates for the present instant (Clock::now()),
    // or nothing outside Monday to Friday of the shown week.
    std::optional<QPointF> nowPosition() const;
    // The Monday 00:00 UTC of the shown week: the identity of the current rows.
    QDateTime weekIdentity() const;

    MainViewState &mainViewState() const { return m_state; }
    BandSlot *bandSlot() const { return m_band; }
    // The all-day band (nothing once the slot was given other content).
    AllDayBand *allDayBand() const;
    TimeGrid *timeGrid() const { return m_timeGrid; }
    NowMarker *nowMarker() const { return m_marker; }
    GridMetrics metrics() const;
    // The band and the rows together.
    QSizeF contentSize() const;
    QSize sizeHint() const override;

    // ---- sprint blocks (daysgrid_blocks.cpp) ---------------------------------------------
    // Whether a sprint of the store's displayed week gets a block: it starts in the shown
    // working week, and it is timed with one of its people selected, or it is a public holiday.
    bool isTimedSprintShown(const records::Sprint &sprint, const QSet<QString> &selectedPseudos) const;
    // Makes the block of a displayed sprint in the rows, with its click and context menu.
    EventView *sprintBlock(const records::Sprint &shown);
    // The blocks in the rows, in the order of the displayed week; the block of a sprint id.
    QList<EventView *> sprintBlocks() const;
    EventView *blockFor(const QString &id) const;

    // ---- booking blocks (daysgrid_reservations.cpp) ------------------------------------------
    // Whether a booking of the store's `reservations` gets a block: vehicle mode is on, the
    // bookings are loaded, and it starts Monday to Friday of the shown week.
    bool isReservationShown(const records::Reservation &reservation) const;
    // Makes the block of a booking in the rows.
    ReservationView *reservationBlock(const records::Reservation &shown);
    // The booking blocks in the rows, in the order of `reservations`; the block of a booking id.
    QList<ReservationView *> reservationBlocks() const;
    ReservationView *reservationBlockFor(const QString &id) const;

    // ---- sprint actions (daysgrid_sprintactions.cpp) ---------------------------------------
    // Every action names its sprint by id (SprintRef) and reads it from the displayed week
    // when it runs; a sprint no longer displayed is left alone.
    // A click: asks for the editor on the sprint (not for absences and holidays).
    void editSprint(const SprintRef &ref);
    // The block's context menu, with its own calendar bridge; nothing when it has no item.
    QMenu *sprintContextMenu(const SprintRef &ref, QWidget *parent = nullptr);
    // A calendar bridge that asks its access question over this grid.
    std::shared_ptr<CalendarManager> makeCalendarManager();
    QCoro::Task<void> addToSystemCalendar(SprintRef ref, std::shared_ptr<CalendarManager> calendar);
    QCoro::Task<void> addReminder(SprintRef ref, std::shared_ptr<CalendarManager> calendar);
    // Cuts the sprint in two halves for all its people.
    void splitSprint(const SprintRef &ref);
    // Decides which delete confirmation the sprint needs and asks for it.
    void requestDelete(const SprintRef &ref);
    // The same decision on `shown` (the confirmation names its title); the deletion finds
    // the copies of `loaded`.
    void askDelete(const records::Sprint &shown, const records::Sprint &loaded);
    // The sprint whose copies the confirmation's buttons delete.
    const records::Sprint &deleteLoaded() const { return m_deleteLoaded; }

    // The new-sprint slot, drafted by a drag, and the height of the drafted range.
    const records::Sprint &sprintViewEvent() const { return m_sprintViewEvent; }
    void setSprintViewEvent(const records::Sprint &sprint);
    double newEventSize() const { return m_newEventSize; }
    void setNewEventSize(double size) { m_newEventSize = size; }
    CreationDrag *creationDrag() const { return m_creationDrag; }
    NewEventView *newEventView() const;
    SheetOpener *sheetOpener() const { return m_sheetOpener; }

    // What the editor sheet and the delete confirmations work on.
    const records::Sprint &sprintViewEventUpdate() const { return m_sprintViewEventUpdate; }
    void setSprintViewEventUpdate(const records::Sprint &sprint);
    std::optional<records::SprintViewType> sprintViewType() const { return m_sprintViewType; }
    // Closing the sheet clears the mode.
    void setSprintViewType(std::optional<records::SprintViewType> type);
    bool showAlertDeleteAskMulti() const { return m_showAlertDeleteAskMulti; }
    bool showAlertDeleteAll() const { return m_showAlertDeleteAll; }
    void setShowAlertDeleteAskMulti(bool shown);
    void setShowAlertDeleteAll(bool shown);

Q_SIGNALS:
    // The editor is asked for on the sprint with that id (`sprintViewType` is `edition`).
    void editRequested(const QString &id);
    void sprintViewTypeChanged();
    void sprintViewEventChanged();
    // One of the two delete confirmations was switched on or off.
    void deleteConfirmationChanged();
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
    void onSettingChanged(const QString &key);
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
    void showSprintContextMenu(const SprintRef &ref, const QPoint &globalPosition);
    // The displayed sprint that `ref` names; when it is no longer displayed, a line says that
    // `action` was dropped.
    std::optional<records::Sprint> displayedSprint(const SprintRef &ref, const QString &action) const;

    DadudedAPI &m_api;
    MainViewState &m_state;
    Settings &m_settings;
    double m_columnWidth = 0;
    double m_totalHeigth = 0;
    bool m_hasGeometry = false;
    SlotWindow m_window;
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
    CreationDrag *m_creationDrag = nullptr;
    QPointer<NewEventView> m_ghost; // a child of the rows: it goes with them
    SheetOpener *m_sheetOpener = nullptr;
    records::Sprint m_sprintViewEvent;
    double m_newEventSize = 0;
    QList<QPointer<ReservationView>> m_reservationBlocks;
    records::Sprint m_sprintViewEventUpdate;
    records::Sprint m_deleteLoaded;
    std::optional<records::SprintViewType> m_sprintViewType;
    bool m_showAlertDeleteAskMulti = false;
    bool m_showAlertDeleteAll = false;
};
