/*
 * Answers the holiday list of a year: a seeded list is returned when there is one, otherwise the
 * eight French fixed-date holidays are built for that year.
 */
#include "holidays.h"

#include <QDate>
#include <QJsonObject>

namespace Fake {

QJsonArray Holidays::forYear(int year) const
{
    // contains() is checked rather than emptiness, so a year seeded with an empty array answers
    // empty instead of the defaults.
    return m_seeded.contains(year) ? m_seeded.value(year) : frenchFixedDates(year);
}

QJsonArray Holidays::frenchFixedDates(int year)
{
    struct Fixed {
        int month, day;
        const char *localName, *name;
    };
    // Fixed dates only; holidays whose date moves from year to year are not produced.
    static const Fixed days[] = {
        {1, 1, "Jour de l'an", "New Year's Day"},         {5, 1, "Fête du Travail", "Labour Day"},
        {5, 8, "Victoire 1945", "Victory in Europe Day"}, {7, 14, "Fête nationale", "Bastille Day"},
        {8, 15, "Assomption", "Assumption Day"},          {11, 1, "Toussaint", "All Saints' Day"},
        {11, 11, "Armistice 1918", "Armistice Day"},      {12, 25, "Noël", "Christmas Day"},
    };
    QJsonArray out;
    for (const Fixed &f : days) {
        // Each date is formatted "yyyy-MM-dd", and the extra "fixed" key is added to every
        // element.
        out.append(QJsonObject{
            {QStringLiteral("date"), QDate(year, f.month, f.day).toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("localName"), QString::fromUtf8(f.localName)},
            {QStringLiteral("name"), QString::fromUtf8(f.name)},
            {QStringLiteral("countryCode"), QStringLiteral("FR")},
            {QStringLiteral("fixed"), true},
        });
    }
    return out;
}

} // namespace Fake
