#include "sheetplacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace SheetPlacement {

QRect centredFrame(const QRect &owner, QSize size, const QRect &available)
{
    if (available.isValid())
        size = size.boundedTo(available.size());
    QRect frame(QPoint(), size);
    frame.moveCenter(owner.center());
    if (available.isValid()) {
        frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
        frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
    }
    return frame;
}

void centreOnOwner(QWidget *sheet)
{
    if (!sheet->testAttribute(Qt::WA_Resized))
        sheet->adjustSize();
    const QWidget *parent = sheet->parentWidget();
    const QWidget *owner = parent ? parent->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : sheet->screen();
    QRect available = screen ? screen->availableGeometry() : QRect();
    QRect centre = available;
    if (owner) {
        // The sheet's frame is not known before it shows: the owner's stands for it, so that
        // frame and all stay on the screen.
        centre = owner->geometry();
        const QRect outer = owner->frameGeometry();
        available =
            available.marginsRemoved(QMargins(centre.left() - outer.left(), centre.top() - outer.top(),
                                              outer.right() - centre.right(), outer.bottom() - centre.bottom()));
    }
    if (!centre.isValid())
        return;
    // The contents' rectangle (not the frame's) is placed, so that both centres meet. A sheet
    // that cannot be as small as the screen keeps its top-left corner on it.
    sheet->setGeometry(centredFrame(centre, sheet->size(), available));
}

} // namespace SheetPlacement
