/*
 * Draws the ghost block of a sprint being created. setDraft stores the slot, works out its
 * rectangle from the grid's measures and shows or hides the widget. Each paint then reads the
 * user's name and colour, the project label and the slot's hours afresh from the API, which is why
 * the lists' change signals repaint it. The paint fills a rounded shape with the accent, darkens
 * it, then stacks the texts one line under the other with the hours last.
 */
#include "neweventview.h"

#include "blocklook.h"
#include "creationdraft.h"
#include "dadudedapi.h"
#include "fonts.h"
#include "namedcolors.h"
#include "projectlabel.h"
#include "settings.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double cornerRadius = 5;
constexpr double textPadding = 5;
constexpr double titleTop = 3;
constexpr double lineSpacing = 2;
constexpr double hoursRight = 9;

} // namespace

NewEventView::NewEventView(DadudedAPI &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
{
    setObjectName(QStringLiteral("newEventView"));
    // The pointer passes through, so the drag that drafts the slot keeps reaching the grid
    // underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    // The project line is read at every paint, from the lists these signals announce.
    connect(&api, &DadudedAPI::localCopiesChanged, this, qOverload<>(&QWidget::update));
    connect(&api, &DadudedAPI::projectsChanged, this, qOverload<>(&QWidget::update));
}

void NewEventView::setDraft(const records::Sprint &slot, double columnWidth, double hourHeight, int calStart)
{
    m_sprint = slot;
    // An empty start day means no draft: the widget hides, though the slot is still stored.
    if (slot.start_date.isEmpty()) {
        hide();
        return;
    }
    m_rect = CreationDraft::ghostRect(slot, columnWidth, hourHeight, calStart);
    // The widget is aligned outward to whole pixels while m_rect keeps fractions; the paint makes
    // up the difference.
    setGeometry(m_rect.toAlignedRect());
    show();
    update();
}

QString NewEventView::titleText()
{
    return QStringLiteral("Nouvel événement");
}

std::optional<QString> NewEventView::userLine() const
{
    const QString name = m_api.settings().get(SettingKeys::userName);
    // An empty name gives no line, so the paint leaves no gap for it.
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

std::optional<QString> NewEventView::projectLine() const
{
    return projectLabel(m_sprint, m_api);
}

QString NewEventView::hoursText() const
{
    return BlockLook::hoursText(m_sprint.start_hour.value_or(QString()), m_sprint.end_hour.value_or(QString()));
}

QColor NewEventView::accentColor() const
{
    const QColor none; // invalid: the user has no colour
    const QColor own = BlockLook::personColor(m_api.users(), m_api.settings().get(SettingKeys::userName), none);
    // The invalid default tells a user without a colour apart; with one, the colour is drawn at
    // 0.7 opacity, otherwise blue is used.
    return own.isValid() ? NamedColors::withOpacity(own, 0.7) : NamedColors::blue();
}

void NewEventView::paintEvent(QPaintEvent *)
{
    const QSizeF size = m_rect.size();
    QPainter p(this);
    // The drawing origin is the fractional rectangle's corner less the pixel-aligned widget
    // position.
    BlockLook::beginRoundedPaint(p, m_rect.topLeft() - QPointF(pos()), size, cornerRadius);

    // The accent, darkened by a black layer at 0.2 multiplied over it.
    const QRectF all(QPointF(0, 0), size);
    p.fillRect(all, accentColor());
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(all, NamedColors::withOpacity(NamedColors::black(), 0.2));
    p.restore();

    // At least 1, so even a very narrow ghost gets a usable elide width.
    const double width = std::max(size.width() - 2 * textPadding, 1.0);
    double y = titleTop;
    // y is captured by reference: each drawn line moves it down by its font's height plus the
    // spacing, and a skipped line moves nothing.
    const auto line = [&](const QString &text, const QFont &font, double opacity) {
        p.setFont(font);
        p.setPen(NamedColors::withOpacity(NamedColors::white(), opacity));
        const QFontMetricsF metrics(font);
        p.drawText(QRectF(textPadding, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                   metrics.elidedText(text, Qt::ElideRight, width));
        y += metrics.height() + lineSpacing;
    };
    line(titleText(), Fonts::system(10, QFont::Medium), 1);
    if (const auto user = userLine())
        line(*user, Fonts::system(9, QFont::Light, true), 0.8);
    if (const auto project = projectLine())
        line(*project, Fonts::system(10, QFont::Light, true), 0.7);
    // The hours follow the texts, pushed to the right edge.
    const QFont hoursFont = Fonts::system(8);
    p.setFont(hoursFont);
    p.setPen(NamedColors::white());
    // The width never goes below 0 on a ghost narrower than the right margin.
    p.drawText(QRectF(0, y, std::max(size.width() - hoursRight, 0.0), QFontMetricsF(hoursFont).height()),
               Qt::AlignRight | Qt::AlignTop, hoursText());
}
