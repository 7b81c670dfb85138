/*
 * Works out whose sprints a week load requests by mapping the settings text and each user to a
 * firm. It then merges the chosen people with the unchosen people of the user's own firm.
 */
#include "weekpeople.h"

namespace WeekPeople {

records::EntityType ownFirm(const QString &userEntityRaw)
{
    // Any text the enum parser rejects, an empty one included, counts as tisserans.
    return json::enumFromText<records::EntityType>(userEntityRaw).value_or(records::EntityType::tisserans);
}

records::EntityType loadFirm(const records::User &person)
{
    // "interne" people are counted with the other firm: no person is ever `interne` here.
    return person.entity == QLatin1String("7_tisserans") ? records::EntityType::tisserans
                                                         : records::EntityType::miraSolene;
}

QStringList forWeekLoad(const QSet<records::User> &selectPeople, const QList<records::User> &users,
                        const QString &userEntityRaw)
{
    QStringList pseudos;
    // Chosen pseudos are appended as they are, without any check for duplicates.
    for (const records::User &person : selectPeople)
        pseudos.append(person.pseudo);
    const records::EntityType own = ownFirm(userEntityRaw);
    for (const records::User &person : users) {
        // Only this second pass skips pseudos that are already listed.
        if (loadFirm(person) == own && !pseudos.contains(person.pseudo))
            pseudos.append(person.pseudo);
    }
    return pseudos;
}

} // namespace WeekPeople
