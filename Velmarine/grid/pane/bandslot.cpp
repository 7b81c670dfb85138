/*
 * Hosts one content widget and measures it. remeasure fits the content to the slot's width, using
 * height-for-width when the content offers it, and never lets it drop below its minimum height. It
 * emits heightReported only when the height differs from the last one. Resizes, content swaps and
 * a child's layout requests all trigger it.
 */
#include "bandslot.h"

#include <QEvent>

BandSlot::BandSlot(QWidget *parent)
    : QWidget(parent)
{
}

void BandSlot::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    delete m_content.data();
    m_content = content;
    if (content) {
        content->setParent(this);
        content->show();
    }
    remeasure();
}

void BandSlot::remeasure()
{
    double height = 0;
    if (m_content) {
        height = m_content->hasHeightForWidth() ? m_content->heightForWidth(width()) : m_content->sizeHint().height();
        height = qMax(height, double(m_content->minimumHeight()));
        m_content->setGeometry(0, 0, width(), int(height));
    }
    if (height == m_reportedHeight)
        return;
    m_reportedHeight = height;
    Q_EMIT heightReported(height);
}

bool BandSlot::event(QEvent *event)
{
    // A child that changes its size hint posts a layout request to its parent.
    if (event->type() == QEvent::LayoutRequest)
        remeasure();
    return QWidget::event(event);
}

void BandSlot::resizeEvent(QResizeEvent *)
{
    remeasure();
}
