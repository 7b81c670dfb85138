#pragma once
// How a view holds a sprint of the displayed week: by its id, never by its position in the
// list. Copies merged into one block share the id of their first member; where several
// displayed entries carry one id, the merge key (title, days, hours) tells them apart, as in
// the week assembly.

#include "records.h"

struct SprintRef {
    QString id;
    QString key; // WeekAssembly::mergeKey of the entry as the view last saw it

    static SprintRef of(const records::Sprint &sprint);

    // The entry's position in `shown`: the one entry with the id, or among several the one
    // whose merge key matches (else the first with the id); -1 when none has the id.
    // `hint` is tried first, so a view that asks again finds its entry without a scan.
    qsizetype indexIn(const QList<records::Sprint> &shown, qsizetype hint = -1) const;

    bool operator==(const SprintRef &other) const = default;
};
