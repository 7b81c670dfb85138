/*
 * Draws the present-time marker and supplies the triangle and frame geometry it uses; pointer
 * events pass through to the rows beneath.
 */
#include "nowmarker.h"

#include "namedcolors.h"
#include "presenttime.h"

#include <QPainter>

NowMarker::NowMarker(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPolygonF NowMarker::triangle(const QRectF &rect)
{
    return QPolygonF({QPointF(rect.right(), rect.center().y()), rect.topLeft(), rect.bottomLeft()});
}

QRectF NowMarker::frameAround(QPointF centre, double columnWidth)
{
    const double width = PresentTime::markerWidth(columnWidth);
    return QRectF(centre.x() - width / 2, centre.y() - PresentTime::markerHeight / 2, width, PresentTime::markerHeight);
}

void NowMarker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(NamedColors::red());
    // The 2-point bar and the markerHeight-square triangle at the left edge are both centred on
    // the widget's vertical middle.
    const double mid = height() / 2.0;
    p.drawRect(QRectF(0, mid - 1, width(), 2));
    p.drawPolygon(
        triangle(QRectF(0, mid - PresentTime::markerHeight / 2, PresentTime::markerHeight, PresentTime::markerHeight)));
}
