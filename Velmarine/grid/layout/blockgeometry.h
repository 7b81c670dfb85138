#pragma once
// Where a timed sprint's or a booking's block goes in the grid (x = 0 at the left edge of the 40-point
// hour-label gutter, y = 0 at the top of the first visible row): its size from the sprint's
// length and the hour height, its day and overlap column, its trimming to the visible hours,
// and its parts on each day for a record over several days. Pure functions, so the layout is
// checked without a screen.

#include "calendarhours.h"
#include "gridgutter.h"
#include "records.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

// One day's part of a block: its size, its top-left point, and the left edge of its day column
// (eventPosition.x() less the overlap column's offset).
struct BlockPiece {
    double eventWidth = 10;
    double eventHeight = 10;
    QPointF eventPosition; // (0, 0) when the record does not start Monday to Friday
    double dayLeft = 0;    // 0 when the record does not start Monday to Friday
};

// A record's block: the part on its start day, and for a record that ends on a later day the
// parts of the following days, Monday to Friday, that reach the visible rows (whole days,
// then the last day from its first row to the end), each in its own day's overlap column.
// The start day's part then runs to the day's end.
struct BlockLayout : BlockPiece {
    QList<BlockPiece> laterDays;
    bool inWeek = false; // the record starts Monday to Friday of its week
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

// The whole layout of a sprint's block, in the week of its start (its later days' overlap
// columns from `_laterDayColumns`, column 0 of 1 where it has none).
BlockLayout layout(const records::Sprint &sprint, double columnWidth, double hourHeight, SlotWindow window);
// The whole layout of a booking's block, in the week of `weekDate` (the grid's week).
BlockLayout layout(const records::Reservation &reservation, const QDateTime &weekDate, double columnWidth,
                   double hourHeight, SlotWindow window);

// Where a move of the block starts: the left edge of its day column, at the block's top. A
// block in an overlap column keeps its day until the pointer has gone half a column.
QPointF dragOrigin(const BlockLayout &layout);

// The frame of a block or of one day's part of it: max(width, 1) × max(height − 5, 1), centred
// at (x + width ÷ 2 + 5, y + height ÷ 2 − 2).
QRectF frameRect(const BlockPiece &piece);
// What is drawn: as wide as the frame, max(height + dragOffset, 10) high, hanging from the
// frame's top edge (it may reach below the frame during a resize).
QRectF contentRect(const BlockPiece &piece, double dragOffset);
// The resize strip in the content's own coordinates: 5 points high across the content,
// its top eventHeight + dragOffset − 5 below the content's top.
QRectF resizeHandleRect(const BlockPiece &piece, double dragOffset);
// What is drawn of each day's part, in day order: the start day's with `dragOffset` (a resize
// under way), then the later days'.
QList<QRectF> pieceRects(const BlockLayout &layout, double dragOffset);

} // namespace BlockGeometry
