// What a sprint block's click and context menu do: ask for the editor, copy the sprint into
// the user's calendar or reminders, split it in two halves, decide how to delete it.

#include "daysgrid.h"

#include "calendaraccessquestion.h"
#include "calendarmanager.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "error.h"
#include "settings.h"
#include "sprintcommitplan.h"
#include "sprintkind.h"
#include "sprintmenu.h"
#include "sprintsplit.h"
#include "symbolicon.h"
#include "tasks.h"

#include <QMenu>

namespace {

QString failureText(const std::exception &e)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    return error ? error->description() : QString::fromUtf8(e.what());
}

// Both halves are computed before anything is written: the second half keeps the middle
// and the people of the sprint as it was, whatever the first write changes in the lists.
QCoro::Task<void> splitTask(QPointer<DadudedAPI> api, records::Sprint loaded, records::Sprint first,
                            records::Sprint second, QStringList targets)
{
    if (!api)
        co_return;
    const QList<records::User> noPeople;
    try {
        co_await api->saveSprint(loaded, first, noPeople, targets, false);
    } catch (...) {
        co_return; // ends at once, like the rest of the grid's quick writes: the store has printed why
    }
    if (!api)
        co_return;
    bool secondWritten = true;
    try {
        co_await api->createSprintForTargets(second, noPeople, targets);
    } catch (...) {
        secondWritten = false;
    }
    if (!api)
        co_return;
    if (!secondWritten) {
        // The first half is written but the second is not: the sprint would lose the time of
        // its second half. It gets its own hours back instead.
        Diagnostics::print(
            QStringLiteral("⚠️ Split interrompu : le sprint %1 reprend ses horaires").arg(loaded.id));
        try {
            co_await api->saveSprint(first, loaded, noPeople, targets, false);
        } catch (...) {
        }
        co_return;
    }
    if (api)
        co_await api->updateWeek();
}

} // namespace

std::optional<records::Sprint> DaysGrid::sprintStillAt(qsizetype index, const QString &id, const QString &action) const
{
    const auto &sprints = m_api.sprints();
    if (index >= 0 && index < sprints.size() && sprints.at(index).id == id)
        return sprints.at(index);
    // The displayed week was rebuilt meanwhile: acting on whatever sits there now would
    // change another sprint.
    Diagnostics::print(
        QStringLiteral("⚠️ %1 abandonné : le sprint %2 n'est plus à la position %3").arg(action, id).arg(index));
    return std::nullopt;
}

void DaysGrid::editSprint(qsizetype index)
{
    if (index < 0 || index >= m_api.sprints().size())
        return;
    const records::Sprint s = m_api.sprints().at(index);
    if (SprintKind::isReadOnly(s))
        return;
    m_sprintViewEventUpdate = s;
    Diagnostics::print(QStringLiteral("sprintViewEventUpdate ") + QString::fromUtf8(json::encode(s)));
    setSprintViewType(records::SprintViewType::edition);
    Q_EMIT editRequested(index);
}

void DaysGrid::setSprintViewType(std::optional<records::SprintViewType> type)
{
    if (type == m_sprintViewType)
        return;
    m_sprintViewType = type;
    Q_EMIT sprintViewTypeChanged();
}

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

QMenu *DaysGrid::sprintContextMenu(qsizetype index, QWidget *parent)
{
    if (index < 0 || index >= m_api.sprints().size())
        return nullptr;
    const records::Sprint s = m_api.sprints().at(index);
    const QList<SprintMenu::Item> items = SprintMenu::items(s);
    if (items.isEmpty())
        return nullptr;
    auto *menu = new QMenu(parent ? parent : this);
    menu->setObjectName(QStringLiteral("sprintContextMenu"));
    // One bridge per menu, shared by its two calendar items and kept by their tasks.
    const std::shared_ptr<CalendarManager> calendar = makeCalendarManager();
    const QPointer<DaysGrid> self(this);
    const QString id = s.id;
    for (const SprintMenu::Item &item : items) {
        QAction *action = menu->addAction(item.text);
        SymbolIcon::apply(action, item.symbol);
        action->setProperty("destructive", item.destructive);
        const SprintMenu::Action kind = item.action;
        const QString text = item.text;
        connect(action, &QAction::triggered, this, [self, index, id, kind, text, calendar] {
            if (!self || !self->sprintStillAt(index, id, text))
                return;
            switch (kind) {
            case SprintMenu::Action::addToSystemCalendar:
                detach(self->addToSystemCalendar(index, calendar), QStringLiteral("addToSystemCalendar"));
                return;
            case SprintMenu::Action::addReminder:
                detach(self->addReminder(index, calendar), QStringLiteral("addReminder"));
                return;
            case SprintMenu::Action::split:
                self->splitSprint(index);
                return;
            case SprintMenu::Action::requestDelete:
                self->requestDelete(index);
                return;
            }
        });
    }
    return menu;
}

void DaysGrid::showSprintContextMenu(qsizetype index, const QPoint &globalPosition)
{
    QMenu *menu = sprintContextMenu(index);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

QCoro::Task<void> DaysGrid::addToSystemCalendar(qsizetype index, std::shared_ptr<CalendarManager> calendar)
{
    if (index < 0 || index >= m_api.sprints().size())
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

QCoro::Task<void> DaysGrid::addReminder(qsizetype index, std::shared_ptr<CalendarManager> calendar)
{
    if (index < 0 || index >= m_api.sprints().size())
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

void DaysGrid::splitSprint(qsizetype index)
{
    if (index < 0 || index >= m_api.sprints().size())
        return;
    const records::Sprint s = m_api.sprints().at(index);
    // A holiday exists only in the loaded week: splitting it would create a sprint
    // assigned to "holiday" on the shared back end.
    if (SprintKind::isReadOnly(s))
        return;
    const auto [first, second] = SprintSplit::halves(s);
    detach(splitTask(QPointer<DadudedAPI>(&m_api), s, first, second, SprintKind::people(s)),
           QStringLiteral("splitSprint"));
}

void DaysGrid::requestDelete(qsizetype index)
{
    if (index < 0 || index >= m_api.sprints().size())
        return;
    const records::Sprint s = m_api.sprints().at(index);
    if (SprintKind::isHoliday(s))
        return; // read-only: there is nothing on the back end to delete
    m_sprintViewEventUpdate = s;
    const SprintCommit::Decision decision = SprintCommit::decide(SprintKind::people(s), userName());
    Diagnostics::print(SprintCommit::decisionLine(decision));
    if (decision == SprintCommit::Decision::ask)
        setShowAlertDeleteAskMulti(true);
    else
        setShowAlertDeleteAll(true);
}
