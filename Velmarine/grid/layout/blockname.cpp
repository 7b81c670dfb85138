/*
 * Builds the single line an assistive tool reads for a sprint or booking block: title, hours and
 * people joined by commas, with every empty part dropped.
 */
#include "blockname.h"

#include "alldayrules.h"
#include "blocklook.h"
#include "sprintkind.h"

namespace BlockName {

namespace {

// "HH:mm" out of "yyyy-MM-dd HH:mm:ss".
QString hourOf(const QString &dateTime)
{
    // Takes characters 11 to 15 of the stored timestamp, so a shorter text gives fewer characters
    // or none.
    return dateTime.mid(11, 5);
}

QString hours(const QString &start, const QString &end)
{
    return start.isEmpty() || end.isEmpty() ? QString() : BlockLook::hoursText(start, end);
}

} // namespace

QString join(QStringList parts)
{
    // Drops empty parts as well as null ones, because Qt compares the two as equal.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QString ofSprint(const records::Sprint &sprint)
{
    return join(
        QStringList{sprint.title, hours(sprint.start_hour.value_or(QString()), sprint.end_hour.value_or(QString()))} +
        SprintKind::people(sprint));
}

QString ofAllDaySprint(const records::Sprint &sprint)
{
    const QString length = AllDayRules::hoursText(sprint.time);
    // A length of exactly "24" means a whole day and adds nothing, while "4" becomes "4h".
    const QString shown = length == QLatin1String("24") ? QString() : length + u'h';
    return join(QStringList{sprint.title, shown} + SprintKind::people(sprint));
}

QString ofReservation(const records::Reservation &reservation, const QString &assignee, const QString &equipmentLabel)
{
    return join({reservation.title, hours(hourOf(reservation.start_date), hourOf(reservation.end_date)), assignee,
                 equipmentLabel});
}

} // namespace BlockName
