#pragma once
// What the sprint and the booking blocks of the half-hour rows have in common: the record
// they hold by id and its place in the store's list now (what the block sync keeps blocks in
// step with), the grid's measures and the layout the block is placed with, the drag offset
// of a resize under way, the drag controller their pointer events go through, and the
// progress of a change of their record being written. Each block draws, previews and commits
// in its own way.

#include "blockdragcontroller.h"
#include "blockgeometry.h"

#include <QList>
#include <QWidget>
#include <optional>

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
    // The drawn content in the rows' coordinates (of the start day's part, for a record over
    // several days).
    QRectF contentRect() const;
    // In the content's coordinates.
    QRectF resizeHandleRect() const;
    // What is drawn of each day's part, in the rows' coordinates, in day order: the block of
    // a record of one day is one part, contentRect().
    QList<QRectF> pieceRects() const;
    // The record runs over several days and is drawn on more than its start day.
    bool spansDays() const { return !m_layout.laterDays.isEmpty(); }
    // The resize strip in the widget's coordinates: at the bottom of the last day's part.
    QRectF resizeStripRect() const;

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
    // The layout of the record as it stands now, with the grid's measures.
    virtual BlockLayout recordLayout() const = 0;
    // Puts the widget over the block's parts: the rectangle around them, of which only the
    // parts take the pointer (the other days' blocks between them stay within reach).
    void placeOnPieces();
    // A live move's step, once the record was previewed at `position`: a record over several
    // days (before or after the step) is laid out from the record, on each of its days;
    // any other block is drawn where the drag puts it.
    void layOutMoved(QPointF position);
    const BlockDragController &dragController() const { return *m_drag; }
    void setUpdating(bool updating);
    // The progress indicator follows isUpdating().
    virtual void showProgress(bool shown) = 0;

    DadudedAPI &m_api;
    double m_columnWidth;
    double m_hourHeight;
    BlockLayout m_layout;
    double m_dragOffset = 0;
    // The length in points, before the drag, of a record over several days being resized
    // (from its strip on the last day): the drag moves its end from there. Nothing otherwise.
    std::optional<double> m_spanResizeLength;

private:
    bool m_isUpdating = false;
    BlockDragController *m_drag;
};
