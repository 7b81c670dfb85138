/*
 * A translucent busy veil with a twelve-spoke spinner. A timer advances the lit spoke every 80 ms,
 * but only while the widget is shown.
 */
#include "progresslayer.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int spokes = 12;
}

ProgressLayer::ProgressLayer(QWidget *parent)
    : QWidget(parent)
{
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // The step wraps within the spoke count and each tick schedules a repaint.
        m_step = (m_step + 1) % spokes;
        update();
    });
}

void ProgressLayer::showEvent(QShowEvent *)
{
    // Starting on show and stopping on hide means a hidden veil never repaints.
    m_spin.start();
}

void ProgressLayer::hideEvent(QHideEvent *)
{
    m_spin.stop();
}

void ProgressLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The translucent material, then the foreground colour at 0.2 over it.
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.55f);
    p.fillRect(rect(), material);
    QColor veil = palette().color(QPalette::WindowText);
    veil.setAlphaF(0.2f);
    p.fillRect(rect(), veil);

    const QPointF centre = QRectF(rect()).center();
    QColor spoke = palette().color(QPalette::WindowText);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current step has age 0 and full alpha; each older spoke loses 0.07, so
        // age 11 is left at 0.23.
        const int age = (m_step - i + spokes) % spokes;
        spoke.setAlphaF(float(1.0 - age * 0.07));
        QPen pen(spoke, 2.5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Spokes are 30° apart, starting at the top and going clockwise because y grows downward.
        const double angle = qDegreesToRadians(i * 360.0 / spokes);
        const QPointF dir(std::sin(angle), -std::cos(angle));
        // Each spoke runs from radius 6 to radius 11 around the centre.
        p.drawLine(centre + dir * 6, centre + dir * 11);
    }
}
