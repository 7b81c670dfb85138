/*
 * Paints a week's grid: a caption-font label for each slot row, a cell per slot and day shaded
 * open or closed from the hours-off lists, and a line on every even slot. paintEvent keeps the
 * whole background in one image, stamped with the metrics, hours off, font and device pixel ratio
 * it was drawn with, and redraws it only when one of them differs. setMetrics and setHoursOff
 * store their input and schedule a repaint, and that comparison decides whether the image is
 * rebuilt.
 */
#include "timegrid.h"

#include "fonts.h"
#include "namedcolors.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

// Starts with a default slot window and the minimum hour height, so the widget has usable metrics
// before the first setMetrics call.
TimeGrid::TimeGrid(const QDateTime &weekIdentity, QWidget *parent)
    : QWidget(parent)
    , m_weekIdentity(weekIdentity)
    , m_metrics(SlotWindow{}, 0, GridMetrics::minimumHourHeight, labelHeight())
{
}

double TimeGrid::labelHeight()
{
    // The caption font's line height, the same font drawBackground draws the row labels with, so
    // each label fits the row space the metrics reserve for it.
    return QFontMetricsF(Fonts().caption()).height();
}

void TimeGrid::setMetrics(const GridMetrics &metrics)
{
    // The repaint is requested every time; paintEvent compares these metrics with the cached ones,
    // so an identical call costs a redraw of the image but not a rebuild.
    m_metrics = metrics;
    update();
}

void TimeGrid::setHoursOff(const QList<QList<int>> &hoursOff)
{
    // Equal lists change nothing on screen, so no repaint is scheduled.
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
    // calEnd is included: a window from slot 2 to slot 5 gives four labels.
    for (int s = w.calStart; s <= w.calEnd; ++s)
        labels.append(GridMetrics::slotLabel(s));
    return labels;
}

void TimeGrid::paintEvent(QPaintEvent *)
{
    const double ratio = devicePixelRatioF();
    const QFont font = Fonts().caption();
    Background &b = m_background;
    // Any one of the five differing rebuilds the image; metrics are compared through == only,
    // hence the negation.
    if (b.image.isNull() || !(b.metrics == m_metrics) || b.hoursOff != m_hoursOff || b.font != font ||
        b.ratio != ratio) {
        const QSizeF size = m_metrics.size();
        // The image is sized in device pixels: a 300 × 200 frame at ratio 2 gives 600 × 400. It is
        // never smaller than 1 × 1, so empty metrics still give a non-null image and the cache
        // test does not rebuild on every paint.
        b.image = QImage(QSizeF(size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the painter below draws in the widget's logical units, and drawImage
        // later shows the image at its logical size.
        b.image.setDevicePixelRatio(ratio);
        b.image.fill(Qt::transparent);
        QPainter p(&b.image);
        drawBackground(p);
        b.metrics = m_metrics;
        b.hoursOff = m_hoursOff;
        b.font = font;
        b.ratio = ratio;
    }
    QPainter p(this);
    // The cached image is drawn whole at the origin; only the rebuild above draws cells.
    p.drawImage(QPointF(0, 0), b.image);
}

void TimeGrid::drawBackground(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = m_metrics.size();
    // An opaque white base under the translucent open and closed cells, so their colours do not
    // depend on what lies behind the widget.
    p.fillRect(QRectF(QPointF(0, 0), size), NamedColors::white());

    const QColor open = NamedColors::withOpacity(NamedColors::white(), 0.7);
    const QColor closed = NamedColors::withOpacity(NamedColors::gray(), 0.15);
    const QPen outline(NamedColors::withOpacity(NamedColors::gray(), 0.3), 0.5);
    const QColor hourLine = NamedColors::withOpacity(NamedColors::gray(), 0.3);
    p.setFont(Fonts().caption());

    const SlotWindow w = m_metrics.window();
    // For each slot, the label comes first, then every day's cell is filled and outlined; the pen
    // is set again per label because each cell's outline replaces it.
    for (int s = w.calStart; s <= w.calEnd; ++s) {
        p.setPen(NamedColors::gray());
        p.drawText(m_metrics.labelRect(s), Qt::AlignHCenter | Qt::AlignTop, GridMetrics::slotLabel(s));
        for (int d = 0; d < CalendarHours::dayCount; ++d) {
            const QRectF cell = m_metrics.cellRect(s, d);
            p.fillRect(cell, isOpenCell(s, d) ? open : closed);
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
        }
        // Only even slots get a line, one line for every two slots.
        if (s % 2 == 0)
            p.fillRect(m_metrics.hourLineRect(s), hourLine);
    }
}
