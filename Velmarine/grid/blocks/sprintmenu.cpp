/*
 * Builds a sprint's context-menu items from its kind, plus the titles its calendar items use.
 * Absences get none, holidays only the two calendar items, and other sprints also get split and a
 * destructive delete.
 */
#include "sprintmenu.h"

#include "sprintkind.h"

namespace SprintMenu {

QList<Item> items(const records::Sprint &sprint)
{
    if (SprintKind::isAbsence(sprint))
        return {};
    QList<Item> out{
        {Action::addToSystemCalendar, QStringLiteral("Ajouter à iCal"), QStringLiteral("calendar.badge.plus")},
        {Action::addReminder, QStringLiteral("Créer un rappel 10min avant"), QStringLiteral("bell")},
    };
    if (SprintKind::isHoliday(sprint))
        return out;
    out.append({Action::split, QStringLiteral("Splitter l'événement"), QStringLiteral("square.split.1x2")});
    out.append({Action::requestDelete, QStringLiteral("Supprimer"), QStringLiteral("trash"), true});
    return out;
}

QString eventTitle(const records::Sprint &sprint, const std::optional<QString> &proposalTitle,
                   const std::optional<QString> &projectTitle)
{
    // The quote's title is checked first, so it wins even when empty: a sprint "Pose" with quote
    // "Devis" gives "Pose - Devis".
    if (proposalTitle)
        return sprint.title + QStringLiteral(" - ") + *proposalTitle;
    if (projectTitle)
        return sprint.title + QStringLiteral(" - ") + *projectTitle;
    return sprint.title;
}

QString reminderTitle(const records::Sprint &sprint, const std::optional<QString> &proposalTitle,
                      const std::optional<QString> &projectTitle)
{
    // A missing start hour leaves the text beginning with " | ".
    return sprint.start_hour.value_or(QString()) + QStringLiteral(" | ") +
           eventTitle(sprint, proposalTitle, projectTitle);
}

} // namespace SprintMenu
