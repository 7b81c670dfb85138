/*
 * Classifies a sprint of the week from its own fields: whose it is, and whether it is an absence
 * or a holiday, either of which makes it read-only.
 */
#include "sprintkind.h"

namespace SprintKind {

records::Sprint placeholder()
{
    records::Sprint s;
    s.id = QStringLiteral("x");
    s.time = 1;
    s.project_rate_card_id = QString();
    return s;
}

QStringList people(const records::Sprint &sprint)
{
    // Without `_users`, the list holds just the assigned pseudo.
    if (!sprint._users)
        return QStringList{sprint.assigned_people};
    QStringList sorted = *sprint._users;
    // Sorted so that the same people always give the same list, whatever their stored order.
    sorted.sort(Qt::CaseSensitive);
    return sorted;
}

bool includesUser(const QStringList &people, const QString &userName)
{
    return people.contains(userName, Qt::CaseSensitive);
}

bool isAbsence(const records::Sprint &sprint)
{
    return sprint.isAbsence.has_value();
}

bool isHoliday(const records::Sprint &sprint)
{
    return sprint.assigned_people == QLatin1String("holiday") || sprint.id.startsWith(QLatin1String("holiday_"));
}

bool isReadOnly(const records::Sprint &sprint)
{
    return isAbsence(sprint) || isHoliday(sprint);
}

} // namespace SprintKind
