#include "sprintref.h"

#include "weekassembly.h"

SprintRef SprintRef::of(const records::Sprint &sprint)
{
    return SprintRef{sprint.id, WeekAssembly::mergeKey(sprint)};
}

qsizetype SprintRef::indexIn(const QList<records::Sprint> &shown, qsizetype hint) const
{
    const auto matchesKey = [&](qsizetype i) { return WeekAssembly::hasMergeKey(shown[i], key); };
    if (hint >= 0 && hint < shown.size() && shown[hint].id == id && matchesKey(hint))
        return hint;
    qsizetype first = -1;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].id != id)
            continue;
        if (matchesKey(i))
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}
