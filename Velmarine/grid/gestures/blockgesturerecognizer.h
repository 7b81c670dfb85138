#pragma once
// Turns a block's mouse presses, moves and releases into its gestures: a click, a move of
// the block or a resize from its bottom strip. A drag starts once the pointer has gone 10
// points from where it was pressed; translations are measured from that press point, in
// the grid's points, whatever the block does meanwhile. No widget: it is driven by a
// table of synthetic events in the tests.

#include <QPointF>
#include <Qt>

class BlockGestureRecognizer {
public:
    enum class Gesture { none, pressed, moving, resizing };

    struct Step {
        enum class Kind { nothing, moveChanged, moveEnded, resizeChanged, resizeEnded, click };
        Kind kind = Kind::nothing;
        QPointF translation;
        bool first = false;                               // the first change of the drag
        Qt::KeyboardModifiers modifiers = Qt::NoModifier; // at the release
    };

    // A left-button press at `point`. `onResizeStrip`: the press is on the bottom strip;
    // `canDrag`: the block may move or resize now (a click is still reported otherwise).
    Step press(QPointF point, bool onResizeStrip, bool canDrag);
    Step move(QPointF point);
    Step release(QPointF point, Qt::KeyboardModifiers modifiers);
    // Forgets a gesture under way (the block is going away); reports nothing.
    void cancel();

    Gesture gesture() const { return m_gesture; }

private:
    Gesture m_gesture = Gesture::none;
    QPointF m_pressPoint;
    bool m_onStrip = false;
    bool m_canDrag = false;
};
