/*
 * Builds a sprint's reference from its id and merge key, and finds it in a shown list by both,
 * else by id alone.
 */
#include "sprintref.h"

#include "indexbyid.h"
#include "weekassembly.h"

SprintRef SprintRef::of(const records::Sprint &sprint)
{
    return SprintRef{sprint.id, WeekAssembly::mergeKey(sprint)};
}

qsizetype SprintRef::indexIn(const QList<records::Sprint> &shown, qsizetype hint) const
{
    const qsizetype keyed = indexById(
        shown, id, [this](const records::Sprint &s) { return WeekAssembly::hasMergeKey(s, key); }, hint);
    return keyed >= 0 ? keyed : indexById(shown, id);
}
