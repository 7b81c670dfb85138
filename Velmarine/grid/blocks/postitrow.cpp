/*
 * Shows one post-it as a row: a status button, the post-it's plain text and an optional item label
 * under it, on a rounded background. The constructor fixes everything from the record and sizes
 * the row from sizeHint. A click on the button only emits toggleRequested with the id; the row's
 * own ticked state and symbol stay as they were built. sizeHint, textWidth and paintEvent share
 * the same constants, so the text column is the natural width of the longer line, capped by the
 * maximum width.
 */
#include "postitrow.h"

#include "fonts.h"
#include "htmltext.h"
#include "namedcolors.h"
#include "postitstatusbutton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double cornerRadius = 4;
constexpr double iconLeading = 10; // the icon's frame: 10 × 10 points after 10 of padding
constexpr double iconFrame = 10;
constexpr int iconButton = 14; // a little more than the symbol, to be easier to hit
constexpr double spacing = 6;
constexpr double textPadding = 2;
constexpr double textTrailing = 7;
constexpr double labelOverlap = 6; // the second line sits 6 points up

double textLeft()
{
    // With these constants: 10 + 10 + 6 + 2 = 28 points.
    return iconLeading + iconFrame + spacing + textPadding;
}

} // namespace

PostItRow::PostItRow(const records::PostIt &postit, const std::optional<QString> &itemLabel, const QColor &background,
                     double fontSize, double maximumWidth, QWidget *parent)
    : QWidget(parent)
    , m_id(postit.id)
    , m_ticked(postit.status == QLatin1String("0"))
    , m_text(htmlToPlainText(postit.libelle))
    , m_itemLabel(itemLabel)
    , m_background(background)
    , m_fontSize(fontSize)
    , m_maximumWidth(maximumWidth)
    , m_button(new PostItStatusButton(this))
{
    setObjectName(QStringLiteral("postItRow"));
    m_button->setObjectName(QStringLiteral("postItStatus"));
    m_button->setSymbol(m_ticked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                        m_ticked ? NamedColors::green() : NamedColors::orange());
    m_button->setFixedSize(iconButton, iconButton);
    m_button->setIconSize(QSize(int(iconFrame), int(iconFrame)));
    const QString action = m_ticked ? QStringLiteral("Rouvrir le post-it") : QStringLiteral("Cocher le post-it");
    m_button->setAccessibleName(action);
    m_button->setToolTip(action);
    connect(m_button, &PostItStatusButton::clicked, this, [this] { Q_EMIT toggleRequested(m_id); });
    // The tooltip holds the full text, and the label on a second line when there is one.
    setToolTip(m_itemLabel ? m_text + u'\n' + *m_itemLabel : m_text);
    setAccessibleName(m_text);
    // The row starts at its natural size, as sizeHint works it out.
    resize(sizeHint());
}

void PostItRow::resizeEvent(QResizeEvent *)
{
    // The status button in the middle of its 10-point frame.
    m_button->move(int(iconLeading + iconFrame / 2 - iconButton / 2.0), (height() - iconButton) / 2);
}

QFont PostItRow::textFont() const
{
    // Both fonts follow the given size: the text 2 points smaller, the label 3.
    return Fonts::system(m_fontSize - 2, QFont::Medium);
}

QFont PostItRow::labelFont() const
{
    return Fonts::system(m_fontSize - 3, QFont::Light, true);
}

double PostItRow::textWidth() const
{
    double natural = QFontMetricsF(textFont()).horizontalAdvance(m_text);
    if (m_itemLabel)
        natural = std::max(natural, QFontMetricsF(labelFont()).horizontalAdvance(*m_itemLabel));
    // The room left once the left side (28) and the right (2 + 7) are taken off: a maximum of 200
    // leaves 163, and never less than 1.
    const double room = std::max(m_maximumWidth - textLeft() - textPadding - textTrailing, 1.0);
    // Rounded up so the row is wide enough for the natural text.
    return std::min(std::ceil(natural), room);
}

QString PostItRow::shownText() const
{
    return QFontMetricsF(textFont()).elidedText(m_text, Qt::ElideRight, textWidth());
}

QSize PostItRow::sizeHint() const
{
    double height = textPadding + QFontMetricsF(textFont()).height() + textPadding;
    if (m_itemLabel)
        height += QFontMetricsF(labelFont()).height() - labelOverlap + spacing / 2;
    // Never shorter than the status button, 14 points.
    height = std::max(height, double(iconButton));
    const double width = textLeft() + textWidth() + textPadding + textTrailing;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void PostItRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    p.setClipPath(clip);
    p.fillRect(rect(), m_background);

    const double width = textWidth();
    const QFontMetricsF textMetrics(textFont());
    double y = textPadding;
    if (!m_itemLabel)
        y = (height() - textMetrics.height()) / 2;
    p.setPen(NamedColors::black());
    p.setFont(textFont());
    p.drawText(QRectF(textLeft(), y, width, textMetrics.height()), Qt::AlignLeft | Qt::AlignTop, shownText());
    if (m_itemLabel) {
        const QFontMetricsF labelMetrics(labelFont());
        // The same step as sizeHint, so the label fits inside the row.
        y += textMetrics.height() - labelOverlap + spacing / 2;
        p.setFont(labelFont());
        p.drawText(QRectF(textLeft(), y, width, labelMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                   labelMetrics.elidedText(*m_itemLabel, Qt::ElideRight, width));
    }
}
