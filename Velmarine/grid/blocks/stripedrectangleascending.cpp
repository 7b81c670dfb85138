#include "stripedrectangleascending.h"

#include "namedcolors.h"

#include <QHash>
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

namespace {

// The rows drawn lately. A row is the pixels of its key alone (the colours as painted, the
// stripe width, the ratio, and the row's length, or the frame for a cut last row), so an
// entry never goes stale; past a bound the rows are let go together and drawn anew.
constexpr qsizetype rowMemoSize = 1024;
struct Row {
    QList<QColor> colors; // compared whole on a hit
    QImage row;
};
thread_local QHash<QByteArray, Row> rowMemo;

template <class Draw>
QImage memoRow(const QList<QColor> &colors, double stripeWidth, double ratio, bool lastRow, QSizeF extent, Draw draw)
{
    QByteArray key;
    key.reserve(qsizetype(sizeof(double)) * 4 + 1 + colors.size() * qsizetype(sizeof(quint64) + 1));
    const auto put = [&key](const auto &value) { key.append(reinterpret_cast<const char *>(&value), sizeof value); };
    put(stripeWidth);
    put(ratio);
    put(extent.width());
    put(extent.height());
    key.append(char(lastRow));
    for (const QColor &color : colors) {
        key.append(char(color.isValid()));
        put(quint64(color.rgba64()));
    }
    if (const auto found = rowMemo.constFind(key); found != rowMemo.constEnd() && found->colors == colors)
        return found->row;
    QImage row = draw();
    if (rowMemo.size() >= rowMemoSize)
        rowMemo.clear();
    rowMemo.insert(key, {colors, row});
    return row;
}

} // namespace

QImage StripedRectangleAscending::firstRow(int length, double ratio) const
{
    return memoRow(m_colors, m_stripeWidth, ratio, false, QSizeF(length, 0), [&] {
        QImage row(length, 1, QImage::Format_ARGB32_Premultiplied);
        row.setDevicePixelRatio(ratio);
        row.fill(Qt::transparent);
        {
            QPainter painter(&row);
            painter.setRenderHint(QPainter::Antialiasing);
            drawStripes(painter, QSizeF(length / ratio, 1 / ratio));
        }
        return row;
    });
}

QImage StripedRectangleAscending::lastRow(QSizeF size, double ratio, int width, int top) const
{
    return memoRow(m_colors, m_stripeWidth, ratio, true, size, [&] {
        QImage last(width, 1, QImage::Format_ARGB32_Premultiplied);
        last.setDevicePixelRatio(ratio);
        last.fill(Qt::transparent);
        {
            QPainter painter(&last);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(0, -top / ratio);
            drawStripes(painter, size);
        }
        return last;
    });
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
    const QImage row = firstRow(2 * period + width, ratio);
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
        const QImage last = lastRow(size, ratio, width, fullRows);
        std::memcpy(image.scanLine(fullRows), last.constScanLine(0), size_t(width) * sizeof(quint32));
    }
    return image;
}
