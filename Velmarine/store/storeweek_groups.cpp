// Changes of a block shared by several people: each person's own sprint (its "twin" in the
// loaded week) is written one request at a time, deletions first, and the displayed week is
// rebuilt from the week's lists without a reload.

#include "storeweek.h"

#include "debugtext.h"
#include "diagnostics.h"
#include "errors.h"
#include "numbertext.h"
#include "settings.h"
#include "text.h"

namespace {

// Sorts first, then drops repeats, so the result is ascending with each name once: ["b","a","b"]
// gives ["a","b"].
QStringList sortedSet(const QStringList &items)
{
    QStringList out = items;
    out.sort();
    out.removeDuplicates();
    return out;
}

// Keeps the people's order and any repeated pseudo. Callers pass the result through sortedSet,
// which removes the repeats.
QStringList pseudosOf(const QList<records::User> &people)
{
    QStringList out;
    for (const records::User &u : people)
        out.append(u.pseudo);
    return out;
}

} // namespace

// The person's own share of a block: same title, same start and end instants, that person.
static std::optional<records::Sprint> findTwin(const QList<records::Sprint> &loaded, const records::Sprint &block,
                                               const QString &pseudo)
{
    const QDateTime start = block.startDateTime();
    const QDateTime end = block.endDateTime();
    for (const records::Sprint &s : loaded) {
        // Only the title is compared through text::equal; the person and both instants must match
        // exactly. The first match wins, so any later copy with the same key is never returned.
        if (text::equal(s.title, block.title) && s.assigned_people == pseudo && s.startDateTime() == start &&
            s.endDateTime() == end)
            return s;
    }
    return std::nullopt;
}

// Compares the people before and after the edit and sends requests in three passes: deletions for
// people dropped, updates for people kept, creations for people added. For example, old {a,b} and
// new {b,c} delete a's twin, update b's and create c's. Each request is awaited before the next
// one is sent. The loaded and shown lists are patched after each success.
QCoro::Task<void> StoreWeek::saveSprint(Sprint original, Sprint edited, QList<User> people, QStringList targets,
                                        bool keepUntargeted)
{
    // An empty target list means everyone in people.
    const QStringList newSet = sortedSet(targets.isEmpty() ? pseudosOf(people) : targets);
    // A block without a _users list counts as a one-person group of its assigned_people.
    const QStringList oldSet = sortedSet(original._users.value_or(QStringList{original.assigned_people}));
    print(QStringLiteral("🔹 Utilisateurs avant mise à jour: ") + DebugText::list(oldSet));
    print(QStringLiteral("🔹 Nouveaux utilisateurs ciblés: ") + DebugText::list(newSet));
    // After each await, a destroyed store ends the save with CancelledError instead of touching
    // its members.
    QPointer<StoreWeek> self(this);
    // A refused write does not stop the others; the save reports it once everything is done.
    std::optional<QString> refused;
    try {
        // With keepUntargeted, dropped people keep their sprints and only the update and create
        // passes run.
        if (!keepUntargeted) {
            for (const QString &p : oldSet) {
                if (newSet.contains(p))
                    continue;
                print(QStringLiteral("🗑 DELETE ") + Diagnostics::outside(p));
                const auto twin = findTwin(m_origSprints, original, p);
                const auto id = twin ? decimalInteger(twin->id) : std::nullopt;
                // A dropped person whose twin is not loaded, or whose twin id is not a decimal
                // integer, is skipped without a request and without a refusal.
                if (!id)
                    continue;
                const DeleteResponse reply = co_await deleteSprint(*id);
                if (!self)
                    throw CancelledError();
                if (!reply.success) {
                    // Only the last refusal's text is kept; earlier ones are overwritten.
                    refused = records::refusalText(reply.message);
                    continue;
                }
                print(QStringLiteral("✅ Sprint supprimé avec succès : %1").arg(*id));
                // The twin leaves both lists by id. A later findTwin cannot return it, and the
                // shown week no longer lists it.
                QList<Sprint> shown = m_sprints;
                shown.removeIf([&](const Sprint &s) { return s.id == twin->id; });
                setSprints(shown);
                QList<Sprint> loaded = m_origSprints;
                loaded.removeIf([&](const Sprint &s) { return s.id == twin->id; });
                setOrigSprints(loaded);
            }
        }
        for (const QString &p : newSet) {
            if (oldSet.contains(p)) {
                print(QStringLiteral("✏️ UPDATE ") + Diagnostics::outside(p));
                // The twin is looked up with the original block's title and times, because loaded
                // copies still carry those until they are updated.
                const auto twin = findTwin(m_origSprints, original, p);
                if (!twin)
                    continue;
                // The edited fields are sent under the twin's own id and person, and each copy
                // records the whole new group.
                Sprint updated = edited;
                updated.id = twin->id;
                updated.assigned_people = p;
                updated._users = newSet;
                const SprintCreation reply = co_await updateSprint(updated);
                if (!self)
                    throw CancelledError();
                if (!reply.success) {
                    refused = records::refusalText(reply.message);
                    continue;
                }
                print(QStringLiteral("✅ Sprint mis à jour : ") + Diagnostics::outside(p));
                // The shown row is found by the edited block's id. When found, it takes this
                // person's updated copy.
                const auto shown = std::find_if(m_sprints.cbegin(), m_sprints.cend(),
                                                [&](const Sprint &s) { return s.id == edited.id; });
                if (shown != m_sprints.cend())
                    setSprintAt(shown - m_sprints.cbegin(), updated);
                // The list is changed on a copy and handed back whole. It is set only when the
                // twin's id is still loaded.
                QList<Sprint> loaded = m_origSprints;
                const auto own =
                    std::find_if(loaded.begin(), loaded.end(), [&](const Sprint &s) { return s.id == updated.id; });
                if (own != loaded.end()) {
                    *own = updated;
                    setOrigSprints(loaded);
                }
            } else {
                print(QStringLiteral("🚀 CREATE ") + Diagnostics::outside(p));
                // The copy keeps edited's id, but sprintData leaves the id out of a create
                // request.
                Sprint created = edited;
                created.assigned_people = p;
                const SprintCreation reply = co_await createSprint(created);
                if (!self)
                    throw CancelledError();
                // A success with no id is treated like a refusal, because the new sprint could not
                // be tracked.
                if (!reply.success || !reply.id) {
                    refused = records::refusalText(reply.message);
                    continue;
                }
                print(QStringLiteral("✅ Sprint créé : ") + Diagnostics::outside(p));
                Sprint loadedCopy = edited;
                // The back end's numeric id becomes the loaded copy's id as text.
                loadedCopy.id = QString::number(*reply.id);
                loadedCopy.assigned_people = p;
                loadedCopy._users = newSet;
                const auto shown = std::find_if(m_sprints.cbegin(), m_sprints.cend(),
                                                [&](const Sprint &s) { return s.id == edited.id; });
                if (shown != m_sprints.cend()) {
                    Sprint block = *shown;
                    // A shown block without a group list is replaced outright by the new copy,
                    // which carries the new id. Otherwise the person is added to its sorted list
                    // at the end: [c,a] plus b gives [a,c,b].
                    if (!block._users) {
                        block = loadedCopy;
                    } else {
                        QStringList users = *block._users;
                        users.sort();
                        users.append(p);
                        block._users = users;
                    }
                    setSprintAt(shown - m_sprints.cbegin(), block);
                }
                setOrigSprints(m_origSprints + QList<Sprint>{loadedCopy});
            }
        }
    } catch (const Error &e) {
        // Only Error exceptions are logged here. They are rethrown, so updateWeek does not run.
        if (self)
            self->print(QStringLiteral("❌ ERROR ") + Diagnostics::outside(e.description()));
        throw;
    }
    // The week is rebuilt before a refusal is raised, so writes that did succeed are shown even
    // when the save reports a failure.
    co_await updateWeek();
    if (refused)
        throw SprintCreationError(*refused);
}

// Creates one sprint per target in sorted order and adds each to the loaded list. It then adds a
// single shown block for the whole group, carrying the last created id and person.
QCoro::Task<void> StoreWeek::createSprintForTargets(Sprint sprint, QList<User> people, QStringList targets)
{
    print(QStringLiteral("CREATE"));
    // A missing or unreadable entity setting falls back to tisserans, which chooses the default
    // project below.
    const auto entity = json::enumFromText<records::EntityType>(m_env.settings->get(SettingKeys::userEntity))
                            .value_or(records::EntityType::tisserans);
    const qint64 defaultProject =
        entity == records::EntityType::tisserans ? records::defaultProjectTisserans : records::defaultProjectOther;
    Sprint base = sprint;
    // The sprint's project id is kept only if it reads as a decimal integer. An absent, empty or
    // non-numeric one becomes the entity's default.
    base.project_id = QString::number(decimalInteger(sprint.project_id.value_or(QString())).value_or(defaultProject));
    const QStringList targetSet = sortedSet(targets.isEmpty() ? pseudosOf(people) : targets);
    print(QStringLiteral("targetusers: ") + DebugText::list(targetSet));
    QPointer<StoreWeek> self(this);
    try {
        // These start as the sprint's own values, so an empty target set adds a shown block with
        // the sprint's id and person and an empty group.
        QString lastId = sprint.id;
        QString lastPerson = sprint.assigned_people;
        for (const QString &p : targetSet) {
            Sprint one = base;
            one.assigned_people = p;
            const SprintCreation reply = co_await createSprint(one);
            if (!self)
                throw CancelledError();
            // Unlike saveSprint, the first refusal stops the loop. Sprints created before it stay
            // in the loaded list, but no shown block is added and the week is not rebuilt.
            if (!reply.success || !reply.id)
                throw SprintCreationError(records::refusalText(reply.message));
            one.id = QString::number(*reply.id);
            QList<Sprint> loaded = m_origSprints;
            // An entry already loaded under the returned id is replaced rather than duplicated.
            const auto same =
                std::find_if(loaded.begin(), loaded.end(), [&](const Sprint &s) { return s.id == one.id; });
            if (same != loaded.end())
                *same = one;
            else
                loaded.append(one);
            setOrigSprints(loaded);
            lastId = one.id;
            lastPerson = p;
        }
        Sprint shown = base;
        shown.id = lastId;
        shown.assigned_people = lastPerson;
        shown._users = targetSet;
        setSprints(m_sprints + QList<Sprint>{shown});
        co_await updateWeek();
        if (!self)
            throw CancelledError();
        print(QStringLiteral("✅ OK création Sprint"));
    } catch (const Error &e) {
        if (self)
            self->print(QStringLiteral("❌ ERROR ") + Diagnostics::outside(e.description()));
        throw;
    }
}

// Deletes each listed person's twin of the block one at a time and returns the people whose
// deletion failed or was refused. A person with no loaded twin, or with a non-numeric twin id, is
// skipped and is not reported.
QCoro::Task<QStringList> StoreWeek::deleteSprintGroup(Sprint sprint, QStringList users)
{
    QPointer<StoreWeek> self(this);
    QStringList notDeleted;
    for (const QString &p : users) {
        print(QStringLiteral("delete for ") + Diagnostics::outside(p));
        const auto twin = findTwin(m_origSprints, sprint, p);
        if (!twin)
            continue;
        print(QStringLiteral("delete ") + Diagnostics::outside(twin->id));
        const auto id = decimalInteger(twin->id);
        if (!id)
            continue;
        DeleteResponse reply;
        // Errors are caught per person here, so one failed request does not stop the deletions
        // that follow.
        try {
            reply = co_await deleteSprint(*id);
        } catch (const Error &e) {
            // A destroyed store returns the failures so far, without rebuilding the week.
            if (!self)
                co_return notDeleted;
            print(QStringLiteral("Erreur lors de la suppression : ") + Diagnostics::outside(e.description()));
            notDeleted.append(p);
            continue;
        }
        if (!self)
            co_return notDeleted;
        if (!reply.success) {
            print(QStringLiteral("❌ Erreur de suppression : ") +
                  (reply.message ? reply.message->text() : DebugText::map({})));
            notDeleted.append(p);
            continue;
        }
        // Used only for the log line: the first key of the first returned entry, or nothing when
        // either is empty.
        const auto firstKey = reply.id.isEmpty() || reply.id.first().isEmpty()
                                  ? std::nullopt
                                  : std::optional<QString>(reply.id.first().firstKey());
        print(QStringLiteral("✅ Sprint supprimé avec succès : ") + DebugText::optional(firstKey));
        const auto shown =
            std::find_if(m_sprints.cbegin(), m_sprints.cend(), [&](const Sprint &s) { return s.id == sprint.id; });
        if (shown != m_sprints.cend()) {
            const qsizetype index = shown - m_sprints.cbegin();
            // The group size is read from the block as passed in, not from the shown row. With two
            // or more people, only this person's name leaves the shown row's list; otherwise the
            // whole row is removed.
            if (sprint._users && sprint._users->size() >= 2) {
                Sprint block = *shown;
                if (block._users) {
                    QStringList left = *block._users;
                    left.sort();
                    left.removeAll(p);
                    block._users = left;
                    setSprintAt(index, block);
                }
            } else {
                print(QStringLiteral("DELETE ") + Diagnostics::outside(shown->title));
                QList<Sprint> remaining = m_sprints;
                remaining.removeAt(index);
                setSprints(remaining);
            }
        }
        print(QStringLiteral("DELETE OLD ") + Diagnostics::outside(twin->title));
        QList<Sprint> loaded = m_origSprints;
        // Every loaded entry equal to the twin is removed, not just the first one.
        loaded.removeAll(*twin);
        setOrigSprints(loaded);
    }
    // The week is rebuilt once, after all people are processed.
    co_await updateWeek();
    co_return notDeleted;
}
