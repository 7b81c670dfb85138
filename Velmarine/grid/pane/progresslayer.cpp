/*
 * Paints a translucent veil over its area and keeps a busy indicator centred in it.
 */
#include "progresslayer.h"

#include "busyindicator.h"

#include <QPainter>

ProgressLayer::ProgressLayer(QWidget *parent)
    : QWidget(parent)
    , m_indicator(new BusyIndicator(this))
{
}

void ProgressLayer::resizeEvent(QResizeEvent *)
{
    // Re-centred on every resize: the indicator's top-left sits half its side up and left of the
    // centre.
    m_indicator->move(rect().center() - QPoint(BusyIndicator::side / 2, BusyIndicator::side / 2));
}

void ProgressLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The translucent material, then the foreground colour at 0.2 over it.
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.55f);
    p.fillRect(rect(), material);
    QColor veil = palette().color(QPalette::WindowText);
    veil.setAlphaF(0.2f);
    p.fillRect(rect(), veil);
}
