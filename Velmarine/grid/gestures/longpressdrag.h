#pragma once
// Turns presses, moves and releases on the empty half-hour rows into the creation gesture:
// a press held 0.2 seconds while the pointer stays within 10 points, followed by a drag.
// A press released or moved too far before that is nothing. Once the press has been held,
// every move is a change of the drag (from the press point to the pointer) and the release
// ends it, moved or not. No widget and an injectable clock, so it is tested without a screen.

#include <QPointF>
#include <chrono>
#include <functional>

class LongPressDragRecognizer {
public:
    using Clock = std::function<std::chrono::milliseconds()>;

    static constexpr std::chrono::milliseconds minimumDuration{200};
    static constexpr double maximumDistance = 10;

    enum class State { idle, pressing, dragging, spent };

    struct Step {
        enum class Kind { nothing, changed, ended };
        Kind kind = Kind::nothing;
        QPointF location;   // the pointer
        QPointF start;      // where the press began
        bool moved = false; // ended: whether the drag had a change
    };

    // `clock`: a steady time in milliseconds (the monotonic clock when none is given).
    explicit LongPressDragRecognizer(Clock clock = {});

    Step press(QPointF point);
    Step move(QPointF point);
    Step release(QPointF point);
    // The press timer ran out: a press still held within its 10 points becomes a drag.
    void holdElapsed();
    // Forgets a gesture under way; reports nothing.
    void cancel();

    State state() const { return m_state; }
    // How long a press still has to be held (0 when held long enough or when none is under way).
    std::chrono::milliseconds remainingHold() const;

private:
    bool heldLongEnough() const;

    Clock m_clock;
    State m_state = State::idle;
    QPointF m_start;
    std::chrono::milliseconds m_pressedAt{0};
    bool m_moved = false;
};
