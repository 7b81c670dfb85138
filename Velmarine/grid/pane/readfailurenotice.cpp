/*
 * Shows a read failure as a rounded, red-tinted box with a heading, a reason and a Ctrl+R hint,
 * stacked and centred. The pane sizes it through sizeFor, and the pointer passes through it.
 */
#include "readfailurenotice.h"

#include "fonts.h"
#include "namedcolors.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int margin = 14;
constexpr int widest = 460;
} // namespace

ReadFailureNotice::ReadFailureNotice(QWidget *parent)
    : QFrame(parent)
    , m_heading(new QLabel(this))
    , m_reason(new QLabel(this))
    , m_retry(new QLabel(QStringLiteral("Ctrl+R pour réessayer."), this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Lecture impossible"));
    const Fonts fonts;
    m_heading->setFont(fonts.headline());
    m_reason->setFont(fonts.body());
    m_retry->setFont(fonts.subheadline());
    for (QLabel *label : {m_heading, m_reason, m_retry}) {
        label->setWordWrap(true);
        // Plain text, so a reason containing angle brackets or markup is shown literally.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin - 4, margin, margin - 4);
    layout->setSpacing(6);
    layout->addWidget(m_heading);
    layout->addWidget(m_reason);
    layout->addWidget(m_retry);
}

void ReadFailureNotice::setTexts(const QString &heading, const QString &reason)
{
    m_heading->setText(heading);
    m_reason->setText(reason);
    // Read by a screen reader as one message.
    setAccessibleName(heading);
    setAccessibleDescription(reason);
}

QString ReadFailureNotice::heading() const
{
    return m_heading->text();
}

QString ReadFailureNotice::reason() const
{
    return m_reason->text();
}

// The width is the pane less both margins, capped at 460 and kept at least 120: a 300-wide pane
// gives 272, and a 100-wide pane gives 120. The height is what the wrapped layout needs at that
// width.
QSize ReadFailureNotice::sizeFor(int paneWidth) const
{
    const int width = std::max(120, std::min(widest, paneWidth - 2 * margin));
    return QSize(width, layout()->totalHeightForWidth(width));
}

void ReadFailureNotice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    // The window colour first makes the box opaque, then an 8% red tint is laid over it.
    p.fillPath(box, palette().color(QPalette::Window));
    p.fillPath(box, NamedColors::withOpacity(NamedColors::red(), 0.08));
    p.setPen(QPen(NamedColors::red(), 1.5));
    p.drawPath(box);
}
