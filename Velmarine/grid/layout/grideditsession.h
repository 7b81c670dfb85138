#pragma once
// What the week grid's editing is working on: the new-sprint slot a creation drag drafts
// (with the height of the drafted range), the edit slot the editor sheet and the delete
// confirmations work on (with the sprint whose copies a deletion finds), the editor's mode
// while the sheet is asked for, and the two delete confirmations' flags. The creation drag,
// the sheet opener and the sprint blocks' actions share one session, which the grid owns;
// each change of a slot, the mode or a flag is signalled once.

#include "records.h"

#include <QObject>
#include <optional>

class Settings;

class GridEditSession : public QObject {
    Q_OBJECT
public:
    // `settings`: where the current user's name is read for the delete decision.
    explicit GridEditSession(const Settings &settings, QObject *parent = nullptr);

    // The new-sprint slot, drafted by a drag, and the height of the drafted range.
    const records::Sprint &sprintViewEvent() const { return m_sprintViewEvent; }
    void setSprintViewEvent(const records::Sprint &sprint);
    double newEventSize() const { return m_newEventSize; }
    void setNewEventSize(double size) { m_newEventSize = size; }

    // What the editor sheet and the delete confirmations work on.
    const records::Sprint &sprintViewEventUpdate() const { return m_sprintViewEventUpdate; }
    void setSprintViewEventUpdate(const records::Sprint &sprint);
    // The sprint whose copies the confirmation's buttons delete.
    const records::Sprint &deleteLoaded() const { return m_deleteLoaded; }

    // The editor's mode: the sheet is shown while there is one.
    std::optional<records::SprintViewType> sprintViewType() const { return m_sprintViewType; }
    void setSprintViewType(std::optional<records::SprintViewType> type);

    bool showAlertDeleteAskMulti() const { return m_showAlertDeleteAskMulti; }
    bool showAlertDeleteAll() const { return m_showAlertDeleteAll; }
    void setShowAlertDeleteAskMulti(bool shown);
    void setShowAlertDeleteAll(bool shown);

    // The editor on a stored sprint: it goes into the edit slot, in edition mode.
    void editSprint(const records::Sprint &sprint);
    // The editor on what a creation drag drafted, in booking mode or in creation mode. With
    // nothing drafted the sheet opens on the edit slot, which is emptied first.
    void editDraft(bool booking);
    // The editor's sheet closes: the slot it edited goes back to the placeholder.
    void closeEditor(bool newSprint);
    // Decides which delete confirmation the sprint needs and asks for it: `shown` goes into
    // the edit slot (the confirmation names its title), the deletion finds the copies of
    // `loaded`.
    void askDelete(const records::Sprint &shown, const records::Sprint &loaded);

Q_SIGNALS:
    void sprintViewTypeChanged();
    void sprintViewEventChanged();
    // One of the two delete confirmations was switched on or off.
    void deleteConfirmationChanged();

private:
    const Settings &m_settings;
    records::Sprint m_sprintViewEvent;
    double m_newEventSize = 0;
    records::Sprint m_sprintViewEventUpdate;
    records::Sprint m_deleteLoaded;
    std::optional<records::SprintViewType> m_sprintViewType;
    bool m_showAlertDeleteAskMulti = false;
    bool m_showAlertDeleteAll = false;
};
