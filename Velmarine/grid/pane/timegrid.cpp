/*
 * Paints one week's half-hour rows, labels, open and closed cells and hour lines as a single
 * cached image. The setters change the metrics or the closed hours and ask for a repaint.
 * paintEvent builds a key from everything the drawing depends on and uses the grid's own image
 * when the key matches. Otherwise it takes the image from a process-wide last-drawn slot when that
 * matches, and only then draws again. The new drawing goes into memory from rowsImage, which
 * reuses the previous pixel buffer once no image still holds it.
 */
#include "timegrid.h"

#include "fonts.h"
#include "namedcolors.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

TimeGrid::TimeGrid(const QDateTime &weekIdentity, QWidget *parent)
    : QWidget(parent)
    , m_weekIdentity(weekIdentity)
    , m_metrics(SlotWindow{}, 0, GridMetrics::minimumHourHeight, labelHeight())
{
}

double TimeGrid::labelHeight()
{
    return QFontMetricsF(Fonts().caption()).height();
}

void TimeGrid::setMetrics(const GridMetrics &metrics)
{
    m_metrics = metrics;
    update();
}

void TimeGrid::setHoursOff(const QList<QList<int>> &hoursOff)
{
    // An equal list is ignored, so resending the same closed hours causes no repaint.
    if (hoursOff == m_hoursOff)
        return;
    m_hoursOff = hoursOff;
    update();
}

bool TimeGrid::isOpenCell(int slot, int day) const
{
    return CalendarHours::isOpen(m_hoursOff, slot, day);
}

QStringList TimeGrid::rowLabels() const
{
    QStringList labels;
    const SlotWindow w = m_metrics.window();
    // The range is inclusive: calStart 16 and calEnd 18 give three labels.
    for (int s = w.calStart; s <= w.calEnd; ++s)
        labels.append(GridMetrics::slotLabel(s));
    return labels;
}

TimeGrid::Background &TimeGrid::drawnLast()
{
    // A function-local static shared by every TimeGrid, which lets a new week's grid take the
    // previous grid's drawing.
    static Background last;
    return last;
}

TimeGrid::BackgroundKey TimeGrid::backgroundKey() const
{
    return {m_metrics, m_hoursOff, Fonts().caption(), devicePixelRatioF()};
}

void TimeGrid::paintEvent(QPaintEvent *)
{
    const BackgroundKey key = backgroundKey();
    // A redraw is needed when nothing has been drawn yet or any part of the key has changed since.
    if (m_background.image.isNull() || !(m_background.key == key)) {
        Background &last = drawnLast();
        if (!last.image.isNull() && last.key == key) {
            m_background = last;
        } else {
            // The images let go first: when no other grid shows them, their pixels are drawn
            // over instead of new memory being taken.
            m_background = {};
            last = {};
            // The logical size is scaled by the device pixel ratio and kept at least one pixel:
            // 400×600 at ratio 2 gives 800×1200 pixels.
            QImage image = rowsImage(QSizeF(key.metrics.size() * key.ratio).toSize().expandedTo(QSize(1, 1)));
            drawBackground(image, key);
            m_background = {key, image};
            last = m_background;
        }
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_background.image);
}

QImage TimeGrid::rowsImage(QSize pixels)
{
    // Four bytes per pixel for ARGB32, rows packed with no padding.
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const qsizetype needed = bytesPerLine * pixels.height();
    // Drawn over only when the grid's own reference is the last: any other belongs to an image
    // still shown (by another week's rows, say).
    if (!m_rowsMemory || m_rowsMemory.use_count() > 1 || m_rowsMemory->size < needed)
        m_rowsMemory =
            std::make_shared<RowsMemory>(RowsMemory{std::make_unique_for_overwrite<uchar[]>(needed), needed});
    // The image wraps the buffer without copying. Its cleanup deletes a heap copy of the shared
    // pointer, which lowers the use count once the image's data is released.
    return QImage(
        m_rowsMemory->bytes.get(), pixels.width(), pixels.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
        [](void *owner) { delete static_cast<std::shared_ptr<RowsMemory> *>(owner); },
        new std::shared_ptr<RowsMemory>(m_rowsMemory));
}

void TimeGrid::drawBackground(QImage &image, const BackgroundKey &key)
{
    const GridMetrics &m = key.metrics;
    const QSizeF size = m.size();
    image.setDevicePixelRatio(key.ratio);
    // The whole image is cleared first, then only the grid's logical area is painted white.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), size), NamedColors::white());

    const QColor open = NamedColors::withOpacity(NamedColors::white(), 0.7);
    const QColor closed = NamedColors::withOpacity(NamedColors::gray(), 0.15);
    const QPen outline(NamedColors::withOpacity(NamedColors::gray(), 0.3), 0.5);
    const QColor hourLine = NamedColors::withOpacity(NamedColors::gray(), 0.3);
    p.setFont(key.font);

    const SlotWindow w = m.window();
    for (int s = w.calStart; s <= w.calEnd; ++s) {
        p.setPen(NamedColors::gray());
        p.drawText(m.labelRect(s), Qt::AlignHCenter | Qt::AlignTop, GridMetrics::slotLabel(s));
        for (int d = 0; d < CalendarHours::dayCount; ++d) {
            const QRectF cell = m.cellRect(s, d);
            // The open or closed colour comes from the key's hours, not from the member, so the
            // image always matches its key.
            p.fillRect(cell, CalendarHours::isOpen(key.hoursOff, s, d) ? open : closed);
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
        }
        // Slots are half hours, so even slots fall on full hours and get the hour line.
        if (s % 2 == 0)
            p.fillRect(m.hourLineRect(s), hourLine);
    }
}
