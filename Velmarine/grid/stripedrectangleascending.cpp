#include "stripedrectangleascending.h"

#include "namedcolors.h"

#include <QPainter>
#include <cmath>
#include <cstring>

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

QImage StripedRectangleAscending::layer(QSizeF size, double ratio) const
{
    const QSize pixels = QSizeF(size * ratio).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const auto whole = [](double v) { return v == std::floor(v); };
    const double step = (m_stripeWidth - 1) * ratio;
    // The drawn stripes reach past the right edge while width + height stays under about 148
    // stripe widths; a larger frame is drawn as it is.
    const bool repeating = !m_colors.isEmpty() && ratio > 0 && step >= 1 && whole(step) &&
                           whole(m_stripeWidth * ratio) && size.width() + size.height() <= 100 * m_stripeWidth;
    if (!repeating) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawStripes(painter, size);
        return image;
    }
    // Pixel (x, y) is pixel x + y of the first row, once past the first period; before it
    // (the first stripe has no neighbour on its left) the row is read exactly.
    const int period = int(step) * int(m_colors.size());
    const int width = pixels.width();
    const int rowLength = 2 * period + width;
    QImage row(rowLength, 1, QImage::Format_ARGB32_Premultiplied);
    row.setDevicePixelRatio(ratio);
    row.fill(Qt::transparent);
    {
        QPainter painter(&row);
        painter.setRenderHint(QPainter::Antialiasing);
        drawStripes(painter, QSizeF(rowLength / ratio, 1 / ratio));
    }
    const auto *source = reinterpret_cast<const quint32 *>(row.constScanLine(0));
    // A last row cut by the frame's bottom edge is only partly covered: drawn as it is.
    const double bottom = size.height() * ratio;
    const int fullRows = std::min(pixels.height(), int(std::floor(bottom)));
    for (int y = 0; y < fullRows; ++y) {
        const int offset = y < period ? y : period + y % period;
        std::memcpy(image.scanLine(y), source + offset, size_t(width) * sizeof(quint32));
    }
    if (fullRows < pixels.height()) {
        // Drawn into an image of that one row, so that the rasterizer works on that row only
        // (a clip would still walk the stripes' whole height); moved by whole pixels, the
        // edges cover the pixels as they do in place.
        QImage last(width, 1, QImage::Format_ARGB32_Premultiplied);
        last.setDevicePixelRatio(ratio);
        last.fill(Qt::transparent);
        {
            QPainter painter(&last);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(0, -fullRows / ratio);
            drawStripes(painter, size);
        }
        std::memcpy(image.scanLine(fullRows), last.constScanLine(0), size_t(width) * sizeof(quint32));
    }
    return image;
}
