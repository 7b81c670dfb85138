#pragma once
// What a context menu draws: the red pixels (the text and the symbol of a destructive item)
// in the row of one of its items, read from the menu's own rendering.

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>

namespace menulook {

inline int redPixelsIn(QMenu *menu, QAction *action)
{
    const QImage drawn = menu->grab().toImage();
    const QRect row = menu->actionGeometry(action);
    int count = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = drawn.pixelColor(QPointF(QPointF(x, y) * drawn.devicePixelRatio()).toPoint());
            count += c.red() > 150 && c.green() < 110 && c.blue() < 110 ? 1 : 0;
        }
    }
    return count;
}

} // namespace menulook
