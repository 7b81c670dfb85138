#pragma once
// What the parts of the sprint editor share: the sprint as edited and its snapshot, the mode,
// the error line, the rate cards of the chosen project, the chosen people, the project
// search flags, the calendar account and the chosen equipment. Each part reads and writes
// it here; every field announces its changes, and only real changes.

#include "records.h"
#include "signinclient.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

class EditorState : public QObject {
    Q_OBJECT
public:
    using Sprint = records::Sprint;
    using User = records::User;
    using SprintViewType = records::SprintViewType;

    EditorState(const Sprint &sprint, SprintViewType type, QObject *parent = nullptr);

    // The sprint being edited (the opener's sprint, which follows it through sprintChanged).
    const Sprint &sprint() const { return m_sprint; }
    void setSprint(const Sprint &sprint);
    // Changes a copy of the sprint and stores it.
    void editSprint(const std::function<void(Sprint &)> &change);

    // The snapshot taken when the sheet appeared: the reference of the close rule and the
    // version a save starts from.
    const Sprint &sprintSave() const { return m_sprintSave; }
    void setSprintSave(const Sprint &sprint);
    bool hasUnsavedChanges() const { return !(m_sprint == m_sprintSave); }

    SprintViewType sprintViewType() const { return m_type; }
    // The sprint layout (creation and edition) or the booking layout.
    bool isBooking() const { return m_type == SprintViewType::reservation; }

    // The header's red error line.
    const std::optional<QString> &message() const { return m_message; }
    void setMessage(const std::optional<QString> &message);
    // Why the last save or booking failed, in the error line; the next one clears it (unless
    // something else wrote the line meanwhile).
    void showWriteError(const QString &description);
    void clearWriteError();

    const QList<records::ProjectRateCard> &rateCards() const { return m_rateCards; }
    void setRateCards(const QList<records::ProjectRateCard> &rateCards);

    // The people the sprint or the booking is for.
    const QSet<User> &selectPeople() const { return m_selectPeople; }
    void chooseTeam(const QSet<User> &people);
    // The same by pseudo: the set has no order, and a write should always read the same.
    QList<User> selectPeopleByPseudo() const;

    // Whether the project search is shown, and whether the project choice is complete.
    bool changeProject() const { return m_changeProject; }
    void setChangeProject(bool shown);
    bool changeProjectIsValid() const { return m_changeProjectIsValid; }
    void setChangeProjectIsValid(bool valid);

    // The calendar account; set once it is restored, never cleared within one opening.
    bool isSignedIn() const { return m_isSignedIn; }
    const std::optional<GoogleUser> &googleUser() const { return m_googleUser; }
    void setSignedIn(const GoogleUser &user);

    // Whether the opener closed the sheet: what arrives later is dropped.
    bool isClosed() const { return m_closed; }
    void markClosed() { m_closed = true; }

    // The id of the chosen equipment of a booking.
    const QString &equipment() const { return m_equipment; }
    void setEquipment(const QString &id);

Q_SIGNALS:
    void sprintChanged(const records::Sprint &sprint);
    void sprintSaveChanged();
    void messageChanged();
    void rateCardsChanged();
    void selectPeopleChanged();
    void changeProjectChanged(bool shown);
    void changeProjectIsValidChanged(bool valid);
    void signedInChanged();
    void equipmentChanged(const QString &id);

private:
    Sprint m_sprint;
    Sprint m_sprintSave;
    SprintViewType m_type;
    std::optional<QString> m_message;
    std::optional<QString> m_writeError;
    QList<records::ProjectRateCard> m_rateCards;
    QSet<User> m_selectPeople;
    bool m_changeProject = false;
    bool m_changeProjectIsValid = true;
    bool m_isSignedIn = false;
    std::optional<GoogleUser> m_googleUser;
    QString m_equipment = QStringLiteral("1");
    bool m_closed = false;
};
