/*
 * Paints the week pane's header row: the week cell text, then one shaded, outlined and labelled
 * cell per entry in the day list. Each setter repaints only on a real change, and the widget
 * passes mouse events through to whatever lies under it.
 */
#include "weekheader.h"

#include "fonts.h"
#include "namedcolors.h"
#include "weekpanegeometry.h"

#include <QPainter>
#include <cmath>

WeekHeader::WeekHeader(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WeekHeader::setWeekNumber(int week)
{
    // The week 7 gives "S7"; the same text as before skips the repaint.
    const QString text = QStringLiteral("S") + QString::number(week);
    if (text == m_weekCellText)
        return;
    m_weekCellText = text;
    update();
}

void WeekHeader::setDays(const QList<QPair<QString, bool>> &days)
{
    if (days == m_days)
        return;
    m_days = days;
    update();
}

void WeekHeader::setColumnWidth(double columnWidth)
{
    if (columnWidth == m_columnWidth)
        return;
    m_columnWidth = columnWidth;
    update();
}

void WeekHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont headline = Fonts().headline();
    p.setFont(headline);

    WeekPaneGeometry g;
    // A non-finite width is drawn as zero so the geometry stays finite.
    g.columnWidth = std::isfinite(m_columnWidth) ? m_columnWidth : 0;
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(g.weekCellRect(), Qt::AlignCenter, m_weekCellText);

    const QFontMetricsF metrics(headline);
    for (int i = 0; i < m_days.size(); ++i) {
        const auto &[label, today] = m_days.at(i);
        if (label.isEmpty())
            continue; // an entry without a label draws nothing
        const QRectF cell = g.dayHeaderRect(i);
        // Today's header uses 0.6 gray opacity and the other days 0.45.
        p.fillRect(cell, NamedColors::withOpacity(NamedColors::gray(), today ? 0.6 : 0.45));
        p.setPen(QPen(NamedColors::withOpacity(NamedColors::gray(), 0.3), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5)); // the stroke stays inside the cell
        p.setPen(palette().color(QPalette::WindowText));
        // The label is cut with an ellipsis to the cell width less 4, leaving 2 on each side.
        p.drawText(cell, Qt::AlignCenter, metrics.elidedText(label, Qt::ElideRight, cell.width() - 4));
    }
}
