/*
 * A spinner of twelve spokes: a timer runs only while the widget is shown, moves the lit spoke on
 * every 80 ms and repaints, and each paint fades the spokes that trail behind the lit one.
 */
#include "busyindicator.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int spokes = 12;
}

BusyIndicator::BusyIndicator(QWidget *parent, QColor color)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(side, side);
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokes;
        update();
    });
}

void BusyIndicator::showEvent(QShowEvent *)
{
    m_spin.start();
}

void BusyIndicator::hideEvent(QHideEvent *)
{
    m_spin.stop();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    QColor spoke = m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    for (int i = 0; i < spokes; ++i) {
        // Steps since spoke i was lit, kept from going negative: at step 3, spoke 3 has age 0 and
        // full alpha, while spoke 4 has age 11 and alpha 0.23.
        const int age = (m_step - i + spokes) % spokes;
        spoke.setAlphaF(float(1.0 - age * 0.07));
        QPen pen(spoke, 2.2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const double angle = qDegreesToRadians(i * 360.0 / spokes);
        const QPointF dir(std::sin(angle), -std::cos(angle));
        p.drawLine(centre + dir * 5, centre + dir * 10);
    }
}
