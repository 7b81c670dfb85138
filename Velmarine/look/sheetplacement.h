#pragma once
// Where a sheet or an alert opens: centred on the window it belongs to and inside that
// window's screen. The position is set by the application before the window shows, so it
// holds with any window manager or none.

#include <QRect>
#include <QSize>

class QWidget;

namespace SheetPlacement {

// The rectangle of a window of `size` centred on `owner`: shrunk to `available` when
// larger, then moved inside it. An invalid `available` bounds nothing.
QRect centredFrame(const QRect &owner, QSize size, const QRect &available);

// Places `sheet`, a window, centred on its parent's window, or on its screen when it has
// no parent. A sheet never sized yet is first sized to its contents. Called before showing
// it, and again when its contents change its size.
void centreOnOwner(QWidget *sheet);

} // namespace SheetPlacement
