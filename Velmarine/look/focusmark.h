#pragma once
// The mark of the control that has the keyboard focus, for controls drawn by hand: a ring in
// the palette's highlight colour just inside the control's edge, shown once the keyboard has
// moved the focus in the window (as the toolkit's styles show theirs).

#include <QRectF>

class QPainter;
class QPalette;
class QWidget;

namespace FocusMark {

inline constexpr double width = 2;

// Whether `widget` shows the mark now.
bool isShown(const QWidget *widget);
// Draws the ring along `box` (rounded by `radius`), whole whatever the painter's opacity.
void paint(QPainter &painter, const QRectF &box, double radius, const QPalette &palette);

} // namespace FocusMark
