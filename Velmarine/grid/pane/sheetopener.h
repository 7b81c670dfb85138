#pragma once
// The week grid's editor sheet and delete confirmations. It follows the grid's edit session:
// the sheet is shown while the session has an editor mode, on the new-sprint slot when a drag
// drafted one and on the edit slot otherwise, and the editor's edits go back into that slot;
// the two confirmations are shown while their flags are up. The editor's three callbacks and the
// confirmations' buttons are here: they put the slots back to the placeholder, close the
// sheet, and submit deletions to the store's change pipeline.

#include "alertdialog.h"
#include "records.h"

#include <QObject>
#include <QPointer>
#include <optional>

class DadudedAPI;
class GridEditSession;
class SprintView;
class QWidget;

class SheetOpener : public QObject {
    Q_OBJECT
public:
    // `anchor`: the grid, whose window the sheet and the confirmations open over, and the
    // opener's parent.
    SheetOpener(GridEditSession &session, DadudedAPI &api, QWidget &anchor);
    ~SheetOpener() override;

    // The sheet while it is shown; nothing otherwise.
    SprintView *sheet() const;
    // Whether the sheet shown edits the new-sprint slot (else the edit slot).
    bool isNewSprintSheet() const { return m_newSprint; }
    // The confirmations while they are shown.
    AlertDialog *askMultiAlert() const { return m_askMulti; }
    AlertDialog *deleteAllAlert() const { return m_deleteAll; }

    static QString confirmationTitle(); // "Confirmer la suppression"
    static QString askMultiMessage(const QString &title);
    static QString deleteAllMessage(const QString &title);

    // The deleting buttons: "Tous" (every person of the sprint), "Seul" (the current user's
    // copy) and "Supprimer" (the people of the sprint). Each sends the deletion and puts the
    // edit slot back to the placeholder at once.
    void deleteForEveryone();
    void deleteForMe();
    void deleteSprint();

private:
    void onSprintViewTypeChanged();
    void onDeleteConfirmationChanged();
    void open(records::SprintViewType type);
    void close();
    // The editor's callbacks, for the new-sprint sheet and for the edit sheet.
    void onResult();
    void onRemove();
    void onCancel();
    void submitDelete(const QStringList &users);

    GridEditSession &m_session;
    DadudedAPI &m_api;
    QWidget &m_anchor;
    QPointer<SprintView> m_sheet;
    bool m_newSprint = false;
    // The edited sprint as it stood when the edit sheet opened: its copies are what a delete
    // from the sheet finds, whatever the user changed meanwhile.
    records::Sprint m_openedSprint;
    QPointer<AlertDialog> m_askMulti;
    QPointer<AlertDialog> m_deleteAll;
};
