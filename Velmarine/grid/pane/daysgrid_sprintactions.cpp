// What a sprint block's click and context menu do: ask for the editor, copy the sprint into
// the user's calendar or reminders, split it in two halves, decide how to delete it.

#include "daysgrid.h"

#include "calendaraccessquestion.h"
#include "calendarmanager.h"
#include "contextmenu.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "error.h"
#include "schedulechanges.h"
#include "settings.h"
#include "sprintcommitplan.h"
#include "sprintkind.h"
#include "sprintmenu.h"
#include "tasks.h"

#include <QMenu>

namespace {

// Turns a caught exception into the printed text: an Error's own description when it is one,
// otherwise what() read as UTF-8, both passed through Diagnostics::outside.
QString failureText(const std::exception &e)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    return Diagnostics::outside(error ? error->description() : QString::fromUtf8(e.what()));
}

} // namespace

// Looks the reference up again in the current sprints and returns a copy; when it is gone, it
// prints the abandoned action's text with the id and returns nothing.
std::optional<records::Sprint> DaysGrid::displayedSprint(const SprintRef &ref, const QString &action) const
{
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index >= 0)
        return m_api.sprints().at(index);
    // The displayed week was rebuilt without it meanwhile (a reload, another change).
    Diagnostics::print(QStringLiteral("⚠️ %1 abandonné : le sprint %2 n'est plus affiché")
                           .arg(action, Diagnostics::outside(ref.id)));
    return std::nullopt;
}

// Unknown references and read-only sprints are ignored. The copy is stored as the update target
// before the mode becomes edition, so whatever reacts to sprintViewTypeChanged already finds it.
void DaysGrid::editSprint(const SprintRef &ref)
{
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index < 0)
        return;
    const records::Sprint s = m_api.sprints().at(index);
    if (SprintKind::isReadOnly(s))
        return;
    m_sprintViewEventUpdate = s;
    Diagnostics::print(QStringLiteral("sprintViewEventUpdate ") + Diagnostics::outside(records::describe(s)));
    setSprintViewType(records::SprintViewType::edition);
    Q_EMIT editRequested(s.id);
}

// Emits only when the mode actually differs, so setting the same mode twice is silent.
void DaysGrid::setSprintViewType(std::optional<records::SprintViewType> type)
{
    if (type == m_sprintViewType)
        return;
    m_sprintViewType = type;
    Q_EMIT sprintViewTypeChanged();
}

void DaysGrid::setSprintViewEventUpdate(const records::Sprint &sprint)
{
    m_sprintViewEventUpdate = sprint;
}

// Both confirmation flags share deleteConfirmationChanged, which is emitted only when a flag
// flips.
void DaysGrid::setShowAlertDeleteAskMulti(bool shown)
{
    if (shown == m_showAlertDeleteAskMulti)
        return;
    m_showAlertDeleteAskMulti = shown;
    Q_EMIT deleteConfirmationChanged();
}

void DaysGrid::setShowAlertDeleteAll(bool shown)
{
    if (shown == m_showAlertDeleteAll)
        return;
    m_showAlertDeleteAll = shown;
    Q_EMIT deleteConfirmationChanged();
}

std::shared_ptr<CalendarManager> DaysGrid::makeCalendarManager()
{
    return std::make_shared<CalendarManager>(CalendarAccessQuestion::request(this), m_settings);
}

// Builds the menu but does not show it. It returns nothing when the reference is gone or
// SprintMenu offers no item. The menu is parented to parent, or else to the grid.
QMenu *DaysGrid::sprintContextMenu(const SprintRef &ref, QWidget *parent)
{
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index < 0)
        return nullptr;
    const records::Sprint s = m_api.sprints().at(index);
    const QList<SprintMenu::Item> items = SprintMenu::items(s);
    if (items.isEmpty())
        return nullptr;
    auto *menu = new ContextMenu(parent ? parent : this);
    menu->setObjectName(QStringLiteral("sprintContextMenu"));
    // One bridge per menu, shared by its two calendar items and kept by their tasks.
    const std::shared_ptr<CalendarManager> calendar = makeCalendarManager();
    // Each action keeps a weak pointer to the grid, so an action triggered after the grid is gone,
    // or after the sprint has left the displayed week, returns before doing anything.
    const QPointer<DaysGrid> self(this);
    const SprintRef shown = SprintRef::of(s);
    for (const SprintMenu::Item &item : items) {
        QAction *action = menu->addItem(item.text, item.symbol, item.destructive);
        const SprintMenu::Action kind = item.action;
        const QString text = item.text;
        connect(action, &QAction::triggered, this, [self, shown, kind, text, calendar] {
            if (!self || !self->displayedSprint(shown, text))
                return;
            switch (kind) {
            case SprintMenu::Action::addToSystemCalendar:
                // The two calendar copies run as detached tasks under a name, while split and
                // delete act at once.
                detach(self->addToSystemCalendar(shown, calendar), QStringLiteral("addToSystemCalendar"));
                return;
            case SprintMenu::Action::addReminder:
                detach(self->addReminder(shown, calendar), QStringLiteral("addReminder"));
                return;
            case SprintMenu::Action::split:
                self->splitSprint(shown);
                return;
            case SprintMenu::Action::requestDelete:
                self->requestDelete(shown);
                return;
            }
        });
    }
    return menu;
}

// WA_DeleteOnClose frees the menu once it closes, and popup() returns without waiting for a
// choice.
void DaysGrid::showSprintContextMenu(const SprintRef &ref, const QPoint &globalPosition)
{
    QMenu *menu = sprintContextMenu(ref);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

// The reference and the shared calendar are taken by value, so the coroutine frame keeps them
// across the suspension. A calendar failure is printed rather than thrown to the detached caller.
QCoro::Task<void> DaysGrid::addToSystemCalendar(SprintRef ref, std::shared_ptr<CalendarManager> calendar)
{
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index < 0)
        co_return;
    // Everything is read before the first suspension; nothing of the grid is used after it.
    const records::Sprint s = m_api.sprints().at(index);
    const QString title = SprintMenu::eventTitle(s, m_api.proposalTitle(s), m_api.projectTitle(s));
    const QDateTime start = s.startDateTime();
    const QDateTime end = s.endDateTime();
    try {
        co_await calendar->addEvent(title, start, end);
    } catch (const std::exception &e) {
        Diagnostics::print(QStringLiteral("⚠️ Erreur : ") + failureText(e));
    }
}

// Same shape as addToSystemCalendar, with the reminder title and the sprint's start as the
// optional date.
QCoro::Task<void> DaysGrid::addReminder(SprintRef ref, std::shared_ptr<CalendarManager> calendar)
{
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index < 0)
        co_return;
    const records::Sprint s = m_api.sprints().at(index);
    const QString title = SprintMenu::reminderTitle(s, m_api.proposalTitle(s), m_api.projectTitle(s));
    const std::optional<QDateTime> date = s.startDateTime();
    try {
        co_await calendar->addReminder(title, date);
    } catch (const std::exception &e) {
        Diagnostics::print(QStringLiteral("⚠️ Erreur : ") + failureText(e));
    }
}

void DaysGrid::splitSprint(const SprintRef &ref)
{
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index < 0)
        return;
    const records::Sprint s = m_api.sprints().at(index);
    // A holiday exists only in the loaded week: splitting it would create a sprint
    // assigned to "holiday" on the shared back end.
    if (SprintKind::isReadOnly(s))
        return;
    // The split is handed to detachChange, so this method does not wait for it.
    detachChange(m_api.changes().splitSprint(s));
}

// Holidays are refused, and the same sprint serves as both the target and the loaded copy.
void DaysGrid::requestDelete(const SprintRef &ref)
{
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index < 0)
        return;
    const records::Sprint s = m_api.sprints().at(index);
    if (SprintKind::isHoliday(s))
        return; // read-only: there is nothing on the back end to delete
    askDelete(s, s);
}

// Remembers the target and its loaded copy, then raises one confirmation: the multi-person
// question when decide() returns ask for the sprint's people and the user, otherwise the
// delete-all one.
void DaysGrid::askDelete(const records::Sprint &s, const records::Sprint &loaded)
{
    m_sprintViewEventUpdate = s;
    m_deleteLoaded = loaded;
    const SprintCommit::Decision decision = SprintCommit::decide(SprintKind::people(s), userName());
    Diagnostics::print(SprintCommit::decisionLine(decision));
    if (decision == SprintCommit::Decision::ask)
        setShowAlertDeleteAskMulti(true);
    else
        setShowAlertDeleteAll(true);
}
