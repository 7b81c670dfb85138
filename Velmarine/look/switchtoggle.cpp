/*
 * Paints a checkable button as its text with a rounded switch at the right edge. The size hint and
 * the painting share the track and gap constants, so the text box always ends a gap before the
 * track.
 */
#include "switchtoggle.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
constexpr int trackWidth = 32;
constexpr int trackHeight = 18;
constexpr int gap = 8;
} // namespace

SwitchToggle::SwitchToggle(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SwitchToggle::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Width is the text's advance plus the gap, the 32-wide track and 2 spare; height is the
    // taller of text and track plus 4. Text 60 wide with a line height of 16 gives 102 × 22.
    return QSize(metrics.horizontalAdvance(text()) + gap + trackWidth + 2, std::max(metrics.height(), trackHeight) + 4);
}

bool SwitchToggle::hitButton(const QPoint &pos) const
{
    // Every point of the widget counts as the button, the text included, not only the switch.
    return rect().contains(pos);
}

void SwitchToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect textBox(0, 0, width() - trackWidth - gap, height());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());

    // The track sits 1 point in from the right edge and is centred vertically: at a height of 22
    // its top is at 2.
    const QRectF track(width() - trackWidth - 1, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    const QColor on = palette().color(QPalette::Highlight);
    const QColor off = palette().color(QPalette::Mid);
    painter.fillPath(trackPath, isChecked() ? on : off);
    const double knob = trackHeight - 4;
    // The knob is 14 across with a 2-point inset. On a track starting at x it sits at x + 16 when
    // checked (32 − 14 − 2) and at x + 2 when not.
    const double x = isChecked() ? track.right() - knob - 2 : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    // While focused, the track is outlined in the highlight colour instead of drawing a separate
    // ring.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(on, 1));
        painter.drawPath(trackPath);
    }
}
