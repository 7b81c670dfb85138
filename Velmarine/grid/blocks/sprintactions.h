#pragma once
// What a sprint block's click and context menu do, for the blocks in the rows and the chips
// of the all-day band: ask for the editor, copy the sprint into the user's calendar or
// reminders, split it in two halves, decide how to delete it. The editor and the delete
// confirmations are asked for through the grid's edit session. Every action names its
// sprint by id (SprintRef) and reads it from the displayed week when it runs; a sprint no
// longer displayed is left alone.

#include "records.h"
#include "sprintref.h"

#include <QObject>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class CalendarManager;
class DadudedAPI;
class GridEditSession;
class QMenu;
class QWidget;

class SprintActions : public QObject {
    Q_OBJECT
public:
    // `anchor`: the widget the menus and the calendar's access question open over, and the
    // actions' parent.
    SprintActions(DadudedAPI &api, GridEditSession &session, QWidget &anchor);

    // A click: asks for the editor on the sprint (not for absences and holidays).
    void editSprint(const SprintRef &ref);
    // The block's context menu, with its own calendar bridge; nothing when it has no item.
    QMenu *sprintContextMenu(const SprintRef &ref, QWidget *parent = nullptr);
    // The context menu, popped up there and deleted once closed.
    void showSprintContextMenu(const SprintRef &ref, const QPoint &globalPosition);
    // A calendar bridge that asks its access question over the anchor.
    std::shared_ptr<CalendarManager> makeCalendarManager();
    QCoro::Task<void> addToSystemCalendar(SprintRef ref, std::shared_ptr<CalendarManager> calendar);
    QCoro::Task<void> addReminder(SprintRef ref, std::shared_ptr<CalendarManager> calendar);
    // Cuts the sprint in two halves for all its people.
    void splitSprint(const SprintRef &ref);
    // Decides which delete confirmation the sprint needs and asks for it.
    void requestDelete(const SprintRef &ref);

Q_SIGNALS:
    // The editor is asked for on the sprint with that id (the session's mode is `edition`).
    void editRequested(const QString &id);

private:
    // The displayed sprint that `ref` names now; nothing once it is no longer displayed.
    std::optional<records::Sprint> shownSprint(const SprintRef &ref) const;
    // The displayed sprint that `ref` names; when it is no longer displayed, a line says that
    // `action` was dropped.
    std::optional<records::Sprint> displayedSprint(const SprintRef &ref, const QString &action) const;

    DadudedAPI &m_api;
    GridEditSession &m_session;
    QWidget &m_anchor;
};
