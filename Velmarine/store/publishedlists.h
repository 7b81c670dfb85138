#pragma once
// How the store's parts change a list they publish: the whole list replaced, or one element
// changed in place, each only when the value really changed. Every field is compared, also for
// bookings (whose == is by id alone).

#include "json.h"

#include <QList>

namespace PublishedLists {

template <class R>
bool same(const QList<R> &a, const QList<R> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!json::recordEqual(a[i], b[i]))
            return false;
    }
    return true;
}

// `list` takes `value`; false when they were the same (nothing changed).
template <class R>
bool replace(QList<R> &list, const QList<R> &value)
{
    if (same(list, value))
        return false;
    list = value;
    return true;
}

// The element at `index` takes `value`; false when the index is out of range or the element
// was the same.
template <class R>
bool replaceAt(QList<R> &list, qsizetype index, const R &value)
{
    if (index < 0 || index >= list.size() || json::recordEqual(list[index], value))
        return false;
    list[index] = value;
    return true;
}

} // namespace PublishedLists
