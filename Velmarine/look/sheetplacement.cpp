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
    const QWidget *parent = sheet->parentWidget();
    if (!parent)
        return;
    const QWidget *owner = parent->window();
    if (!sheet->testAttribute(Qt::WA_Resized))
        sheet->adjustSize();
    // The sheet's frame is not known before it shows: the owner's stands for it, so that
    // frame and all stay on the screen.
    const QRect inner = owner->geometry();
    const QRect outer = owner->frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QScreen *screen = owner->screen();
    const QRect available = screen ? screen->availableGeometry().marginsRemoved(frame) : QRect();
    // The contents' rectangle (not the frame's) is placed, so that both centres meet. A sheet
    // that cannot be as small as the screen keeps its top-left corner on it.
    sheet->setGeometry(centredFrame(inner, sheet->size(), available));
}

} // namespace SheetPlacement
