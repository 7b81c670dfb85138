#pragma once
// Finding a record in a list by its id: views and the store hold a record by its id, never by
// its position, and find its position again when they need it.

#include <QList>
#include <QString>
#include <concepts>

// The index of the first record of `list` with that id for which `also` holds; -1 when none.
// `hint` (where the record was last) is tried first, so that a caller asking again finds its
// record without a scan.
template <class R, std::predicate<const R &> Also>
qsizetype indexById(const QList<R> &list, const QString &id, Also also, qsizetype hint = -1)
{
    if (hint >= 0 && hint < list.size() && list[hint].id == id && also(list[hint]))
        return hint;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].id == id && also(list[i]))
            return i;
    }
    return -1;
}

template <class R>
qsizetype indexById(const QList<R> &list, const QString &id, qsizetype hint = -1)
{
    return indexById(
        list, id, [](const R &) { return true; }, hint);
}
