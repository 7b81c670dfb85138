#include "gridblock.h"

#include "calendarhours.h"
#include "dadudedapi.h"
#include "settings.h"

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

void GridBlock::retire()
{
    m_drag->cancel();
}

void GridBlock::setGridMeasures(double columnWidth, double hourHeight, bool force)
{
    if (!force && columnWidth == m_columnWidth && hourHeight == m_hourHeight)
        return;
    m_columnWidth = columnWidth;
    m_hourHeight = hourHeight;
    updateLayout();
}

int GridBlock::calStart() const
{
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

QPointF GridBlock::contentOffset() const
{
    return contentRect().topLeft() - QPointF(pos());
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
    if (updating == m_isUpdating)
        return;
    m_isUpdating = updating;
    showProgress(updating);
    Q_EMIT isUpdatingChanged(updating);
}
