#pragma once
// What the sprint and the booking blocks of the half-hour rows have in common: the record
// they hold by id and its place in the store's list now (what the block sync keeps blocks in
// step with), the grid's measures and the layout the block is placed with, the drag offset
// of a resize under way, the drag controller their pointer events go through, and the
// progress of a change of their record being written. Each block draws, previews and commits
// in its own way.

#include "blockdragcontroller.h"
#include "blockgeometry.h"

#include <QWidget>

class DadudedAPI;

class GridBlock : public QWidget, public BlockDragController::Block {
    Q_OBJECT
public:
    ~GridBlock() override;

    // ---- what the block sync needs ----
    // The id of the record the block draws.
    virtual QString id() const = 0;
    // The record's position in the store's list now; -1 when it is no longer there.
    virtual qsizetype currentIndex() const = 0;
    // The grid lets the block go: a gesture under way ends without a commit.
    void retire();

    // ---- what the grid hands down ----
    double columnWidth() const { return m_columnWidth; }
    double hourHeight() const { return m_hourHeight; }
    // Lays the block out again when a measure changed (or always, with `force`: the visible
    // hours changed).
    void setGridMeasures(double columnWidth, double hourHeight, bool force = false);
    // Places the block from its record and the grid's measures now.
    virtual void updateLayout() = 0;
    // The visible slots, from the settings.
    int calStart() const;
    int calEnd() const;

    // ---- the block's place ----
    double eventWidth() const { return m_layout.eventWidth; }
    double eventHeight() const { return m_layout.eventHeight; }
    QPointF eventPosition() const { return m_layout.eventPosition; }
    double dragOffset() const { return m_dragOffset; }
    // The drawn content in the rows' coordinates.
    QRectF contentRect() const;
    // In the content's coordinates.
    QRectF resizeHandleRect() const;

    // ---- gestures and changes ----
    OptionMonitor *optionMonitor() const { return m_drag->optionMonitor(); }
    BlockGestureRecognizer::Gesture gesture() const { return m_drag->gesture(); }
    // A change of the block's record is being written.
    bool isUpdating() const { return m_isUpdating; }

    double dragColumnWidth() const override { return m_columnWidth; }
    double dragHourHeight() const override { return m_hourHeight; }
    QPointF dragAnchor() const override { return BlockGeometry::dragOrigin(m_layout); }

Q_SIGNALS:
    void isUpdatingChanged(bool updating);

protected:
    GridBlock(DadudedAPI &api, double columnWidth, double hourHeight, QWidget *parent);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // The content's top-left corner in the widget's own coordinates.
    QPointF contentOffset() const;
    const BlockDragController &dragController() const { return *m_drag; }
    void setUpdating(bool updating);
    // The progress indicator follows isUpdating().
    virtual void showProgress(bool shown) = 0;

    DadudedAPI &m_api;
    double m_columnWidth;
    double m_hourHeight;
    BlockLayout m_layout;
    double m_dragOffset = 0;

private:
    bool m_isUpdating = false;
    BlockDragController *m_drag;
};
