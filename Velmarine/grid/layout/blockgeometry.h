#pragma once
// Where a timed sprint's or a booking's block goes in the grid (x = 0 at the left edge of the 40-point
// hour-label gutter, y = 0 at the top of the first visible row): its size from the sprint's
// length and the hour height, its day and overlap column, and its trimming to the visible
// hours. Pure functions, so the layout is checked without a screen.

#include "calendarhours.h"
#include "gridgutter.h"
#include "records.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <optional>

struct BlockLayout {
    double eventWidth = 10;
    double eventHeight = 10;
    QPointF eventPosition; // (0, 0) when the record does not start Monday to Friday
    // The left edge of the block's day column: eventPosition.x() less the overlap column's
    // offset (0 when the record does not start Monday to Friday).
    double dayLeft = 0;
};

namespace BlockGeometry {

inline constexpr double cornerRadius = 5;
inline constexpr double resizeHandleHeight = 5;
inline constexpr double minimumContentHeight = 10;

// columnWidth − 15 for one column (or none given), (columnWidth − 10) ÷ n − 5 for n of
// two or more; at least 10.
double eventWidth(double columnWidth, std::optional<qint64> totalColumns);
// durationMinutes ÷ 60 × hourHeight − 2.
double untrimmedHeight(qint64 durationMinutes, double hourHeight);

// The day column of an instant: whole days from `weekMonday` (a Monday 00:00 UTC), when
// they fall Monday (0) to Friday (4); nothing otherwise.
std::optional<qint64> workdayColumn(const QDateTime &weekMonday, const QDateTime &instant);

struct Placement {
    std::optional<QPointF> point; // nothing outside Monday to Friday of the week
    double eventHeight = 0;       // shortened to the visible rows
    double dayLeft = 0;           // the left edge of the day column, with a point
};
// The top-left point of a block from its start and end instants, its day counted from
// `weekMonday`; shortens the height by what lies above the first or below the last visible
// slot.
Placement blockPosition(const QDateTime &start, const QDateTime &end, const QDateTime &weekMonday, double eventHeight,
                        double eventWidth, std::optional<qint64> columnIndex, std::optional<qint64> totalColumns,
                        double columnWidth, double hourHeight, SlotWindow window);

// The whole layout of a sprint's block, in the week of its start.
BlockLayout layout(const records::Sprint &sprint, double columnWidth, double hourHeight, SlotWindow window);
// The whole layout of a booking's block, in the week of `weekDate` (the grid's week).
BlockLayout layout(const records::Reservation &reservation, const QDateTime &weekDate, double columnWidth,
                   double hourHeight, SlotWindow window);

// Where a move of the block starts: the left edge of its day column, at the block's top. A
// block in an overlap column keeps its day until the pointer has gone half a column.
QPointF dragOrigin(const BlockLayout &layout);

// The block's frame: max(width, 1) × max(height − 5, 1), centred at
// (x + width ÷ 2 + 5, y + height ÷ 2 − 2).
QRectF frameRect(const BlockLayout &layout);
// What is drawn: as wide as the frame, max(height + dragOffset, 10) high, hanging from the
// frame's top edge (it may reach below the frame during a resize).
QRectF contentRect(const BlockLayout &layout, double dragOffset);
// The resize strip in the content's own coordinates: 5 points high across the content,
// its top eventHeight + dragOffset − 5 below the content's top.
QRectF resizeHandleRect(const BlockLayout &layout, double dragOffset);

} // namespace BlockGeometry
