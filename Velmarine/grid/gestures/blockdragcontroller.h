#pragma once
// The pointer side of a block that can be moved, copied and resized in the half-hour rows,
// shared by the sprint and the booking blocks. It turns the block's mouse events into a
// click, a move or a resize from the bottom strip (BlockGestureRecognizer), snaps a move to
// quarter hours and day columns and a resize to whole quarter hours (BlockDrag), watches the
// Option key for its cursor while a move is under way (OptionMonitor), and hands each step
// to the block, which shows it and commits it in its own way.

#include "blockgesturerecognizer.h"

#include <QObject>
#include <QPointF>

class OptionMonitor;
class QMouseEvent;
class QWidget;

class BlockDragController : public QObject {
    Q_OBJECT
public:
    // What the controller needs of the block it drives.
    class Block {
    public:
        virtual ~Block() = default;
        // The grid's measures the block is laid out with.
        virtual double dragColumnWidth() const = 0;
        virtual double dragHourHeight() const = 0;
        // Where a move starts: the left edge of the block's day column, at the block's top
        // (not where a block in an overlap column is drawn, which would shift its day).
        virtual QPointF dragAnchor() const = 0;
        // Whether a press at that point of the widget is on the bottom strip.
        virtual bool isOnResizeStrip(QPointF widgetPoint) const = 0;
        // Whether the block may be moved or resized now (a click is reported either way).
        virtual bool canDrag() const = 0;

        // The steps of the gestures.
        virtual void onBlockClicked() = 0;
        // `position`: where the block is drawn now, snapped (the first change installed the
        // Option watcher).
        virtual void onMoveTo(QPointF position) = 0;
        // The flags at the release; the Option watcher is already gone.
        virtual void onMoveEnded(Qt::KeyboardModifiers modifiers) = 0;
        // `dragOffset`: the height the resize adds, a whole number of quarter hours.
        virtual void onResizeTo(double dragOffset) = 0;
        virtual void onResizeEnded() = 0;
    };

    // `widget`: the block's own widget, the controller's parent.
    BlockDragController(Block &block, QWidget *widget);
    ~BlockDragController() override;

    void mousePress(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    // The block is going away: a gesture under way ends without a step, the cursor comes back.
    void cancel();

    BlockGestureRecognizer::Gesture gesture() const { return m_gestures.gesture(); }
    // A move or a resize is under way: the block is placed by the drag, not by its record.
    bool isDragging() const;
    OptionMonitor *optionMonitor() const { return m_optionMonitor; }

    // The steps, as the recognizer reports them; `translation` is the pointer's movement since
    // the press, in points of the rows.
    void moveChanged(QPointF translation, bool first);
    void moveEnded(Qt::KeyboardModifiers modifiers);
    void resizeChanged(double dy, bool first);

private:
    void handle(const BlockGestureRecognizer::Step &step);

    Block &m_block;
    QWidget *m_widget;
    BlockGestureRecognizer m_gestures;
    OptionMonitor *m_optionMonitor;
    QPointF m_origin;
};
