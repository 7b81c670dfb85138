/*
 * Shows and closes the week grid's editor sheet and its two delete confirmations by following
 * signals from the grid's edit session. When the session gets an editor mode a SprintView opens on
 * the new-sprint slot or the edit slot, and its edits are written back into that same slot. The
 * sheet's remove callback turns a stored sprint into a delete request on the session, and the
 * session's confirmation flags then open the dialogs. Their buttons lower the flag and pass the
 * chosen people to submitDelete, which sends the deletion through the API's change pipeline and
 * resets the edit slot to the placeholder.
 */
#include "sheetopener.h"

#include "dadudedapi.h"
#include "diagnostics.h"
#include "grideditsession.h"
#include "schedulechanges.h"
#include "settings.h"
#include "sprintkind.h"
#include "sprintview.h"

// The opener is a QObject child of the anchor, so it is deleted with the grid. The opened sprint
// starts as the placeholder until a sheet opens.
SheetOpener::SheetOpener(GridEditSession &session, DadudedAPI &api, QWidget &anchor)
    : QObject(&anchor)
    , m_session(session)
    , m_api(api)
    , m_anchor(anchor)
    , m_openedSprint(SprintKind::placeholder())
{
    // Only these two session signals drive the opener; it never polls the session.
    connect(&session, &GridEditSession::sprintViewTypeChanged, this, &SheetOpener::onSprintViewTypeChanged);
    connect(&session, &GridEditSession::deleteConfirmationChanged, this, &SheetOpener::onDeleteConfirmationChanged);
}

SheetOpener::~SheetOpener()
{
    // Nothing may call back into a grid that is going away.
    if (m_sheet)
        m_sheet->dismiss();
    // The dialogs' button handlers capture `this`, so the dialogs are deleted with the opener;
    // QPointer gives null for a dialog already gone, and deleting null does nothing.
    delete m_askMulti.data();
    delete m_deleteAll.data();
}

SprintView *SheetOpener::sheet() const
{
    return m_sheet.data();
}

QString SheetOpener::confirmationTitle()
{
    return QStringLiteral("Confirmer la suppression");
}

QString SheetOpener::askMultiMessage(const QString &title)
{
    return QStringLiteral("Cette événement est partagé en vous et d'autres. Vous souhaitez la supprimer pour ? \n\n") +
           title + QStringLiteral("\n\n Cette action est irréversible.");
}

QString SheetOpener::deleteAllMessage(const QString &title)
{
    return QStringLiteral("Êtes-vous sûr de vouloir supprimer ce sprint ? \n\n") + title +
           QStringLiteral("\n\n Cette action est irréversible.");
}

// ---- the sheet ------------------------------------------------------------------------------

void SheetOpener::onSprintViewTypeChanged()
{
    // Only a change of presence acts: a mode with no sheet opens one, and no mode with a sheet
    // closes it. A change from one mode to another while the sheet is shown leaves the sheet as it
    // is.
    const auto type = m_session.sprintViewType();
    if (type && !m_sheet)
        open(*type);
    else if (!type && m_sheet)
        close();
}

void SheetOpener::open(records::SprintViewType type)
{
    // The sheet is a new-sprint sheet exactly when the new-sprint slot holds something other than
    // the placeholder; otherwise it edits the edit slot.
    m_newSprint = !(m_session.sprintViewEvent() == SprintKind::placeholder());
    const records::Sprint sprint = m_newSprint ? m_session.sprintViewEvent() : m_session.sprintViewEventUpdate();
    // Kept unchanged until the next open, so onRemove can find the copies as they stood before any
    // edit.
    m_openedSprint = sprint;
    SprintView::Callbacks callbacks{
        .result = [this] { onResult(); }, .remove = [this] { onRemove(); }, .cancel = [this] { onCancel(); }};
    // The parent is the anchor's window, not the opener. m_sheet becomes null by itself if the
    // view is destroyed elsewhere.
    m_sheet = new SprintView(m_api, sprint, type, std::move(callbacks), m_anchor.window());
    // The editor edits the slot in place.
    connect(m_sheet, &SprintView::sprintChanged, this, [this](const records::Sprint &edited) {
        // m_newSprint is fixed at open time, so every edit goes to the slot the sheet was opened
        // on.
        if (m_newSprint)
            m_session.setSprintViewEvent(edited);
        else
            m_session.setSprintViewEventUpdate(edited);
    });
    m_sheet->present();
}

void SheetOpener::close()
{
    if (m_sheet)
        m_sheet->dismiss();
    // Cleared even when the pointer was already null, so sheet() reports nothing and the next mode
    // opens a fresh view.
    m_sheet.clear();
}

void SheetOpener::onResult()
{
    Diagnostics::print(QStringLiteral("create / resa"));
    // For an edited sprint the previews are also dropped, so the displayed week goes back to the
    // loaded data.
    m_session.closeEditor(m_newSprint);
    if (m_newSprint)
        return;
    // The week once more from the loaded one.
    detachChange(m_api.changes().discardPreviews());
}

void SheetOpener::onRemove()
{
    if (m_newSprint) {
        // A drafted sprint was never stored: only what the displayed week may show of it goes.
        detachChange(m_api.changes().discardPreviews());
        // The editor is closed as a new-sprint editor, which is what onCancel does for a new
        // sprint after the previews are gone.
        m_session.closeEditor(true);
        return;
    }
    // The question is asked on the sprint as edited (its title shows), the copies are found
    // from the sprint as it was when the sheet opened. The slot keeps the sprint for it. The
    // sheet goes first: the confirmation must not open under it.
    const records::Sprint edited = m_session.sprintViewEventUpdate();
    // The edited copy is read before the mode is cleared, so the title asked about is the one the
    // user sees.
    m_session.setSprintViewType(std::nullopt);
    m_session.askDelete(edited, m_openedSprint);
}

void SheetOpener::onCancel()
{
    // Unlike onResult, no previews are discarded here for either kind of sheet.
    m_session.closeEditor(m_newSprint);
}

// ---- the confirmations ---------------------------------------------------------------------

void SheetOpener::onDeleteConfirmationChanged()
{
    QWidget *parent = m_anchor.window();
    // Both dialogs take the title from the edit slot as it is when the flags change.
    const QString title = m_session.sprintViewEventUpdate().title;
    // A dialog is opened only when its flag is up and none is shown, so a repeated signal does not
    // stack dialogs. Button indexes follow the list: 0 "Annuler", 1 "Tous", 2 "Seul".
    if (m_session.showAlertDeleteAskMulti() && !m_askMulti) {
        m_askMulti = AlertDialog::present(parent, confirmationTitle(), askMultiMessage(title),
                                          {{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                                           {QStringLiteral("Tous"), AlertButton::Role::destructive},
                                           {QStringLiteral("Seul"), AlertButton::Role::destructive}},
                                          [this](int index) {
                                              // The flag is lowered before the deletion, so the
                                              // signal this may raise finds the dialog already
                                              // chosen and does not close it again.
                                              m_session.setShowAlertDeleteAskMulti(false);
                                              if (index == 1)
                                                  deleteForEveryone();
                                              else if (index == 2)
                                                  deleteForMe();
                                          });
    } else if (!m_session.showAlertDeleteAskMulti() && m_askMulti && !m_askMulti->choice()) {
        m_askMulti->close();
    }
    if (m_session.showAlertDeleteAll() && !m_deleteAll) {
        // Same scheme with two buttons: index 0 cancels and index 1 deletes.
        m_deleteAll = AlertDialog::present(parent, confirmationTitle(), deleteAllMessage(title),
                                           {{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                                            {QStringLiteral("Supprimer"), AlertButton::Role::destructive}},
                                           [this](int index) {
                                               m_session.setShowAlertDeleteAll(false);
                                               if (index == 1)
                                                   deleteSprint();
                                           });
    } else if (!m_session.showAlertDeleteAll() && m_deleteAll && !m_deleteAll->choice()) {
        m_deleteAll->close();
    }
}

void SheetOpener::deleteForEveryone()
{
    // A sprint with no user list deletes for nobody. The sort is case-sensitive: for example
    // ["bo", "Al", "ann"] becomes ["Al", "ann", "bo"], with capitals before lower case.
    QStringList users = m_session.deleteLoaded()._users.value_or(QStringList());
    users.sort(Qt::CaseSensitive);
    submitDelete(users);
}

void SheetOpener::deleteForMe()
{
    // A single-person list holding only the current user's name from the settings.
    submitDelete({m_api.settings().get(SettingKeys::userName)});
}

void SheetOpener::deleteSprint()
{
    const records::Sprint s = m_session.deleteLoaded();
    // The sprint is logged before the deletion is sent.
    Diagnostics::print(QStringLiteral("delete ") + records::describe(s));
    submitDelete(SprintKind::people(s));
}

void SheetOpener::submitDelete(const QStringList &users)
{
    // The copy taken now: the next action may fill the slot again before the deletion ends.
    const records::Sprint s = m_session.deleteLoaded();
    detachChange(m_api.changes().deleteSprints(s, users));
    // The edit slot is reset right after submitting, without waiting for the deletion to finish.
    m_session.setSprintViewEventUpdate(SprintKind::placeholder());
}
