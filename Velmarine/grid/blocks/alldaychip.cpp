/*
 * Draws and handles one all-day chip: a rounded, filled widget whose size comes from its texts,
 * capped by the look's maximum width. textWidth() takes the widest of the title and the present
 * lines, and titleRect() wraps the title to that width. sizeHint() and paintEvent() stack the
 * title and then each present line with the same offsets, so the painted text fits the size that
 * showLook() sets. A left press followed by a left release inside the chip emits clicked, while
 * the context menu and the pointer entering or leaving emit their own signals with the chip's ref.
 */
#include "alldaychip.h"

#include "accessiblecontrol.h"
#include "blocklook.h"
#include "fonts.h"
#include "namedcolors.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double cornerRadius = 4;
constexpr double horizontalPadding = 5;
constexpr double titleTop = 2;
constexpr double titleBottomAlone = 2;
// A negative gap: when lines follow, the first one starts 3 points above the bottom of the wrapped
// title.
constexpr double titleBottomWithLines = -3;
constexpr int titleFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// What assistive tools meet for an all-day chip: a button named by its text, whose press does
// what a click does, with "ShowMenu" for its context menu.
std::optional<AccessibleControl::Behaviour> describeChip(AllDayChip *chip)
{
    AccessibleControl::Behaviour b;
    // The press emits the same signal, with the same ref, as a left release inside the chip.
    b.press = [chip] { Q_EMIT chip->clicked(chip->ref()); };
    b.hasMenu = true;
    return b;
}

} // namespace

AllDayChip::AllDayChip(const SprintRef &ref, Look look, QWidget *parent)
    : QWidget(parent)
    , m_ref(ref)
    , m_look(std::move(look))
{
    // Before anything that makes the accessible interface (the name does).
    AccessibleControl::install<AllDayChip, &describeChip>();
    setObjectName(QStringLiteral("allDayChip"));
    showLook();
}

void AllDayChip::setRecord(const SprintRef &ref, Look look)
{
    m_ref = ref;
    m_look = std::move(look);
    showLook();
    // showLook() only sets the name, tooltip and size, so the repaint with the new texts and
    // colour is asked for here.
    update();
}

void AllDayChip::showLook()
{
    // An empty name falls back to the title line.
    setAccessibleName(m_look.name.isEmpty() ? m_look.titleLine : m_look.name);
    setToolTip(m_look.titleLine);
    resize(sizeHint());
}

double AllDayChip::opacity() const
{
    return m_hovered ? BlockLook::hoverOpacity : 1.0;
}

void AllDayChip::setHovered(bool hovered)
{
    // An unchanged state costs no repaint.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

QFont AllDayChip::titleFont() const
{
    // The title is 2 points below the look's font size and the lines are 3 below, so at the
    // default of 12 that gives 10 and 9.
    return Fonts::system(m_look.fontSize - 2, QFont::Medium);
}

QFont AllDayChip::lineFont() const
{
    return Fonts::system(m_look.fontSize - 3, QFont::Light, true);
}

double AllDayChip::textWidth() const
{
    // The room is the maximum width minus both paddings, and never less than 1. A maximum of 100
    // gives 90, and a maximum of 8 gives 1, not -2.
    const double room = std::max(m_look.maximumWidth - 2 * horizontalPadding, 1.0);
    double natural = QFontMetricsF(titleFont()).horizontalAdvance(m_look.titleLine);
    for (const auto &line : {m_look.projectLine, m_look.proposalLine}) {
        if (line)
            natural = std::max(natural, QFontMetricsF(lineFont()).horizontalAdvance(*line));
    }
    // The natural width is rounded up plus one point, so 42.3 becomes 44. A natural width of 120
    // is cut to a room of 90, which wraps the title and elides the lines.
    return std::min(std::ceil(natural) + 1, room);
}

QRectF AllDayChip::titleRect() const
{
    return titleRect(textWidth());
}

QRectF AllDayChip::titleRect(double width) const
{
    // The huge height leaves the box unbounded downwards, so the result is the full wrapped height
    // at that width.
    const QRectF bounds =
        QFontMetricsF(titleFont()).boundingRect(QRectF(0, 0, width, 1e6), titleFlags, m_look.titleLine);
    return QRectF(horizontalPadding, titleTop, width, bounds.height());
}

QSize AllDayChip::sizeHint() const
{
    const bool lines = m_look.projectLine || m_look.proposalLine;
    const double width = textWidth();
    // The title's bottom is titleTop plus its wrapped height, so a 15-point title gives 17. With a
    // project line that becomes 14, and then one line height is added for each present line.
    double height = titleRect(width).bottom() + (lines ? titleBottomWithLines : titleBottomAlone);
    const double lineHeight = QFontMetricsF(lineFont()).height();
    for (const auto &line : {m_look.projectLine, m_look.proposalLine}) {
        if (line)
            height += lineHeight;
    }
    // The text width plus both paddings, rounded up: 44 gives 54.
    return QSize(int(std::ceil(width + 2 * horizontalPadding)), int(std::ceil(height)));
}

void AllDayChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(opacity());
    BlockLook::beginRoundedPaint(p, QPointF(0, 0), QSizeF(size()), cornerRadius);
    p.fillRect(rect(), m_look.background);

    const QRectF title = titleRect();
    p.setPen(NamedColors::white());
    p.setFont(titleFont());
    p.drawText(title, titleFlags, m_look.titleLine);
    const bool lines = m_look.projectLine || m_look.proposalLine;
    // These are the same offsets that sizeHint() adds up, so the lines land inside the chip's
    // size.
    double y = title.bottom() + (lines ? titleBottomWithLines : titleBottomAlone);
    const QFontMetricsF metrics(lineFont());
    p.setFont(lineFont());
    p.setPen(NamedColors::withOpacity(NamedColors::white(), 0.7));
    for (const auto &line : {m_look.projectLine, m_look.proposalLine}) {
        if (!line)
            continue;
        // Each line stays on one row, cut with an ellipsis at the title's width, while the title
        // wraps.
        p.drawText(QRectF(horizontalPadding, y, title.width(), metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                   metrics.elidedText(*line, Qt::ElideRight, title.width()));
        y += metrics.height();
    }
}

void AllDayChip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignored presses go on to the parent widget.
        event->ignore();
        return;
    }
    m_pressed = true;
}

void AllDayChip::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only after a left press on this chip. A release outside the chip clears the
    // press but emits nothing.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_ref);
}

void AllDayChip::contextMenuEvent(QContextMenuEvent *event)
{
    // The global position lets the menu open where the user clicked.
    Q_EMIT contextMenuRequested(m_ref, event->globalPos());
}

void AllDayChip::enterEvent(QEnterEvent *)
{
    // The hover is set before the signal, so listeners that read opacity() see the new value.
    setHovered(true);
    Q_EMIT hoverChanged(m_ref, true);
}

void AllDayChip::leaveEvent(QEvent *)
{
    setHovered(false);
    Q_EMIT hoverChanged(m_ref, false);
}
