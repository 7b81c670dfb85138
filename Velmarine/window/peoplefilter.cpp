/*
 * Holds the widget-free rules that the sidebar and the chips share. The own firm's raw value falls
 * back to "7_tisserans". People are grouped by their firm text, and the groups are sorted. A
 * person is toggled into or out of the choice. A change of the choice is classed as a reload or a
 * rebuild.
 */
#include "peoplefilter.h"

#include <QHash>
#include <algorithm>

namespace PeopleFilter {

namespace {
const QString tisserans = QStringLiteral("7_tisserans");

// Unicode scalar order (UTF-16 code-unit order differs above the surrogate range).
bool scalarLess(const QString &a, const QString &b)
{
    // Compares UCS-4 code points. U+FF21 sorts before U+1F600 here, whereas its UTF-16 unit 0xFF21
    // would sort after the surrogate 0xD83D.
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}
} // namespace

QString ownEntityRaw(const QString &userEntitySetting)
{
    return json::enumFromText<records::EntityType>(userEntitySetting) ? userEntitySetting : tisserans;
}

bool isOwnEntity(const User &person, const QString &ownRaw)
{
    return person.entity == ownRaw;
}

bool isOtherEntity(const QString &entity, const QString &ownRaw)
{
    return entity != ownRaw;
}

bool entityOrder(const PeopleGroup &a, const PeopleGroup &b, const QString &ownRaw)
{
    // For example, with keys "a" and "b": if the own firm is "7_tisserans", "a" comes first; for
    // any other own firm, "b" comes first.
    return ownRaw == tisserans ? scalarLess(a.key, b.key) : scalarLess(b.key, a.key);
}

QList<PeopleGroup> groupPeopleByEntity(const QList<User> &users, const QString &ownRaw)
{
    QList<PeopleGroup> groups;
    QHash<QString, qsizetype> index;
    for (const User &person : users) {
        auto it = index.constFind(person.entity);
        if (it == index.constEnd()) {
            // The index maps a firm text to the position of its group, so the groups start in
            // first-seen order and each keeps the list's order of people.
            it = index.insert(person.entity, groups.size());
            groups.append(PeopleGroup{person.entity, {}});
        }
        groups[*it].people.append(person);
    }
    std::sort(groups.begin(), groups.end(),
              [&](const PeopleGroup &a, const PeopleGroup &b) { return entityOrder(a, b, ownRaw); });
    return groups;
}

QString sectionTitle(const QString &key)
{
    return key == tisserans ? QStringLiteral("7°tisserans") : QStringLiteral("Mirasolene");
}

QSet<User> toggled(QSet<User> chosen, const User &person)
{
    // remove returns false when no equal record was there, so a single lookup decides between
    // removing and adding.
    if (!chosen.remove(person))
        chosen.insert(person);
    return chosen;
}

SelectionEffect selectionEffect(const QSet<User> &before, const QSet<User> &after, const QString &ownRaw,
                                const QStringList &loaded)
{
    // The checks run in order: a first choice after an empty one, then a chosen pseudo missing
    // from the loaded week, then a new firm other than the own one. Adding an already-loaded
    // person of a firm already in the choice gives a rebuild.
    if (before.isEmpty() && !after.isEmpty())
        return SelectionEffect::reload;
    for (const User &u : after) {
        if (!loaded.contains(u.pseudo))
            return SelectionEffect::reload;
    }
    QSet<QString> firmsBefore;
    for (const User &u : before)
        firmsBefore.insert(u.entity);
    for (const User &u : after) {
        if (!firmsBefore.contains(u.entity) && isOtherEntity(u.entity, ownRaw))
            return SelectionEffect::reload;
    }
    return SelectionEffect::rebuild;
}

} // namespace PeopleFilter
