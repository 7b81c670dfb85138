// The creation gesture's recogniser driven by synthetic presses, moves, releases and timer
// ticks on a clock of the test's own: what each sequence reports (the drag's changes from
// the press point, its end, or nothing).

#include "longpressdrag.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;
using Kind = LongPressDragRecognizer::Step::Kind;

// One scripted step of a sequence. Press, move and release carry a point for the recogniser; wait
// only advances the test's clock by `delay`; timer stands for the hold timer firing.
struct Event {
    enum Type { press, move, release, wait, timer } type;
    QPointF point;
    std::chrono::milliseconds delay{0}; // wait
};

Event press(QPointF p)
{
    return {Event::press, p};
}
Event move(QPointF p)
{
    return {Event::move, p};
}
Event release(QPointF p)
{
    return {Event::release, p};
}
Event wait(std::chrono::milliseconds d)
{
    return {Event::wait, {}, d};
}
Event timer()
{
    return {Event::timer, {}};
}

// Turns a reported step into the text the cases expect. For example, a press at 100,81 followed by
// a move to 100,101 gives "changed 100,81 → 100,101"; an end with `moved` false gets " unmoved"
// added.
QString describe(const LongPressDragRecognizer::Step &step)
{
    const auto point = [](QPointF p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
    switch (step.kind) {
    case Kind::nothing:
        return QStringLiteral("nothing");
    case Kind::changed:
        return QStringLiteral("changed ") + point(step.start) + QStringLiteral(" → ") + point(step.location);
    case Kind::ended:
        return QStringLiteral("ended ") + point(step.location) + (step.moved ? QString() : QStringLiteral(" unmoved"));
    }
    // Reached only for a kind outside the three handled above.
    return {};
}

TEST(LongPressDragRecognizer, SequencesOfPointerEventsOnItsOwnClock)
{
    const QPointF o(100, 81);
    struct Case {
        const char *name;
        QList<Event> events;
        QStringList reported;
    };
    // The expected results set the thresholds. 199 ms is too short and 200 ms is enough. A move of
    // (6, 8), exactly 10 points from the press, still counts as held, while one of 11 points
    // spends the press.
    const Case cases[] = {
        {"held 0.2 s then dragged: changes from the press point, then the end",
         {press(o), wait(200ms), timer(), move(o + QPointF(0, 20)), move(o + QPointF(0, 58)),
          release(o + QPointF(0, 58))},
         {"changed 100,81 → 100,101", "changed 100,81 → 100,139", "ended 100,139"}},
        {"the clock decides even before the timer has run",
         {press(o), wait(250ms), move(o + QPointF(30, 0)), release(o + QPointF(30, 0))},
         {"changed 100,81 → 130,81", "ended 130,81"}},
        {"held and released without a move ends unmoved",
         {press(o), wait(200ms), timer(), release(o)},
         {"ended 100,81 unmoved"}},
        {"held without a timer tick and released still ends",
         {press(o), wait(300ms), release(o + QPointF(2, 2))},
         {"ended 102,83 unmoved"}},
        {"released before 0.2 s is nothing", {press(o), wait(199ms), release(o)}, {}},
        {"a timer that fires early promotes nothing", {press(o), wait(100ms), timer(), release(o)}, {}},
        {"moving within 10 points while held is allowed",
         {press(o), wait(50ms), move(o + QPointF(6, 8)), wait(150ms), move(o + QPointF(6, 40)),
          release(o + QPointF(6, 40))},
         {"changed 100,81 → 106,121", "ended 106,121"}},
        {"moving beyond 10 points before 0.2 s spends the press",
         {press(o), wait(50ms), move(o + QPointF(0, 11)), wait(300ms), move(o + QPointF(0, 60)),
          release(o + QPointF(0, 60))},
         {}},
        {"moves and releases without a press are nothing",
         {move(o), wait(300ms), move(o + QPointF(0, 40)), release(o)},
         {}},
        {"each press starts afresh",
         {press(o), wait(50ms), release(o), press(o + QPointF(0, 100)), wait(200ms), move(o + QPointF(0, 120)),
          release(o + QPointF(0, 120))},
         {"changed 100,181 → 100,201", "ended 100,201"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh clock and recogniser. The clock starts at 1000 ms, not zero. The
        // lambda reads `now` by reference, so each wait step changes the time the recogniser sees.
        std::chrono::milliseconds now{1000};
        LongPressDragRecognizer recognizer([&] { return now; });
        QStringList reported;
        for (const Event &e : c.events) {
            LongPressDragRecognizer::Step step;
            switch (e.type) {
            case Event::press:
                step = recognizer.press(e.point);
                break;
            case Event::move:
                step = recognizer.move(e.point);
                break;
            case Event::release:
                step = recognizer.release(e.point);
                break;
            case Event::wait:
                now += e.delay;
                break;
            // Only press, move and release results are kept; whatever holdElapsed returns is
            // dropped.
            case Event::timer:
                recognizer.holdElapsed();
                break;
            }
            // Steps of kind nothing are never recorded, so each expected list holds only changes
            // and ends.
            if (step.kind != Kind::nothing)
                reported.append(describe(step));
        }
        EXPECT_EQ(reported, c.reported);
        // Every sequence must leave the recogniser idle, including spent presses and moves without
        // any press.
        EXPECT_EQ(recognizer.state(), LongPressDragRecognizer::State::idle);
    }
}

TEST(LongPressDragRecognizer, RemainingHoldAndCancel)
{
    std::chrono::milliseconds now{0};
    LongPressDragRecognizer recognizer([&] { return now; });
    // With no press there is no hold to wait for.
    EXPECT_EQ(recognizer.remainingHold(), 0ms);
    recognizer.press(QPointF(0, 0));
    now += 120ms;
    // 200 ms hold less 120 ms elapsed leaves 80 ms.
    EXPECT_EQ(recognizer.remainingHold(), 80ms);
    recognizer.holdElapsed();
    // A timer tick that comes before the hold is up does not promote the press.
    EXPECT_EQ(recognizer.state(), LongPressDragRecognizer::State::pressing);
    now += 80ms;
    recognizer.holdElapsed();
    EXPECT_EQ(recognizer.state(), LongPressDragRecognizer::State::dragging);
    EXPECT_EQ(recognizer.remainingHold(), 0ms);
    // After a cancel, the release that would have ended the drag reports nothing.
    recognizer.cancel();
    EXPECT_EQ(recognizer.release(QPointF(0, 0)).kind, Kind::nothing);
}

} // namespace
