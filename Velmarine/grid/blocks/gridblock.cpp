/*
 * Holds what every grid block shares: the grid's measures, the layout it is placed with, and the
 * live move and resize steps. Pointer events go straight to the drag controller, which calls back
 * onMoveTo and onResizeTo. Each step previews the record through the subclass's hooks
 * (applyMovedPosition, previewResized, recordLayout), then placeWidget derives the widget's
 * geometry, mask and children from the layout again. m_dragOffset is passed to every BlockGeometry
 * helper, so all the rectangles shift with a resize under way. setUpdating drives the busy
 * indicator, which is made on first need.
 */
#include "gridblock.h"

#include "busyindicator.h"
#include "calendarhours.h"
#include "dadudedapi.h"
#include "namedcolors.h"
#include "settings.h"

#include <QRegion>

GridBlock::GridBlock(DadudedAPI &api, double columnWidth, double hourHeight, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_columnWidth(columnWidth)
    , m_hourHeight(hourHeight)
    , m_drag(new BlockDragController(*this, this))
{
}

GridBlock::~GridBlock()
{
    // A block that goes mid-drag gives the cursor back.
    m_drag->cancel();
}

qsizetype GridBlock::currentIndex() const
{
    // The result is stored back as the hint, so the next lookup starts where the record was found;
    // a -1 result becomes the hint too.
    m_indexHint = findIndex(m_indexHint);
    return m_indexHint;
}

void GridBlock::retire()
{
    m_drag->cancel();
    m_spanResizeLength.reset();
}

void GridBlock::setGridMeasures(double columnWidth, double hourHeight, bool force)
{
    // The doubles are compared exactly: only an unchanged pair skips the relayout, and `force`
    // always relays out.
    if (!force && columnWidth == m_columnWidth && hourHeight == m_hourHeight)
        return;
    m_columnWidth = columnWidth;
    m_hourHeight = hourHeight;
    updateLayout();
}

int GridBlock::calStart() const
{
    // The hours are worked out from the settings on each call, so a settings change shows at the
    // next call without anything cached here.
    return CalendarHours::calHours(m_api.settings()).calStart;
}

int GridBlock::calEnd() const
{
    return CalendarHours::calHours(m_api.settings()).calEnd;
}

QRectF GridBlock::contentRect() const
{
    return BlockGeometry::contentRect(m_layout, m_dragOffset);
}

QRectF GridBlock::resizeHandleRect() const
{
    return BlockGeometry::resizeHandleRect(m_layout, m_dragOffset);
}

QList<QRectF> GridBlock::pieceRects() const
{
    return BlockGeometry::pieceRects(m_layout, m_dragOffset);
}

QRectF GridBlock::resizeStripRect() const
{
    // A one-day block's handle is moved by contentOffset into widget coordinates. A multi-day
    // block uses its last later-day piece with no drag offset, shifted by that piece's content
    // corner less the widget's position.
    if (!spansDays())
        return resizeHandleRect().translated(contentOffset());
    const BlockPiece &last = m_layout.laterDays.last();
    return BlockGeometry::resizeHandleRect(last, 0).translated(BlockGeometry::contentRect(last, 0).topLeft() -
                                                               QPointF(pos()));
}

QPointF GridBlock::contentOffset() const
{
    return contentRect().topLeft() - QPointF(pos());
}

QSizeF GridBlock::pieceSize(qsizetype piece) const
{
    const QList<QRectF> pieces = pieceRects();
    // An index outside the list falls back to the first piece: with three pieces, index 5 gives
    // the start day's size.
    return pieces.value(piece, pieces.first()).size();
}

BlockText::Column GridBlock::textColumn(QSizeF size)
{
    BlockText::Column column;
    // The right edge keeps the padding off the width: a width of 100 gives 100 minus
    // BlockText::padding.
    column.right = size.width() - BlockText::padding;
    column.bottom = size.height();
    return column;
}

void GridBlock::placeWidget()
{
    // Geometry and mask come first, because the children are placed from contentOffset, which
    // depends on the widget's new pos().
    placeOnPieces();
    placeChildren();
    update();
}

void GridBlock::placeChildren()
{
    placeProgress();
}

BusyIndicator *GridBlock::progressIndicator() const
{
    if (!m_progress) {
        // The const getter needs a non-const this for the lazy creation and the first placement.
        auto *self = const_cast<GridBlock *>(this);
        m_progress = new BusyIndicator(self, NamedColors::white());
        m_progress->hide();
        // Placed at once, so it is already centred the first time it is shown.
        self->placeProgress();
    }
    return m_progress;
}

void GridBlock::placeProgress()
{
    if (!m_progress)
        return;
    const QRectF content = contentRect();
    // The content's centre in widget coordinates, less half the indicator's side: content 80 × 40
    // at offset (0, 0) with a side of 20 puts it at (30, 10).
    const QPointF centre = contentOffset() + QPointF(content.width() / 2, content.height() / 2);
    m_progress->move((centre - QPointF(BusyIndicator::side / 2.0, BusyIndicator::side / 2.0)).toPoint());
    m_progress->raise();
}

void GridBlock::placeOnPieces()
{
    const QList<QRectF> pieces = pieceRects();
    QRect bounds;
    for (const QRectF &piece : pieces)
        bounds |= piece.toAlignedRect();
    setGeometry(bounds);
    // A single piece fills the bounds exactly, so no mask is needed and an earlier one is cleared.
    if (pieces.size() == 1) {
        clearMask();
        return;
    }
    QRegion parts;
    for (const QRectF &piece : pieces)
        parts |= piece.toAlignedRect().translated(-bounds.topLeft());
    setMask(parts);
}

void GridBlock::onMoveTo(QPointF position)
{
    if (isReadOnly())
        return;
    // The position is stored first because applyMovedPosition reads it from
    // m_layout.eventPosition.
    m_layout.eventPosition = position;
    applyMovedPosition();
    layOutMoved(position);
    placeWidget();
}

void GridBlock::onResizeTo(double dragOffset)
{
    if (isReadOnly())
        return;
    // Once a multi-day resize has started, the set m_spanResizeLength keeps this path for the rest
    // of the drag, even if the preview brings the record back to one day.
    if (spansDays() || m_spanResizeLength) {
        if (!m_spanResizeLength)
            m_spanResizeLength = double(recordMinutes()) / 60 * m_hourHeight;
        previewResized(*m_spanResizeLength, dragOffset);
        // The whole layout is rebuilt from the previewed record, so every day's part follows, and
        // m_dragOffset stays 0.
        m_layout = recordLayout();
        placeWidget();
        return;
    }
    // A one-day block keeps its layout height and draws the offset on top; commitResize folds the
    // offset into the height at the drop.
    m_dragOffset = dragOffset;
    placeWidget();
    previewResized(m_layout.eventHeight, m_dragOffset);
}

void GridBlock::layOutMoved(QPointF position)
{
    const BlockLayout moved = recordLayout();
    // The old layout (spansDays) or the new one (laterDays) having several days, within the
    // displayed week, takes the record's layout; otherwise the block follows the pointer on one
    // day.
    if (moved.inWeek && (spansDays() || !moved.laterDays.isEmpty())) {
        m_layout = moved;
        return;
    }
    m_layout.eventPosition = position;
    m_layout.laterDays.clear();
}

void GridBlock::mousePressEvent(QMouseEvent *event)
{
    m_drag->mousePress(event);
}

void GridBlock::mouseMoveEvent(QMouseEvent *event)
{
    m_drag->mouseMove(event);
}

void GridBlock::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag->mouseRelease(event);
}

void GridBlock::setUpdating(bool updating)
{
    // A repeated value does nothing, so the signal fires only on a real change.
    if (updating == m_isUpdating)
        return;
    m_isUpdating = updating;
    if (updating)
        progressIndicator()->show();
    else if (m_progress)
        m_progress->hide();
    Q_EMIT isUpdatingChanged(updating);
}
