/*
 * Holds the editor's shared values. Each setter compares the new value with the stored one and
 * emits its signal only when they differ, so listeners never refresh for a write of the same
 * value. The sprint and its snapshot start out equal, so a fresh state has no unsaved changes.
 */
#include "editorstate.h"

#include <algorithm>

EditorState::EditorState(const Sprint &sprint, SprintViewType type, QObject *parent)
    : QObject(parent)
    , m_sprint(sprint)
    , m_sprintSave(sprint)
    , m_type(type)
{
}

void EditorState::setSprint(const Sprint &sprint)
{
    if (sprint == m_sprint)
        return;
    m_sprint = sprint;
    Q_EMIT sprintChanged(m_sprint);
}

void EditorState::editSprint(const std::function<void(Sprint &)> &change)
{
    // Working on a copy lets setSprint compare it with the stored sprint, so an edit that changes
    // nothing emits nothing.
    Sprint edited = m_sprint;
    change(edited);
    setSprint(edited);
}

void EditorState::setSprintSave(const Sprint &sprint)
{
    if (sprint == m_sprintSave)
        return;
    m_sprintSave = sprint;
    Q_EMIT sprintSaveChanged();
}

void EditorState::setMessage(const std::optional<QString> &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void EditorState::showWriteError(const QString &description)
{
    m_writeError = description;
    // The description is kept twice: once as the line's text, and once to recognise it later.
    setMessage(description);
}

void EditorState::clearWriteError()
{
    // The line is cleared only if it still shows this error, so a message written since then
    // stays.
    if (m_writeError && m_message == m_writeError)
        setMessage(std::nullopt);
    m_writeError.reset();
}

void EditorState::setRateCards(const QList<records::ProjectRateCard> &rateCards)
{
    const auto same = [](const records::ProjectRateCard &a, const records::ProjectRateCard &b) {
        return json::recordEqual(a, b);
    };
    // The four-iterator std::equal also compares lengths, so a list that only gains or loses cards
    // still counts as a change.
    if (std::equal(rateCards.cbegin(), rateCards.cend(), m_rateCards.cbegin(), m_rateCards.cend(), same))
        return;
    m_rateCards = rateCards;
    Q_EMIT rateCardsChanged();
}

void EditorState::chooseTeam(const QSet<User> &people)
{
    if (people == m_selectPeople)
        return;
    m_selectPeople = people;
    Q_EMIT selectPeopleChanged();
}

QList<EditorState::User> EditorState::selectPeopleByPseudo() const
{
    QList<User> people(m_selectPeople.cbegin(), m_selectPeople.cend());
    // std::sort is not stable, so the order among people with equal pseudos is not fixed.
    std::sort(people.begin(), people.end(), [](const User &a, const User &b) { return a.pseudo < b.pseudo; });
    return people;
}

void EditorState::setChangeProject(bool shown)
{
    if (shown == m_changeProject)
        return;
    m_changeProject = shown;
    Q_EMIT changeProjectChanged(shown);
}

void EditorState::setChangeProjectIsValid(bool valid)
{
    if (valid == m_changeProjectIsValid)
        return;
    m_changeProjectIsValid = valid;
    Q_EMIT changeProjectIsValidChanged(valid);
}

void EditorState::setSignedIn(const GoogleUser &user)
{
    // The first call always emits. Later calls emit only for a different user.
    if (m_isSignedIn && m_googleUser == user)
        return;
    m_googleUser = user;
    m_isSignedIn = true;
    Q_EMIT signedInChanged();
}

void EditorState::setEquipment(const QString &id)
{
    // The equipment starts out as "1", so setting "1" before any other value emits nothing.
    if (id == m_equipment)
        return;
    m_equipment = id;
    Q_EMIT equipmentChanged(id);
}
