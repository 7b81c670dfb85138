/*
 * Decides whether committing a block's change asks the current user, and maps the answer to one
 * store call, its targets and follow-up flags.
 */
#include "sprintcommitplan.h"

#include "sprintkind.h"

namespace SprintCommit {

Decision decide(const QStringList &people, const QString &userName)
{
    if (!SprintKind::includesUser(people, userName))
        return Decision::forAll;
    // A user alone in the list commits without asking; e.g. people {a, b} with user a gives ask.
    return people.size() >= 2 ? Decision::ask : Decision::forMe;
}

QString decisionLine(Decision decision)
{
    switch (decision) {
    case Decision::ask:
        return QStringLiteral("MULTI USER, user OK > ASK");
    case Decision::forMe:
        return QStringLiteral("SINGLE USER, user OK > DON'T ASK");
    case Decision::forAll:
        return QStringLiteral("user NOT OK > DON'T ASK");
    }
    return {};
}

Plan plan(Change change, bool forAll, const QStringList &people, const QString &userName)
{
    Plan out;
    out.targets = forAll ? people : QStringList{userName};
    if (change == Change::copy) {
        out.call = Plan::Call::createSprintForTargets;
        out.restoreFirst = true;
        return out;
    }
    out.call = Plan::Call::saveSprint;
    // Only a shared sprint committed for the current user alone keeps the others' copies.
    out.keepUntargeted = !forAll && people.size() >= 2;
    out.adoptEdited = true;
    return out;
}

} // namespace SprintCommit
