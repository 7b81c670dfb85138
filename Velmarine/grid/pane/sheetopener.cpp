#include "sheetopener.h"

#include "dadudedapi.h"
#include "daysgrid.h"
#include "diagnostics.h"
#include "schedulechanges.h"
#include "sprintkind.h"
#include "sprintview.h"

SheetOpener::SheetOpener(DaysGrid &grid, DadudedAPI &api)
    : QObject(&grid)
    , m_grid(grid)
    , m_api(api)
    , m_openedSprint(SprintKind::placeholder())
{
    connect(&grid, &DaysGrid::sprintViewTypeChanged, this, &SheetOpener::onSprintViewTypeChanged);
    connect(&grid, &DaysGrid::deleteConfirmationChanged, this, &SheetOpener::onDeleteConfirmationChanged);
}

SheetOpener::~SheetOpener()
{
    // Nothing may call back into a grid that is going away.
    if (m_sheet)
        m_sheet->dismiss();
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
    const auto type = m_grid.sprintViewType();
    if (type && !m_sheet)
        open(*type);
    else if (!type && m_sheet)
        close();
}

void SheetOpener::open(records::SprintViewType type)
{
    m_newSprint = !(m_grid.sprintViewEvent() == SprintKind::placeholder());
    const records::Sprint sprint = m_newSprint ? m_grid.sprintViewEvent() : m_grid.sprintViewEventUpdate();
    m_openedSprint = sprint;
    SprintView::Callbacks callbacks{
        .result = [this] { onResult(); }, .remove = [this] { onRemove(); }, .cancel = [this] { onCancel(); }};
    m_sheet = new SprintView(m_api, sprint, type, std::move(callbacks), m_grid.window());
    // The editor edits the slot in place.
    connect(m_sheet, &SprintView::sprintChanged, this, [this](const records::Sprint &edited) {
        if (m_newSprint)
            m_grid.setSprintViewEvent(edited);
        else
            m_grid.setSprintViewEventUpdate(edited);
    });
    m_sheet->present();
}

void SheetOpener::close()
{
    if (m_sheet)
        m_sheet->dismiss();
    m_sheet.clear();
}

void SheetOpener::onResult()
{
    Diagnostics::print(QStringLiteral("create / resa"));
    if (m_newSprint) {
        m_grid.setSprintViewEvent(SprintKind::placeholder());
        m_grid.setSprintViewType(std::nullopt);
        return;
    }
    m_grid.setSprintViewEventUpdate(SprintKind::placeholder());
    m_grid.setSprintViewType(std::nullopt);
    // The week once more from the loaded one.
    detachChange(m_api.changes().discardPreviews());
}

void SheetOpener::onRemove()
{
    if (m_newSprint) {
        // A drafted sprint was never stored: only what the displayed week may show of it goes.
        detachChange(m_api.changes().discardPreviews());
        m_grid.setSprintViewEvent(SprintKind::placeholder());
        m_grid.setSprintViewType(std::nullopt);
        return;
    }
    // The question is asked on the sprint as edited (its title shows), the copies are found
    // from the sprint as it was when the sheet opened. The slot keeps the sprint for it. The
    // sheet goes first: the confirmation must not open under it.
    const records::Sprint edited = m_grid.sprintViewEventUpdate();
    m_grid.setSprintViewType(std::nullopt);
    m_grid.askDelete(edited, m_openedSprint);
}

void SheetOpener::onCancel()
{
    if (m_newSprint)
        m_grid.setSprintViewEvent(SprintKind::placeholder());
    else
        m_grid.setSprintViewEventUpdate(SprintKind::placeholder());
    m_grid.setSprintViewType(std::nullopt);
}

// ---- the confirmations ---------------------------------------------------------------------

void SheetOpener::onDeleteConfirmationChanged()
{
    QWidget *parent = m_grid.window();
    const QString title = m_grid.sprintViewEventUpdate().title;
    if (m_grid.showAlertDeleteAskMulti() && !m_askMulti) {
        m_askMulti = AlertDialog::present(parent, confirmationTitle(), askMultiMessage(title),
                                          {{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                                           {QStringLiteral("Tous"), AlertButton::Role::destructive},
                                           {QStringLiteral("Seul"), AlertButton::Role::destructive}},
                                          [this](int index) {
                                              m_grid.setShowAlertDeleteAskMulti(false);
                                              if (index == 1)
                                                  deleteForEveryone();
                                              else if (index == 2)
                                                  deleteForMe();
                                          });
    } else if (!m_grid.showAlertDeleteAskMulti() && m_askMulti && !m_askMulti->choice()) {
        m_askMulti->close();
    }
    if (m_grid.showAlertDeleteAll() && !m_deleteAll) {
        m_deleteAll = AlertDialog::present(parent, confirmationTitle(), deleteAllMessage(title),
                                           {{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                                            {QStringLiteral("Supprimer"), AlertButton::Role::destructive}},
                                           [this](int index) {
                                               m_grid.setShowAlertDeleteAll(false);
                                               if (index == 1)
                                                   deleteSprint();
                                           });
    } else if (!m_grid.showAlertDeleteAll() && m_deleteAll && !m_deleteAll->choice()) {
        m_deleteAll->close();
    }
}

void SheetOpener::deleteForEveryone()
{
    QStringList users = m_grid.deleteLoaded()._users.value_or(QStringList());
    users.sort(Qt::CaseSensitive);
    submitDelete(users);
}

void SheetOpener::deleteForMe()
{
    submitDelete({m_grid.userName()});
}

void SheetOpener::deleteSprint()
{
    const records::Sprint s = m_grid.deleteLoaded();
    Diagnostics::print(QStringLiteral("delete ") + records::describe(s));
    submitDelete(SprintKind::people(s));
}

void SheetOpener::submitDelete(const QStringList &users)
{
    // The copy taken now: the next action may fill the slot again before the deletion ends.
    const records::Sprint s = m_grid.deleteLoaded();
    detachChange(m_api.changes().deleteSprints(s, users));
    m_grid.setSprintViewEventUpdate(SprintKind::placeholder());
}
