// The sprint block's look and layout; its gestures and commits are in eventview_gestures.cpp.

#include "eventview.h"

#include "accessiblecontrol.h"
#include "alertdialog.h"
#include "blocklook.h"
#include "blockname.h"
#include "browserlink.h"
#include "calendarhours.h"
#include "dadudedapi.h"
#include "fonts.h"
#include "meetinglinks.h"
#include "namedcolors.h"
#include "optionmonitor.h"
#include "projectlabel.h"
#include "schedulechanges.h"
#include "settings.h"
#include "sprintkind.h"
#include "stripedrectangleascending.h"
#include "symbolbutton.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double visioSide = 20;
constexpr double visioPadding = 4;

// What assistive tools meet for a sprint's block: a button named by its title, hours and
// people, whose press does what a click does, with "ShowMenu" for its context menu.
std::optional<AccessibleControl::Behaviour> describeBlock(EventView *block)
{
    AccessibleControl::Behaviour b;
    b.press = [block] { block->onBlockClicked(); };
    b.name = [block] { return BlockName::ofSprint(block->sprint()); };
    b.hasMenu = true;
    return b;
}

} // namespace

EventView::EventView(DadudedAPI &api, const records::Sprint &shown, double columnWidth, double hourHeight,
                     bool checkEnable, QWidget *parent)
    : GridBlock(api, columnWidth, hourHeight, parent)
    , m_origSprint(SprintKind::placeholder())
{
    // Before anything that makes the accessible interface.
    AccessibleControl::install<EventView, &describeBlock>();
    setObjectName(QStringLiteral("sprintBlock"));
    setMouseTracking(false);
    ScheduleChanges &changes = m_api.changes();
    connect(&changes, &ScheduleChanges::changeStarted, this, [this](const QString &id, ScheduleChanges::Record record) {
        if (record == ScheduleChanges::Record::sprint)
            onChangeStarted(id);
    });
    connect(&changes, &ScheduleChanges::changeFinished, this,
            [this](const QString &id, ScheduleChanges::Outcome, ScheduleChanges::Record record) {
                if (record == ScheduleChanges::Record::sprint)
                    onChangeFinished(id);
            });
    // A quote title or a project fetched in the background changes the second line.
    connect(&m_api, &DadudedAPI::localCopiesChanged, this, &EventView::onSprintChanged);
    connect(&m_api, &DadudedAPI::projectsChanged, this, &EventView::onSprintChanged);
    rebind(shown, columnWidth, hourHeight, checkEnable);
}

void EventView::rebind(const records::Sprint &shown, double columnWidth, double hourHeight, bool checkEnable)
{
    m_ref = SprintRef::of(shown);
    forgetIndex();
    m_columnWidth = columnWidth;
    m_hourHeight = hourHeight;
    m_checkEnable = checkEnable;
    m_origSprint = SprintKind::placeholder();
    m_checkColor = NamedColors::gray();
    m_moveCopy = false;
    // A block given a sprint that is still being written (the rebuild comes before the end
    // of the change) keeps the progress indicator until the change is over.
    setUpdating(m_api.changes().isChanging(m_ref.id));
    refreshBlock();
}

qsizetype EventView::findIndex(qsizetype hint) const
{
    return m_ref.indexIn(m_api.sprints(), hint);
}

records::Sprint EventView::sprint() const
{
    return drawnSprint();
}

const records::Sprint &EventView::drawnSprint() const
{
    static const records::Sprint gone = SprintKind::placeholder();
    const qsizetype index = currentIndex();
    return index < 0 ? gone : m_api.sprints().at(index);
}

QString EventView::userName() const
{
    return m_api.settings().get(SettingKeys::userName);
}

bool EventView::isReadOnly() const
{
    return SprintKind::isReadOnly(drawnSprint());
}

void EventView::setCheckEnable(bool on)
{
    if (on == m_checkEnable)
        return;
    m_checkEnable = on;
    update();
}

void EventView::refreshBlock()
{
    m_origSprint = sprint();
    const records::Sprint &s = m_origSprint;
    // The record's times; the layout comes once, from onSprintChanged(),
    // except while the block's own drag places it.
    m_startHour = s.start_hour.value_or(QString());
    m_endHour = s.end_hour.value_or(QString());
    if (isDragPlaced())
        updateLayout();
    m_checkColor = BlockLook::checkColor(m_api.projects(), s, m_checkColor);
    onSprintChanged();
}

BlockLayout EventView::recordLayout() const
{
    return BlockGeometry::layout(drawnSprint(), m_columnWidth, m_hourHeight, CalendarHours::calHours(m_api.settings()));
}

void EventView::updateLayout()
{
    m_layout = recordLayout();
    placeWidget();
}

void EventView::onSprintChanged()
{
    const qsizetype index = currentIndex();
    const records::Sprint s = index < 0 ? SprintKind::placeholder() : m_api.sprints().at(index);
    if (index >= 0)
        m_ref = SprintRef::of(s);
    // Changed by the store (a copy puts its block back): the block follows, unless its own
    // drag changed the sprint and still places the block (dragging, or asking whom for).
    if (!isDragPlaced())
        updateLayout();
    m_secondLine = BlockLook::secondLine(s, s.isAbsence ? std::nullopt : projectLabel(s, m_api));
    m_meetingLink = s.description ? firstMeetingLink(*s.description) : std::nullopt;
    if (m_meetingLink)
        visioButton()->show();
    else if (m_visioButton)
        m_visioButton->hide();
    update();
    // The name is read from the sprint: a listening tool is told it may have changed.
    AccessibleControl::announceName(this);
}

bool EventView::isDragPlaced() const
{
    const auto gesture = this->gesture();
    return gesture == BlockGestureRecognizer::Gesture::moving || gesture == BlockGestureRecognizer::Gesture::resizing ||
           m_dragOffset != 0 || m_showAlertMove || m_showAlertResize;
}

QColor EventView::personColor(const QString &pseudo) const
{
    return BlockLook::personColor(m_api.users(), pseudo);
}

void EventView::onHoverChanged(bool hovering)
{
    const std::optional<QString> id = hovering ? std::optional<QString>(sprint().id) : std::nullopt;
    if (id == m_hoveredSprintID)
        return;
    // A popup or a dialog may open without the block being told that the pointer left: the
    // hovered block watches for one (one block at a time, and only while hovered).
    if (id && !m_hoveredSprintID)
        qApp->installEventFilter(this);
    else if (!id)
        qApp->removeEventFilter(this);
    m_hoveredSprintID = id;
    update();
}

bool EventView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto *window = static_cast<QWidget *>(watched);
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && window != this->window() &&
            (type == Qt::Popup || type == Qt::Dialog || type == Qt::Sheet || window->isModal()))
            onHoverChanged(false);
    }
    return QWidget::eventFilter(watched, event);
}

QString EventView::titleText() const
{
    return drawnSprint().title;
}

QString EventView::hoursText() const
{
    const records::Sprint &s = drawnSprint();
    return BlockLook::hoursText(s.start_hour.value_or(QString()), s.end_hour.value_or(QString()));
}

EventView::TextLayout EventView::textLayout(qsizetype piece) const
{
    const QSizeF size = pieceSize(piece);
    const Fonts fonts(Fonts::baseSizeFrom(m_api.settings()));
    BlockText::Column column = textColumn(size);
    if (m_meetingLink && piece == 0) {
        // Only the lines beside the button make room for it.
        column.besideRight = column.right - visioButton()->width();
        column.besideBottom = visioButton()->height();
    }
    BlockText::TitleAndHours first =
        BlockText::titleAndHours(titleText(), fonts.relative(0, QFont::Medium), column, hoursText(),
                                 Fonts::system(BlockText::hoursFontSize), size);
    TextLayout out;
    out.title = std::move(first.title);
    out.hours = first.hours;
    if (m_secondLine) {
        column = first.column;
        column.top = BlockText::bottomOf(out.title, column) + BlockText::lineSpacing;
        out.secondLine = BlockText::wrap(*m_secondLine, fonts.relative(-2, QFont::Light, true), column);
    }
    return out;
}

QList<QColor> EventView::fillColors() const
{
    return BlockLook::peopleColors(m_api.users(), drawnSprint());
}

double EventView::fillOpacity() const
{
    const records::Sprint &s = drawnSprint();
    const bool hovered = m_hoveredSprintID && *m_hoveredSprintID == s.id;
    return hovered && !s.isAbsence ? BlockLook::hoverOpacity : 1.0;
}

bool EventView::hasResizeHandle() const
{
    // Holidays are read-only like absences: no strip to pull.
    return !isReadOnly();
}

SymbolButton *EventView::visioButton() const
{
    if (!m_visioButton) {
        auto *self = const_cast<EventView *>(this);
        m_visioButton = new SymbolButton(QString(), self);
        m_visioButton->setObjectName(QStringLiteral("visioButton"));
        m_visioButton->setAccessibleName(QStringLiteral("Ouvrir la visio"));
        m_visioButton->setToolTip(m_visioButton->accessibleName());
        m_visioButton->setSymbol(QStringLiteral("person.crop.square.badge.video"), NamedColors::white());
        m_visioButton->setFixedSize(int(visioSide + 2 * visioPadding), int(visioSide + 2 * visioPadding));
        m_visioButton->setIconSize(QSize(int(visioSide), int(visioSide)));
        m_visioButton->hide();
        connect(m_visioButton, &SymbolButton::clicked, self, [self] {
            if (self->m_meetingLink)
                BrowserLink::open(self, *self->m_meetingLink);
        });
        self->placeChildren();
    }
    return m_visioButton;
}

void EventView::placeChildren()
{
    if (m_visioButton) {
        const QRectF content = contentRect();
        const QPointF offset = contentOffset();
        m_visioButton->move(QPointF(offset.x() + content.width() - m_visioButton->width(), offset.y()).toPoint());
    }
    GridBlock::placeChildren();
}

void EventView::onChangeStarted(const QString &id)
{
    if (id == m_ref.id)
        setUpdating(true);
}

void EventView::onChangeFinished(const QString &id)
{
    // While the shared-sprint question is open the block waits for the answer.
    if (id == m_ref.id && !m_showAlertMove && !m_showAlertResize && !m_api.changes().isChanging(id))
        setUpdating(false);
}

void EventView::previewEditedSprint(const records::Sprint &edited)
{
    if (m_api.changes().previewSprint(m_ref, edited))
        m_ref = SprintRef::of(edited);
}

void EventView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QList<QRectF> pieces = pieceRects();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QPointF origin = pieces[i].topLeft() - QPointF(pos());
        p.save();
        BlockLook::beginRoundedPaint(p, origin, pieces[i].size(), BlockGeometry::cornerRadius);
        paintPiece(p, i, pieces[i].size());
        // The strip moves the end: it lies on the last day's part.
        if (hasResizeHandle() && i == pieces.size() - 1)
            p.fillRect(resizeStripRect().translated(-origin), NamedColors::withOpacity(NamedColors::white(), 0.3));
        p.restore();
    }
}

void EventView::paintPiece(QPainter &p, qsizetype piece, QSizeF size)
{
    // The fill is drawn as one layer, then darkens what lies beneath it (the grid's rows and
    // lines show through): stripes that overlap must not darken each other.
    const qreal ratio = devicePixelRatioF();
    QImage layer;
    if (m_checkEnable) {
        layer = QImage(QSizeF(size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        QPainter fill(&layer);
        fill.setRenderHint(QPainter::Antialiasing);
        fill.fillRect(QRectF(QPointF(0, 0), size), m_checkColor);
    } else {
        layer = StripedRectangleAscending(fillColors(), BlockLook::stripeWidth).layer(size, ratio);
    }
    p.save();
    p.setOpacity(fillOpacity());
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    // In bands of a few rows when they fall on whole points: the raster engine splits a taller
    // composition across its thread pool, and waking the pool costs more than composing.
    const int band = 24;
    if (ratio == std::floor(ratio) && band % int(ratio) == 0) {
        for (int y = 0; y < layer.height(); y += band)
            p.drawImage(QPointF(0, y / ratio), layer, QRectF(0, y, layer.width(), std::min(band, layer.height() - y)));
    } else {
        p.drawImage(QPointF(0, 0), layer);
    }
    p.restore();

    const Fonts fonts(Fonts::baseSizeFrom(m_api.settings()));
    const TextLayout texts = textLayout(piece);
    p.setPen(NamedColors::white());
    p.setFont(fonts.relative(0, QFont::Medium));
    BlockText::draw(p, texts.title);
    p.setPen(NamedColors::withOpacity(NamedColors::white(), 0.7));
    p.setFont(fonts.relative(-2, QFont::Light, true));
    BlockText::draw(p, texts.secondLine);
    if (texts.hours) {
        p.setPen(NamedColors::white());
        p.setFont(Fonts::system(BlockText::hoursFontSize));
        p.drawText(texts.hours->baseline, texts.hours->text);
    }
}

void EventView::enterEvent(QEnterEvent *)
{
    onHoverChanged(true);
}

void EventView::leaveEvent(QEvent *)
{
    onHoverChanged(false);
}

QString EventView::sharedEditTitle()
{
    return QStringLiteral("Evenement à plusieurs");
}

QString EventView::sharedEditMessage()
{
    return QStringLiteral("Cette événement est partagé à plusieurs personnes. Voulez vous le modifier pour tous ou "
                          "seulement pour vous-même ?");
}
