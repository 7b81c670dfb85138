#pragma once
// Tab and Shift+Tab through a window's panes in reading order (ReadingOrder): every shown,
// enabled control that Tab may focus (scroll areas are frames, not controls), pane after
// pane, whenever and in whatever order the controls were made. The control reached is
// scrolled into view in a scrolling pane.

#include <QList>

class QWidget;

namespace FocusWalk {

// The controls of the panes (given left to right), in reading order.
QList<QWidget *> controls(const QList<QWidget *> &panes);
// Focuses the control after (or before) the focused one, round the ends; from outside the
// controls, the first (or the last). False when there is no control.
bool move(const QList<QWidget *> &panes, bool next);

} // namespace FocusWalk
