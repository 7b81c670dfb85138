#pragma once
// The arithmetic of creating a sprint by dragging on the empty rows: the day and the
// quarter-hour times a drag covers, and where the ghost block of the drafted sprint is
// drawn. Pure functions of the pointer positions, the grid's measures and the shown week
// (x = 0 at the left edge of the 40-point gutter, y = 0 at the top of the first visible row).

#include "records.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>

namespace CreationDraft {

// The ghost leaves this much of its column free, and starts 10 points into it.
inline constexpr double contentPadding = 20;
inline constexpr double leftInset = 10;
inline constexpr double minimumGhostHeight = 30;

struct Range {
    int day = 0;       // 0 = Monday … 4 = Friday
    QDateTime start;   // the earlier of the two times
    QDateTime end;     // the later one
    double height = 0; // |y₂ − y₁|: the height of the drafted range in points
};

// The range from the press point `start` to the pointer at `location`: the day column
// under the pointer, kept to Monday–Friday; each y snapped to the nearest quarter hour
// (halves away from zero) and kept within its day (00:00 to 24:00, which is the next
// day's 00:00); start and end ordered whichever way the drag went.
Range fromDrag(QPointF location, QPointF start, double columnWidth, double hourHeight, int calStart,
               const QDateTime &weekDate);

// A press held and released in place: one hour from the quarter hour under the pointer (the
// day's last quarter at the latest) in the day column under it, kept to Monday–Friday, and
// ending at 24:00 at the latest, as a drag over that hour drafts it.
Range fromPress(QPointF point, double columnWidth, double hourHeight, int calStart, const QDateTime &weekDate);

// The slot with the range's days and hours written in, every other field kept. Days and
// hours are the local ones of the instants, as a moved block writes them.
records::Sprint drafted(records::Sprint slot, const Range &range);

// The ghost's anchor: the left edge of the drafted start's day column (kept to Monday–
// Friday) and the height of its start time below the first visible row.
QPointF blockPosition(const records::Sprint &slot, double columnWidth, double hourHeight, int calStart);
// The ghost's drawn rectangle: max(columnWidth − 20, 10) wide, 10 points into its column
// and half a point below the anchor, as tall as the drafted range but at least 30 points.
QRectF ghostRect(const records::Sprint &slot, double columnWidth, double hourHeight, int calStart);

} // namespace CreationDraft
