#pragma once
// What the sprint and the booking blocks of the half-hour rows have in common: the record
// they hold by id and its place in the store's list now, found from the last one (what the
// block sync keeps blocks in step with), the grid's measures and the layout the block is
// placed with, the drag offset of a resize under way, the drag controller their pointer events
// go through, the live move and resize steps, and the progress indicator of a change of their
// record being written. Each block draws, previews and commits in its own way.

#include "blockdragcontroller.h"
#include "blockgeometry.h"
#include "blocktext.h"

#include <QList>
#include <QWidget>
#include <optional>

class BusyIndicator;
class DadudedAPI;

class GridBlock : public QWidget, public BlockDragController::Block {
    Q_OBJECT
public:
    ~GridBlock() override;

    // ---- what the block sync needs ----
    // The id of the record the block draws.
    virtual QString id() const = 0;
    // The record's position in the store's list now; -1 when it is no longer there.
    qsizetype currentIndex() const;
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
    // Drawn in the middle of the content while isUpdating(); made on first need, hidden until
    // then (most blocks never show it).
    BusyIndicator *progressIndicator() const;

    double dragColumnWidth() const override { return m_columnWidth; }
    double dragHourHeight() const override { return m_hourHeight; }
    QPointF dragAnchor() const override { return BlockGeometry::dragOrigin(m_layout); }
    // A live move's step: the record is previewed where the drag puts it, and the block is laid
    // out again (nothing for a read-only record).
    void onMoveTo(QPointF position) final;
    // A live resize's step: a record over several days has its end moved by the drag from its
    // whole length, and every day's part follows it; any other block grows by the drag offset.
    void onResizeTo(double dragOffset) final;

Q_SIGNALS:
    void isUpdatingChanged(bool updating);

protected:
    GridBlock(DadudedAPI &api, double columnWidth, double hourHeight, QWidget *parent);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // The record's position in the store's list, `hint` (where it was last) tried first; -1
    // when it is no longer there.
    virtual qsizetype findIndex(qsizetype hint) const = 0;
    // The block is given another record: its last position means nothing any more.
    void forgetIndex() { m_indexHint = -1; }

    // The record cannot be moved or resized (the steps of a drag do nothing).
    virtual bool isReadOnly() const { return false; }
    // The content's top-left corner in the widget's own coordinates.
    QPointF contentOffset() const;
    // The size of one day's part (an index of pieceRects(); the start day's for any other),
    // and the column its texts are wrapped into.
    QSizeF pieceSize(qsizetype piece) const;
    static BlockText::Column textColumn(QSizeF size);
    // The layout of the record as it stands now, with the grid's measures.
    virtual BlockLayout recordLayout() const = 0;
    // The widget over the block's parts and its children in their places, repainted.
    void placeWidget();
    // The children in their places on the content; the progress indicator in its middle.
    virtual void placeChildren();
    // The steps' own part: the record edited for the block's place now (the layout's position)
    // and for a resize to `height` + `dragOffset` points, previewed in the store's list.
    virtual void applyMovedPosition() = 0;
    virtual void previewResized(double height, double dragOffset) = 0;
    // The record's length in minutes, for the resize of a record over several days.
    virtual qint64 recordMinutes() const = 0;
    const BlockDragController &dragController() const { return *m_drag; }
    // The progress indicator follows it.
    void setUpdating(bool updating);

    DadudedAPI &m_api;
    double m_columnWidth;
    double m_hourHeight;
    BlockLayout m_layout;
    double m_dragOffset = 0;
    // The length in points, before the drag, of a record over several days being resized
    // (from its strip on the last day): the drag moves its end from there. Nothing otherwise.
    std::optional<double> m_spanResizeLength;

private:
    // Puts the widget over the block's parts: the rectangle around them, of which only the
    // parts take the pointer (the other days' blocks between them stay within reach).
    void placeOnPieces();
    // A live move's step, once the record was previewed at `position`: a record over several
    // days (before or after the step) is laid out from the record, on each of its days;
    // any other block is drawn where the drag puts it.
    void layOutMoved(QPointF position);
    void placeProgress();

    mutable qsizetype m_indexHint = -1;
    bool m_isUpdating = false;
    BlockDragController *m_drag;
    mutable BusyIndicator *m_progress = nullptr;
};
