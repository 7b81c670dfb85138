// The block's gesture recognizer driven by synthetic press, move and release sequences:
// what each sequence reports (a click, a move, a resize, nothing) and with which
// translations and flags.

#include "blockgesturerecognizer.h"
#include "testsupport.h"

namespace {

using Kind = BlockGestureRecognizer::Step::Kind;

// One synthetic pointer event. The type chooses the call the loop makes: the two press types
// differ only in the strip flag passed to press(), and the two release types differ only in
// whether Alt is passed as the modifier.
struct Event {
    enum Type { press, pressOnStrip, move, release, releaseWithAlt } type;
    QPointF point;
};

// One sequence and its expected reports. canDrag goes to every press() of the case. The reported
// list is in call order and holds only the steps whose kind is not nothing, in the format that
// describe() builds.
struct Case {
    const char *name;
    bool canDrag;
    QList<Event> events;
    QStringList reported; // "kind dx,dy[ first][ alt]"
};

// Builds the text that the cases compare against. The names array is indexed by int(step.kind), so
// its order must follow the declaration order of Kind. For example, a moveChanged step with
// translation (10, 0) and first set gives "moveChanged 10,0 first".
QString describe(const BlockGestureRecognizer::Step &step)
{
    static const char *const names[] = {"nothing", "moveChanged", "moveEnded", "resizeChanged", "resizeEnded", "click"};
    QString text = QString::fromLatin1(names[int(step.kind)]) +
                   QStringLiteral(" %1,%2").arg(step.translation.x()).arg(step.translation.y());
    if (step.first)
        text += QStringLiteral(" first");
    // Only Alt is reported; other modifiers leave the text unchanged.
    if (step.modifiers.testFlag(Qt::AltModifier))
        text += QStringLiteral(" alt");
    return text;
}

TEST(BlockGestureRecognizer, SequencesOfPointerEvents)
{
    // Every case presses at o, and the reported translations are measured from there: a release at
    // o + (3, 2) reports "3,2".
    const QPointF o(100, 100);
    // The threshold is 10 points from the press. A move of (6, 7), about 9.2 points, keeps the
    // gesture a click. A move of (6, 0) reports nothing, and the first move to (10, 0) opens the
    // move with "first". A release 30 points away with no move before it reports nothing at all.
    const Case cases[] = {
        {"a click", true, {{Event::press, o}, {Event::release, o + QPointF(3, 2)}}, {"click 3,2"}},
        {"under 10 points is still a click",
         true,
         {{Event::press, o}, {Event::move, o + QPointF(6, 7)}, {Event::release, o + QPointF(6, 7)}},
         {"click 6,7"}},
        {"a move from 10 points on, measured from the press",
         true,
         {{Event::press, o},
          {Event::move, o + QPointF(6, 0)},
          {Event::move, o + QPointF(10, 0)},
          {Event::move, o + QPointF(40, 24)},
          {Event::release, o + QPointF(40, 25)}},
         {"moveChanged 10,0 first", "moveChanged 40,24", "moveEnded 40,25"}},
        {"Alt at the release travels with the end",
         true,
         {{Event::press, o}, {Event::move, o + QPointF(0, 30)}, {Event::releaseWithAlt, o + QPointF(0, 30)}},
         {"moveChanged 0,30 first", "moveEnded 0,30 alt"}},
        {"a press on the strip resizes",
         true,
         {{Event::pressOnStrip, o}, {Event::move, o + QPointF(3, 12)}, {Event::release, o + QPointF(3, 20)}},
         {"resizeChanged 3,12 first", "resizeEnded 3,20"}},
        {"a click on the strip is a click", true, {{Event::pressOnStrip, o}, {Event::release, o}}, {"click 0,0"}},
        {"no drag while it may not: a click still counts",
         false,
         {{Event::press, o}, {Event::release, o}},
         {"click 0,0"}},
        {"no drag while it may not: a long move reports nothing",
         false,
         {{Event::press, o}, {Event::move, o + QPointF(0, 50)}, {Event::release, o + QPointF(0, 2)}},
         {}},
        {"moves and releases without a press report nothing",
         true,
         {{Event::move, o}, {Event::move, o + QPointF(50, 50)}, {Event::release, o}},
         {}},
        {"a release far from the press that no move announced",
         true,
         {{Event::press, o}, {Event::release, o + QPointF(30, 0)}},
         {}},
        {"each press starts afresh",
         true,
         {{Event::press, o},
          {Event::move, o + QPointF(0, 20)},
          {Event::release, o + QPointF(0, 20)},
          {Event::press, o},
          {Event::release, o}},
         {"moveChanged 0,20 first", "moveEnded 0,20", "click 0,0"}},
    };
    // A fresh recognizer for each case keeps state from leaking between cases. The last case
    // checks a second press inside one recognizer.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BlockGestureRecognizer recognizer;
        QStringList reported;
        for (const Event &e : c.events) {
            BlockGestureRecognizer::Step step;
            switch (e.type) {
            case Event::press:
            case Event::pressOnStrip:
                step = recognizer.press(e.point, e.type == Event::pressOnStrip, c.canDrag);
                break;
            case Event::move:
                step = recognizer.move(e.point);
                break;
            case Event::release:
            case Event::releaseWithAlt:
                step = recognizer.release(e.point, e.type == Event::releaseWithAlt ? Qt::AltModifier : Qt::NoModifier);
                break;
            }
            // Steps of kind nothing are dropped, so a case that expects silence has an empty list.
            if (step.kind != Kind::nothing)
                reported.append(describe(step));
        }
        EXPECT_EQ(reported, c.reported);
        // Whatever the sequence, the recognizer must be idle at its end, including after a release
        // that reported nothing.
        EXPECT_EQ(recognizer.gesture(), BlockGestureRecognizer::Gesture::none);
    }
}

TEST(BlockGestureRecognizer, CancelForgetsTheDragUnderWay)
{
    BlockGestureRecognizer recognizer;
    recognizer.press(QPointF(0, 0), false, true);
    EXPECT_EQ(recognizer.move(QPointF(0, 20)).kind, Kind::moveChanged);
    EXPECT_EQ(recognizer.gesture(), BlockGestureRecognizer::Gesture::moving);
    // After cancel(), the drag under way is gone. The next move and the release both report
    // nothing, not a moveEnded and not a click.
    recognizer.cancel();
    EXPECT_EQ(recognizer.move(QPointF(0, 30)).kind, Kind::nothing);
    EXPECT_EQ(recognizer.release(QPointF(0, 30), Qt::NoModifier).kind, Kind::nothing);
}

} // namespace
