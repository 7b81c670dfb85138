#pragma once
// The order in which a person reads controls laid out in panes side by side: pane by pane
// from the left, and in a pane line by line from the top, each line from the left. Worked
// out from rectangles alone.

#include <QList>
#include <QRect>

namespace ReadingOrder {

struct Item {
    int pane = 0;
    QRect rect; // in its pane's coordinates
};

// The items' indices in reading order. A line is the run of items, taken by their tops, whose
// tops are above the middle of the line's first item.
QList<qsizetype> order(const QList<Item> &items);

} // namespace ReadingOrder
