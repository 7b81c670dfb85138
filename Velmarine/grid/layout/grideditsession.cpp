/*
 * Holds the week grid's editing state: a drafted new-sprint slot, an edit slot, the sprint a
 * deletion matches copies of, the editor mode and two delete-confirmation flags. Every slot starts
 * as the placeholder. The setters for the new-sprint slot, the mode and the flags emit only when
 * the value changes. The edit slot and the deletion sprint are replaced without any signal.
 */
#include "grideditsession.h"

#include "diagnostics.h"
#include "settings.h"
#include "sprintcommitplan.h"
#include "sprintkind.h"

GridEditSession::GridEditSession(const Settings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_sprintViewEvent(SprintKind::placeholder())
    , m_sprintViewEventUpdate(SprintKind::placeholder())
    , m_deleteLoaded(SprintKind::placeholder())
{
}

void GridEditSession::setSprintViewEvent(const records::Sprint &sprint)
{
    // Comparing first means listeners hear only real changes.
    if (sprint == m_sprintViewEvent)
        return;
    m_sprintViewEvent = sprint;
    Q_EMIT sprintViewEventChanged();
}

void GridEditSession::setSprintViewEventUpdate(const records::Sprint &sprint)
{
    // Nothing listens for this slot, so it is replaced without a signal.
    m_sprintViewEventUpdate = sprint;
}

void GridEditSession::setSprintViewType(std::optional<records::SprintViewType> type)
{
    if (type == m_sprintViewType)
        return;
    m_sprintViewType = type;
    Q_EMIT sprintViewTypeChanged();
}

void GridEditSession::setShowAlertDeleteAskMulti(bool shown)
{
    if (shown == m_showAlertDeleteAskMulti)
        return;
    m_showAlertDeleteAskMulti = shown;
    Q_EMIT deleteConfirmationChanged();
}

void GridEditSession::setShowAlertDeleteAll(bool shown)
{
    if (shown == m_showAlertDeleteAll)
        return;
    m_showAlertDeleteAll = shown;
    Q_EMIT deleteConfirmationChanged();
}

void GridEditSession::editSprint(const records::Sprint &sprint)
{
    // The slot is written before the mode changes, so whatever reacts to sprintViewTypeChanged
    // already finds the sprint there.
    m_sprintViewEventUpdate = sprint;
    Diagnostics::print(QStringLiteral("sprintViewEventUpdate ") + Diagnostics::outside(records::describe(sprint)));
    setSprintViewType(records::SprintViewType::edition);
}

void GridEditSession::editDraft(bool booking)
{
    // Nothing drafted (the grid has no measures yet): the editor opens on the edit slot, which
    // must not still hold a sprint an earlier sheet or confirmation left there (saving it
    // would create a copy).
    if (m_sprintViewEvent == SprintKind::placeholder())
        setSprintViewEventUpdate(SprintKind::placeholder());
    setSprintViewType(booking ? records::SprintViewType::reservation : records::SprintViewType::creation);
}

void GridEditSession::closeEditor(bool newSprint)
{
    // Only the slot the sheet edited is reset, and the other keeps its content.
    if (newSprint)
        setSprintViewEvent(SprintKind::placeholder());
    else
        setSprintViewEventUpdate(SprintKind::placeholder());
    // Clearing the mode hides the sheet, and it emits only if a mode was set.
    setSprintViewType(std::nullopt);
}

void GridEditSession::askDelete(const records::Sprint &shown, const records::Sprint &loaded)
{
    m_sprintViewEventUpdate = shown;
    m_deleteLoaded = loaded;
    // The decision depends on the people of the shown sprint and the current user's name. An ask
    // decision shows the multi-person confirmation, and any other shows delete-all.
    const SprintCommit::Decision decision =
        SprintCommit::decide(SprintKind::people(shown), m_settings.get(SettingKeys::userName));
    Diagnostics::print(SprintCommit::decisionLine(decision));
    if (decision == SprintCommit::Decision::ask)
        setShowAlertDeleteAskMulti(true);
    else
        setShowAlertDeleteAll(true);
}
