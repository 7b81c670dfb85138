#include "sprintactions.h"

#include "alertdialog.h"
#include "calendaraccessquestion.h"
#include "calendarmanager.h"
#include "contextmenu.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "error.h"
#include "grideditsession.h"
#include "schedulechanges.h"
#include "settings.h"
#include "sprintkind.h"
#include "sprintmenu.h"
#include "tasks.h"

#include <QMenu>
#include <QPointer>

namespace {

// Awaits a write to the user's calendar or reminders: its failure is printed, never thrown.
// An item that could not be saved (a full disk, a folder that cannot be written) is also told
// in the window, over `parent`, where the user asked for it; a refused access is the user's
// own answer and is only printed.
QCoro::Task<void> reportingFailure(QCoro::Task<void> write, QPointer<QWidget> parent, QString title)
{
    try {
        co_await std::move(write);
    } catch (const std::exception &e) {
        const auto *error = dynamic_cast<const Error *>(&e);
        const QString text = error ? error->description() : QString::fromUtf8(e.what());
        Diagnostics::print(QStringLiteral("⚠️ Erreur : ") + Diagnostics::outside(text));
        if (error && error->domain() == CalendarManager::storeErrorDomain() && parent)
            AlertDialog::present(parent, title, text, {{QStringLiteral("OK"), AlertButton::Role::cancel}});
    }
}

} // namespace

SprintActions::SprintActions(DadudedAPI &api, GridEditSession &session, QWidget &anchor)
    : QObject(&anchor)
    , m_api(api)
    , m_session(session)
    , m_anchor(anchor)
{
}

std::optional<records::Sprint> SprintActions::shownSprint(const SprintRef &ref) const
{
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index < 0)
        return std::nullopt;
    return m_api.sprints().at(index);
}

std::optional<records::Sprint> SprintActions::displayedSprint(const SprintRef &ref, const QString &action) const
{
    if (std::optional<records::Sprint> s = shownSprint(ref))
        return s;
    // The displayed week was rebuilt without it meanwhile (a reload, another change).
    Diagnostics::print(QStringLiteral("⚠️ %1 abandonné : le sprint %2 n'est plus affiché")
                           .arg(action, Diagnostics::outside(ref.id)));
    return std::nullopt;
}

void SprintActions::editSprint(const SprintRef &ref)
{
    const std::optional<records::Sprint> found = shownSprint(ref);
    if (!found)
        return;
    const records::Sprint &s = *found;
    if (SprintKind::isReadOnly(s))
        return;
    m_session.editSprint(s);
    Q_EMIT editRequested(s.id);
}

std::shared_ptr<CalendarManager> SprintActions::makeCalendarManager()
{
    return std::make_shared<CalendarManager>(CalendarAccessQuestion::request(&m_anchor), m_api.settings());
}

QMenu *SprintActions::sprintContextMenu(const SprintRef &ref, QWidget *parent)
{
    const std::optional<records::Sprint> found = shownSprint(ref);
    if (!found)
        return nullptr;
    const records::Sprint &s = *found;
    const QList<SprintMenu::Item> items = SprintMenu::items(s);
    if (items.isEmpty())
        return nullptr;
    auto *menu = new ContextMenu(parent ? parent : &m_anchor);
    menu->setObjectName(QStringLiteral("sprintContextMenu"));
    // One bridge per menu, shared by its two calendar items and kept by their tasks.
    const std::shared_ptr<CalendarManager> calendar = makeCalendarManager();
    const QPointer<SprintActions> self(this);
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

void SprintActions::showSprintContextMenu(const SprintRef &ref, const QPoint &globalPosition)
{
    QMenu *menu = sprintContextMenu(ref);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

QCoro::Task<void> SprintActions::addToSystemCalendar(SprintRef ref, std::shared_ptr<CalendarManager> calendar)
{
    const std::optional<records::Sprint> found = shownSprint(ref);
    if (!found)
        co_return;
    // Everything is read before the first suspension; nothing of the grid is used after it.
    const records::Sprint &s = *found;
    const QString title = SprintMenu::eventTitle(s, m_api.proposalTitle(s), m_api.projectTitle(s));
    co_await reportingFailure(calendar->addEvent(title, s.startDateTime(), s.endDateTime()), &m_anchor,
                              QStringLiteral("Événement non ajouté"));
}

QCoro::Task<void> SprintActions::addReminder(SprintRef ref, std::shared_ptr<CalendarManager> calendar)
{
    const std::optional<records::Sprint> found = shownSprint(ref);
    if (!found)
        co_return;
    const records::Sprint &s = *found;
    const QString title = SprintMenu::reminderTitle(s, m_api.proposalTitle(s), m_api.projectTitle(s));
    co_await reportingFailure(calendar->addReminder(title, s.startDateTime()), &m_anchor,
                              QStringLiteral("Rappel non créé"));
}

void SprintActions::splitSprint(const SprintRef &ref)
{
    const std::optional<records::Sprint> found = shownSprint(ref);
    if (!found)
        return;
    const records::Sprint &s = *found;
    // A holiday exists only in the loaded week: splitting it would create a sprint
    // assigned to "holiday" on the shared back end.
    if (SprintKind::isReadOnly(s))
        return;
    detachChange(m_api.changes().splitSprint(s));
}

void SprintActions::requestDelete(const SprintRef &ref)
{
    const std::optional<records::Sprint> found = shownSprint(ref);
    if (!found)
        return;
    const records::Sprint &s = *found;
    if (SprintKind::isHoliday(s))
        return; // read-only: there is nothing on the back end to delete
    m_session.askDelete(s, s);
}
