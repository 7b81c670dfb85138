/*
 * Sorts item indices into reading order in two passes: first by pane, then top, then left; then
 * the sorted run is cut into lines, and each line is re-sorted by its left edge alone.
 */
#include "readingorder.h"

#include <algorithm>
#include <numeric>

namespace ReadingOrder {

QList<qsizetype> order(const QList<Item> &items)
{
    QList<qsizetype> byTop(items.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    const auto topFirst = [&](qsizetype a, qsizetype b) {
        const Item &x = items.at(a);
        const Item &y = items.at(b);
        if (x.pane != y.pane)
            return x.pane < y.pane;
        if (x.rect.top() != y.rect.top())
            return x.rect.top() < y.rect.top();
        return x.rect.left() < y.rect.left();
    };
    // Stable, so items with equal pane, top and left keep their input order.
    std::stable_sort(byTop.begin(), byTop.end(), topFirst);

    QList<qsizetype> out;
    out.reserve(items.size());
    for (qsizetype start = 0; start < byTop.size();) {
        const Item &first = items.at(byTop.at(start));
        // Example: a first item with top 10 and height 20 gives middle 20. A later item in the
        // same pane with top 20 joins the line, and one with top 21 starts the next. A height of
        // 21 also gives 10, since the division is an integer one.
        const int middle = first.rect.top() + first.rect.height() / 2;
        qsizetype end = start + 1;
        // A change of pane always ends a line, whatever the tops.
        while (end < byTop.size() && items.at(byTop.at(end)).pane == first.pane &&
               items.at(byTop.at(end)).rect.top() <= middle)
            ++end;
        // Within a line only the left edge counts, so an item lower down but further left comes
        // first.
        std::stable_sort(byTop.begin() + start, byTop.begin() + end,
                         [&](qsizetype a, qsizetype b) { return items.at(a).rect.left() < items.at(b).rect.left(); });
        out.append(byTop.mid(start, end - start));
        start = end;
    }
    return out;
}

} // namespace ReadingOrder
