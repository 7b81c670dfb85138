#include "stripedrectangleascending.h"

#include "namedcolors.h"

#include <QPainter>
#include <cmath>

StripedRectangleAscending::StripedRectangleAscending(QList<QColor> colors, double stripeWidth)
    : m_colors(std::move(colors))
    , m_stripeWidth(stripeWidth)
{
}

int StripedRectangleAscending::stripeCount(QSizeF size, double stripeWidth)
{
    if (!(stripeWidth > 0))
        return 0;
    return int(std::trunc(size.width() / stripeWidth)) + int(std::trunc(size.height() / stripeWidth)) + 3;
}

QList<QPolygonF> StripedRectangleAscending::stripePolygons(QSizeF size, double stripeWidth)
{
    const double w = stripeWidth;
    const double h = size.height();
    QList<QPolygonF> stripes;
    const int count = stripeCount(size, stripeWidth);
    stripes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double x = i * (w - 1) - h;
        stripes.append(QPolygonF({QPointF(x, h), QPointF(x + h, 0), QPointF(x + h + w, 0), QPointF(x + w, h)}));
    }
    return stripes;
}

QList<QColor> StripedRectangleAscending::stripeColors(QSizeF size) const
{
    QList<QColor> out;
    if (m_colors.isEmpty())
        return out;
    const int count = stripeCount(size, m_stripeWidth);
    for (int i = 0; i < count; ++i)
        out.append(m_colors.at(i % m_colors.size()));
    return out;
}

void StripedRectangleAscending::drawStripes(QPainter &painter, QSizeF size) const
{
    if (m_colors.isEmpty()) {
        // Nobody to show (a merged sprint whose people list is empty): a neutral fill.
        painter.fillRect(QRectF(QPointF(0, 0), size), NamedColors::gray());
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QList<QPolygonF> stripes = stripePolygons(size, m_stripeWidth);
    for (int i = 0; i < stripes.size(); ++i) {
        painter.setBrush(m_colors.at(i % m_colors.size()));
        painter.drawPolygon(stripes.at(i), Qt::WindingFill);
    }
    painter.restore();
}
