/*
 * Draws the application's symbols as vector paths. A table maps each name to a function that
 * paints in a 24 × 24 box with an ink colour and a paper colour. The engine scales that box into
 * the requested rectangle, picks the pens from the tint, the icon mode and the application
 * palette, and caches each rendered pixmap under a key built from everything that affects its
 * pixels. A name without a table entry draws a dashed placeholder square.
 */
#include "symboliconengine.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmapCache>
#include <QStringBuilder>
#include <QtMath>
#include <cmath>
#include <functional>

namespace {

// Drawings are made in a 24 × 24 box; `ink` is the symbol's colour, `paper` the colour of
// what a filled shape cuts out.
struct Pens {
    // The colour of strokes and solid shapes; pensFor dims or replaces it according to the icon
    // mode.
    QColor ink;
    // The palette's base colour, painted over ink to cut shapes out (wheel hubs, the tick on a
    // filled card, badge backgrounds) instead of leaving them transparent.
    QColor paper;
};
using Drawing = std::function<void(QPainter &, const Pens &)>;

// Round caps and joins: a 2-wide line from (4, 12) to (20, 12) covers x 3 to 21 with rounded ends,
// and corners of polylines are rounded too.
QPen line(const QColor &c, double width = 2.0)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The brush is cleared so a closed path such as a circle is outlined, never filled, whatever brush
// an earlier call left on the painter.
void stroke(QPainter &p, const QPainterPath &path, const QColor &c, double width = 2.0)
{
    p.setPen(line(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The pen is cleared so the filled shape has no outline and its edge lies exactly on the path.
void fill(QPainter &p, const QPainterPath &path, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

// Moves to the first point and draws lines through the others, leaving the path open; an empty
// list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    return path;
}

// One corner radius for both axes, in the same 24-unit coordinates as the rectangle.
QPainterPath roundRect(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// A tick inside an s-wide box at (x, y): down from the left to its low point, then up to the
// top-right corner. check(8, 13, 8) runs through (8, 17), (10.8, 19.8) and (16, 13).
QPainterPath check(double x, double y, double s)
{
    return polyline({{x, y + s * 0.5}, {x + s * 0.35, y + s * 0.85}, {x + s, y}});
}

QPainterPath counterclockwiseArrow(double cx, double cy, double r)
{
    // An open circle travelled counter-clockwise, the head where the travel ends (top left).
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    const double endAngle = 120;
    QPainterPath path;
    // Qt measures arc angles in degrees, counter-clockwise from three o'clock. The arc starts at
    // −160° and sweeps 280°, ending at 120° in the upper left and leaving an 80° opening.
    path.arcMoveTo(box, endAngle - 280);
    path.arcTo(box, endAngle - 280, 280);
    const double a = qDegreesToRadians(endAngle);
    // The sine is subtracted because y grows downwards on screen. At 120° with centre (12, 12.5)
    // and r 7.5, the tip is about (8.25, 6.0).
    const QPointF tip(cx + r * std::cos(a), cy - r * std::sin(a));
    const QPointF along(-std::sin(a), -std::cos(a)); // direction of travel on screen
    // At right angles to the travel, so the two barbs spread evenly on both sides of the arc.
    const QPointF across(-along.y(), along.x());
    // Barb length scales with the radius: 3.375 for r 7.5, and about 2.5 for the 5.5 used inside
    // the filled square.
    const double size = r * 0.45;
    path.moveTo(tip - along * size + across * size);
    path.lineTo(tip);
    // The head is a separate open subpath, two barbs meeting at the tip, so the stroke's round
    // joins shape its point.
    path.lineTo(tip - along * size - across * size);
    return path;
}

// A head circle of radius 3.5·scale whose top is at `top`, and shoulders as a curve between points
// 13·scale apart. At scale 1 and top 3.5 the figure spans y 3.5 to 18.5.
void person(QPainter &p, const QColor &c, double cx, double top, double scale)
{
    stroke(p, circle(cx, top + 3.5 * scale, 3.5 * scale), c);
    QPainterPath body;
    body.moveTo(cx - 6.5 * scale, top + 15 * scale);
    body.cubicTo(cx - 6.5 * scale, top + 9 * scale, cx + 6.5 * scale, top + 9 * scale, cx + 6.5 * scale,
                 top + 15 * scale);
    stroke(p, body, c);
}

// The body is a 10·s × 8·s rounded rectangle and the lens a trapezoid opening from its right side
// out to 14·s. At s 1.3 from (2.5, 7) the camera spans x 2.5 to 20.7.
void videoCamera(QPainter &p, const QColor &c, double x, double y, double s)
{
    stroke(p, roundRect(x, y, 10 * s, 8 * s, 2 * s), c, 1.8);
    stroke(
        p,
        polyline({{x + 10 * s, y + 3 * s}, {x + 14 * s, y + 1 * s}, {x + 14 * s, y + 7 * s}, {x + 10 * s, y + 5 * s}}),
        c, 1.8);
}

void car(QPainter &p, const Pens &k, bool filled)
{
    QPainterPath body;
    body.moveTo(2.5, 16);
    body.lineTo(2.5, 12.5);
    body.quadTo(3, 11, 5, 10.5);
    body.lineTo(7.5, 7);
    body.quadTo(8.5, 6, 10, 6);
    body.lineTo(15, 6);
    body.quadTo(16.5, 6, 17.5, 7.2);
    body.lineTo(20, 10.5);
    body.quadTo(21.5, 11, 21.5, 12.5);
    body.lineTo(21.5, 16);
    body.closeSubpath();
    // Filled: a solid body, then each wheel as a paper disk of radius 2.6 with an ink hub of 1.8,
    // leaving a 0.8 paper ring. Each paper disk must follow the body and precede the ink drawn on
    // it.
    if (filled) {
        fill(p, body, k.ink);
        fill(p, circle(7, 16.5, 2.6), k.paper);
        fill(p, circle(17, 16.5, 2.6), k.paper);
        fill(p, circle(7, 16.5, 1.8), k.ink);
        fill(p, circle(17, 16.5, 1.8), k.ink);
    } else {
        stroke(p, body, k.ink, 1.8);
        // The paper disks erase the body's outline where the wheels overlap it, and the wheel
        // circles are stroked over them.
        fill(p, circle(7, 16.5, 2.4), k.paper);
        fill(p, circle(17, 16.5, 2.4), k.paper);
        stroke(p, circle(7, 16.5, 2.2), k.ink, 1.8);
        stroke(p, circle(17, 16.5, 2.2), k.ink, 1.8);
    }
}

void checkStack(QPainter &p, const Pens &k, bool filled)
{
    // Two shortening lines stand for the cards stacked behind the front one.
    stroke(p, polyline({{6, 4}, {18, 4}}), k.ink, 1.8);
    stroke(p, polyline({{4.5, 7}, {19.5, 7}}), k.ink, 1.8);
    const QPainterPath front = roundRect(3, 10, 18, 11, 2.5);
    if (filled) {
        fill(p, front, k.ink);
        // On the filled card the tick is drawn in paper, so it reads as cut out of the solid
        // shape.
        stroke(p, check(8, 13, 8), k.paper);
    } else {
        stroke(p, front, k.ink, 1.8);
        stroke(p, check(8, 13, 8), k.ink);
    }
}

void calendar(QPainter &p, const Pens &k)
{
    // A frame, a header line at y 9.5, two binding posts crossing the top edge, and a 3 × 2 grid
    // of dots below.
    stroke(p, roundRect(3.5, 5, 17, 15.5, 2.5), k.ink, 1.8);
    stroke(p, polyline({{3.5, 9.5}, {20.5, 9.5}}), k.ink, 1.8);
    stroke(p, polyline({{8, 3}, {8, 6.5}}), k.ink, 1.8);
    stroke(p, polyline({{16, 3}, {16, 6.5}}), k.ink, 1.8);
    for (double y : {13.0, 17.0})
        for (double x : {8.0, 12.0, 16.0})
            fill(p, circle(x, y, 1.0), k.ink);
}

const QHash<QString, Drawing> &drawings()
{
    // Built on the first call as a function-local static and kept for the run; paint and
    // hasDrawing look names up here.
    static const QHash<QString, Drawing> table{
        {QStringLiteral("chevron.left"),
         [](QPainter &p, const Pens &k) {
             stroke(p, polyline({{15, 4.5}, {8, 12}, {15, 19.5}}), k.ink, 2.4);
         }},
        {QStringLiteral("chevron.right"),
         [](QPainter &p, const Pens &k) {
             stroke(p, polyline({{9, 4.5}, {16, 12}, {9, 19.5}}), k.ink, 2.4);
         }},
        {QStringLiteral("square"),
         [](QPainter &p, const Pens &k) { stroke(p, roundRect(4.5, 4.5, 15, 15, 3), k.ink, 1.8); }},
        {QStringLiteral("calendar"), [](QPainter &p, const Pens &k) { calendar(p, k); }},
        {QStringLiteral("calendar.badge.plus"),
         [](QPainter &p, const Pens &k) {
             calendar(p, k);
             // A paper disk clears the calendar's corner under the plus badge; centred at (19, 18)
             // with radius 5, it reaches the box's right edge at 24.
             fill(p, circle(19, 18, 5), k.paper);
             stroke(p, polyline({{19, 15}, {19, 21}}), k.ink, 1.8);
             stroke(p, polyline({{16, 18}, {22, 18}}), k.ink, 1.8);
         }},
        {QStringLiteral("bell"),
         [](QPainter &p, const Pens &k) {
             QPainterPath bell;
             bell.moveTo(5, 17);
             bell.lineTo(19, 17);
             bell.quadTo(17, 15, 17, 11);
             bell.cubicTo(17, 4, 7, 4, 7, 11);
             bell.quadTo(7, 15, 5, 17);
             stroke(p, bell, k.ink, 1.8);
             stroke(p, polyline({{10, 20}, {14, 20}}), k.ink, 1.8);
         }},
        {QStringLiteral("square.split.1x2"),
         [](QPainter &p, const Pens &k) {
             stroke(p, roundRect(4, 4, 16, 16, 3), k.ink, 1.8);
             stroke(p, polyline({{4, 12}, {20, 12}}), k.ink, 1.8);
         }},
        {QStringLiteral("trash"),
         [](QPainter &p, const Pens &k) {
             stroke(p, polyline({{4, 6.5}, {20, 6.5}}), k.ink, 1.8);
             stroke(p, polyline({{9.5, 6.5}, {9.5, 4}, {14.5, 4}, {14.5, 6.5}}), k.ink, 1.8);
             stroke(p, polyline({{6, 6.5}, {7.2, 20}, {16.8, 20}, {18, 6.5}}), k.ink, 1.8);
             stroke(p, polyline({{10, 10}, {10, 16.5}}), k.ink, 1.5);
             stroke(p, polyline({{14, 10}, {14, 16.5}}), k.ink, 1.5);
         }},
        {QStringLiteral("arrow.counterclockwise"),
         [](QPainter &p, const Pens &k) { stroke(p, counterclockwiseArrow(12, 12.5, 7.5), k.ink, 2.0); }},
        {QStringLiteral("arrow.counterclockwise.square.fill"),
         [](QPainter &p, const Pens &k) {
             // A solid rounded square with the arrow drawn in paper; the smaller radius of 5.5
             // keeps the arrowhead inside the square.
             fill(p, roundRect(2.5, 2.5, 19, 19, 4), k.ink);
             stroke(p, counterclockwiseArrow(12, 12.5, 5.5), k.paper, 1.8);
         }},
        {QStringLiteral("note.text"),
         [](QPainter &p, const Pens &k) {
             stroke(p, roundRect(4.5, 3.5, 15, 17, 2.5), k.ink, 1.8);
             for (double y : {8.5, 12.0, 15.5})
                 stroke(p, polyline({{8, y}, {16, y}}), k.ink, 1.5);
         }},
        {QStringLiteral("note"),
         [](QPainter &p, const Pens &k) { stroke(p, roundRect(4.5, 3.5, 15, 17, 2.5), k.ink, 1.8); }},
        {QStringLiteral("car.side"), [](QPainter &p, const Pens &k) { car(p, k, false); }},
        {QStringLiteral("car.side.fill"), [](QPainter &p, const Pens &k) { car(p, k, true); }},
        {QStringLiteral("checkmark.rectangle.stack"), [](QPainter &p, const Pens &k) { checkStack(p, k, false); }},
        {QStringLiteral("checkmark.rectangle.stack.fill"), [](QPainter &p, const Pens &k) { checkStack(p, k, true); }},
        {QStringLiteral("line.3.horizontal"),
         [](QPainter &p, const Pens &k) {
             for (double y : {6.5, 12.0, 17.5})
                 stroke(p, polyline({{4, y}, {20, y}}), k.ink, 2.0);
         }},
        {QStringLiteral("circle"), [](QPainter &p, const Pens &k) { stroke(p, circle(12, 12, 8.5), k.ink, 1.8); }},
        {QStringLiteral("checkmark.circle.fill"),
         [](QPainter &p, const Pens &k) {
             // A solid disk with the tick drawn in paper, as with the other filled symbols.
             fill(p, circle(12, 12, 9.5), k.ink);
             stroke(p, check(7.5, 8, 9), k.paper, 2.2);
         }},
        {QStringLiteral("xmark"),
         [](QPainter &p, const Pens &k) {
             stroke(p, polyline({{6, 6}, {18, 18}}), k.ink, 2.2);
             stroke(p, polyline({{18, 6}, {6, 18}}), k.ink, 2.2);
         }},
        {QStringLiteral("xmark.circle.fill"),
         [](QPainter &p, const Pens &k) {
             fill(p, circle(12, 12, 9.5), k.ink);
             stroke(p, polyline({{8.5, 8.5}, {15.5, 15.5}}), k.paper, 2.0);
             stroke(p, polyline({{15.5, 8.5}, {8.5, 15.5}}), k.paper, 2.0);
         }},
        {QStringLiteral("person"), [](QPainter &p, const Pens &k) { person(p, k.ink, 12, 3.5, 1.0); }},
        {QStringLiteral("person.2"),
         [](QPainter &p, const Pens &k) {
             // Two outlined figures at different sizes and heights: the right one at scale 0.85,
             // the left one at 0.95 and slightly higher.
             person(p, k.ink, 15.5, 5, 0.85);
             person(p, k.ink, 8.5, 4, 0.95);
         }},
        {QStringLiteral("person.crop.square.badge.video"),
         [](QPainter &p, const Pens &k) {
             stroke(p, roundRect(2.5, 2.5, 15, 15, 3), k.ink, 1.8);
             person(p, k.ink, 10, 5.5, 0.7);
             // A paper rectangle clears the frame's lower-right corner before the small camera is
             // drawn over it.
             fill(p, roundRect(12, 13, 11, 9, 2), k.paper);
             videoCamera(p, k.ink, 12.5, 14, 0.65);
         }},
        {QStringLiteral("video"), [](QPainter &p, const Pens &k) { videoCamera(p, k.ink, 2.5, 7, 1.3); }},
        {QStringLiteral("video.badge.plus"),
         [](QPainter &p, const Pens &k) {
             videoCamera(p, k.ink, 2, 8, 1.15);
             stroke(p, polyline({{19, 2.5}, {19, 8.5}}), k.ink, 1.8);
             stroke(p, polyline({{16, 5.5}, {22, 5.5}}), k.ink, 1.8);
         }},
        {QStringLiteral("link"),
         [](QPainter &p, const Pens &k) {
             // save and restore keep the rotation from carrying over to later drawings painted
             // with the same painter.
             p.save();
             p.translate(12, 12);
             p.rotate(-45);
             // Two pills along the rotated axis: one from −10 to 0.5 and one from −0.5 to 10, so
             // they overlap by 1 at the centre.
             stroke(p, roundRect(-10, -3.5, 10.5, 7, 3.5), k.ink, 1.8);
             stroke(p, roundRect(-0.5, -3.5, 10.5, 7, 3.5), k.ink, 1.8);
             p.restore();
         }},
        {QStringLiteral("sidebar.left"),
         [](QPainter &p, const Pens &k) {
             stroke(p, roundRect(3, 4.5, 18, 15, 2.5), k.ink, 1.8);
             stroke(p, polyline({{9, 4.5}, {9, 19.5}}), k.ink, 1.8);
             for (double y : {8.5, 11.0, 13.5})
                 stroke(p, polyline({{5, y}, {7, y}}), k.ink, 1.4);
         }},
        {QStringLiteral("gearshape"),
         [](QPainter &p, const Pens &k) {
             // Eight teeth around a ring with a hole.
             for (int tooth = 0; tooth < 8; ++tooth) {
                 // One tooth every 45°, stroked from the ring's radius of 6.5 out to 9.5 with a
                 // width of 3.
                 const double a = qDegreesToRadians(tooth * 45.0);
                 stroke(p,
                        polyline({{12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)},
                                  {12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)}}),
                        k.ink, 3.0);
             }
             stroke(p, circle(12, 12, 6.5), k.ink, 2.0);
             stroke(p, circle(12, 12, 2.5), k.ink, 1.6);
         }},
        {QStringLiteral("globe"),
         [](QPainter &p, const Pens &k) {
             stroke(p, circle(12, 12, 8.5), k.ink, 1.6);
             QPainterPath meridian;
             // The meridian is an ellipse 8 wide and 17 tall, centred on the globe at (12, 12).
             meridian.addEllipse(QRectF(8, 3.5, 8, 17));
             stroke(p, meridian, k.ink, 1.4);
             stroke(p, polyline({{3.5, 12}, {20.5, 12}}), k.ink, 1.4);
             stroke(p, polyline({{5, 7.5}, {19, 7.5}}), k.ink, 1.2);
             stroke(p, polyline({{5, 16.5}, {19, 16.5}}), k.ink, 1.2);
         }},
        {QStringLiteral("magnifyingglass"),
         [](QPainter &p, const Pens &k) {
             stroke(p, circle(10.5, 10.5, 6), k.ink, 2.0);
             stroke(p, polyline({{15, 15}, {20, 20}}), k.ink, 2.4);
         }},
    };
    return table;
}

// A symbol without a drawing: a dashed rounded square, so it is visible yet plainly generic.
void placeholder(QPainter &p, const Pens &k)
{
    QPen pen = line(k.ink, 1.5);
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Drawn in the same 4-to-20 box that most symbols occupy, so it takes their size.
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
}

} // namespace

// Only the name and the tint are kept; colours are resolved from the palette at each paint, so the
// same engine follows palette changes.
SymbolIconEngine::SymbolIconEngine(QString symbolName, QColor tint)
    : m_name(std::move(symbolName))
    , m_tint(tint)
{
}

namespace {

// The pens of a symbol in a mode: its tint (or the palette's text) and the palette's base.
Pens pensFor(const QColor &tint, QIcon::Mode mode)
{
    // The application's palette, not a widget's, is read on every call.
    const QPalette palette = QGuiApplication::palette();
    Pens pens;
    pens.ink = tint.isValid() ? tint : palette.color(QPalette::WindowText);
    pens.paper = palette.color(QPalette::Base);
    // Disabled keeps the hue and scales the alpha to 35%, so opaque ink goes from 1.0 to 0.35.
    // Selected replaces even a tint with the highlighted-text colour; other modes keep the ink
    // unchanged.
    if (mode == QIcon::Disabled)
        pens.ink.setAlphaF(pens.ink.alphaF() * 0.35f);
    else if (mode == QIcon::Selected)
        pens.ink = palette.color(QPalette::HighlightedText);
    return pens;
}

} // namespace

void SymbolIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    const Pens pens = pensFor(m_tint, mode);
    // The drawing is square: a 30 × 20 rectangle gives a side of 20, a horizontal offset of 5 and
    // a scale of 20/24.
    const double side = qMin(rect.width(), rect.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
    painter->scale(side / 24.0, side / 24.0);
    // drawings() returns the same static table on each call, so the iterator stays valid against
    // its constEnd().
    const auto it = drawings().constFind(m_name);
    if (it != drawings().constEnd())
        (*it)(*painter, pens);
    else
        placeholder(*painter, pens);
    painter->restore();
}

QPixmap SymbolIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    // Goes through the cached path at a device ratio of 1.
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap SymbolIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // Drawn once per look and shared (every block of the week shows the same button): the key
    // holds all the pixels depend on (symbol, both pens as this mode draws them, size and
    // scale), so an entry never goes stale, and a palette or tint change makes another key.
    // QPixmapCache drops the least used entries past its size limit.
    const Pens pens = pensFor(m_tint, mode);
    // Joined in one go: a chain of arg() calls makes a string per call, on every paint.
    const QString key = QStringLiteral("velmarine-symbol/") % m_name % u'/' %
                        QString::number(quint64(pens.ink.rgba64())) % u'/' %
                        QString::number(quint64(pens.paper.rgba64())) % u'/' % QString::number(size.width()) % u'x' %
                        QString::number(size.height()) % u'@' % QString::number(scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Sized in device pixels: a 20 × 20 request at scale 2 gives a 40 × 40 pixmap with ratio 2,
    // and painting then uses the logical size.
    pixmap = QPixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    // Transparent, so every area the drawing leaves uncovered stays see-through.
    pixmap.fill(Qt::transparent);
    {
        // The painter is scoped so it has ended on the pixmap before the pixmap is cached and
        // returned.
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIconEngine *SymbolIconEngine::clone() const
{
    // Name and tint are the engine's whole state; the pixmap cache is global and keyed by content,
    // so the copy reuses the same entries.
    return new SymbolIconEngine(m_name, m_tint);
}

QString SymbolIconEngine::key() const
{
    // Names this kind of engine, which is shared by every symbol.
    return QStringLiteral("VelmarineSymbol");
}

QString SymbolIconEngine::iconName()
{
    // The symbol's own name, as the icon's name.
    return m_name;
}

bool SymbolIconEngine::hasDrawing(const QString &symbolName)
{
    // True only for names with a table entry; any other name paints the placeholder.
    return drawings().contains(symbolName);
}
