#pragma once
// How the end of a block's move, copy or resize is committed: whether the current user is
// asked first (a sprint they share with others), and which store call each answer makes,
// for whom. Pure, so every case is checked without the store.

#include <QString>
#include <QStringList>

namespace SprintCommit {

enum class Change { move, copy, resize };

// Ask: the current user is one of two or more people. ForMe: the current user alone.
// ForAll: a sprint that is not the current user's.
enum class Decision { ask, forMe, forAll };

Decision decide(const QStringList &people, const QString &userName);
// "MULTI USER, user OK > ASK", "SINGLE USER, user OK > DON'T ASK", "user NOT OK > DON'T ASK".
QString decisionLine(Decision decision);

struct Plan {
    enum class Call { saveSprint, createSprintForTargets };
    Call call = Call::saveSprint;
    QStringList targets;
    bool keepUntargeted = false; // saveSprint only
    bool restoreFirst = false;   // a copy puts the block back before the store is called
    // The new sprint becomes the block's loaded sprint once the store call succeeds.
    bool adoptEdited = false;
};

// For all: the sprint's people; for me: the current user only, leaving the copies of the
// others in place when the sprint is shared.
Plan plan(Change change, bool forAll, const QStringList &people, const QString &userName);

} // namespace SprintCommit
