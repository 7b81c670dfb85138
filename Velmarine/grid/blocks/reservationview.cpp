// The booking block's look and layout; its gestures and its delete are in
// reservationview_gestures.cpp.

#include "reservationview.h"

#include "accessiblecontrol.h"
#include "blocklook.h"
#include "blockname.h"
#include "blocktext.h"
#include "calendarhours.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "fonts.h"
#include "indexbyid.h"
#include "namedcolors.h"
#include "schedulechanges.h"
#include "settings.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QFont labelFont(const Fonts &fonts)
{
    return fonts.relative(-3, QFont::Medium, true);
}
QFont titleFont(const Fonts &fonts)
{
    return fonts.relative(0, QFont::Medium);
}
QFont assigneeFont(const Fonts &fonts)
{
    return fonts.relative(-2, QFont::Light, true);
}

records::Reservation placeholder()
{
    records::Reservation r;
    r.id = QStringLiteral("x");
    return r;
}

// What assistive tools meet for a booking's block: a button named by its title, hours, people
// and equipment, with "ShowMenu" for its context menu (a booking's click does nothing, so
// there is no press).
std::optional<AccessibleControl::Behaviour> describeBlock(ReservationView *block)
{
    AccessibleControl::Behaviour b;
    b.name = [block] {
        return BlockName::ofReservation(block->reservation(), block->assigneeText(), block->equipmentLabel());
    };
    b.hasMenu = true;
    return b;
}

} // namespace

ReservationView::ReservationView(DadudedAPI &api, const records::Reservation &shown, const QDateTime &weekDate,
                                 double columnWidth, double hourHeight, QWidget *parent)
    : GridBlock(api, columnWidth, hourHeight, parent)
    , m_id(shown.id)
    , m_weekDate(weekDate)
{
    // Before anything that makes the accessible interface.
    AccessibleControl::install<ReservationView, &describeBlock>();
    setObjectName(QStringLiteral("reservationBlock"));
    // A block made anew while its booking is still being written (the rebuild comes before
    // the end of the change) keeps the progress indicator until the change is over.
    ScheduleChanges &changes = m_api.changes();
    connect(&changes, &ScheduleChanges::changeStarted, this, [this](const QString &id, ScheduleChanges::Record record) {
        if (record == ScheduleChanges::Record::reservation && id == m_id)
            setUpdating(true);
    });
    connect(&changes, &ScheduleChanges::changeFinished, this,
            [this](const QString &id, ScheduleChanges::Outcome, ScheduleChanges::Record record) {
                if (record == ScheduleChanges::Record::reservation && id == m_id &&
                    !m_api.changes().isChanging(id, record))
                    setUpdating(false);
            });
    setUpdating(changes.isChanging(m_id, ScheduleChanges::Record::reservation));
    m_reservationBack = reservation();
    Diagnostics::print(QStringLiteral("init resa view"));
    updateLayout();
    onReservationChanged();
}

qsizetype ReservationView::findIndex(qsizetype hint) const
{
    return indexById(m_api.reservations(), m_id, hint);
}

records::Reservation ReservationView::reservation() const
{
    const qsizetype index = currentIndex();
    return index < 0 ? placeholder() : m_api.reservations().at(index);
}

BlockLayout ReservationView::recordLayout() const
{
    return BlockGeometry::layout(reservation(), m_weekDate, m_columnWidth, m_hourHeight,
                                 CalendarHours::calHours(m_api.settings()));
}

void ReservationView::updateLayout()
{
    m_layout = recordLayout();
    placeWidget();
}

void ReservationView::onReservationChanged()
{
    // The block's own drag places it while it runs: a resize keeps the height from before
    // the drag, which its steps add to (counting the drag once).
    if (!dragController().isDragging() && m_dragOffset == 0)
        updateLayout();
    // The name is read from the booking: a listening tool is told it may have changed.
    AccessibleControl::announceName(this);
    update();
}

QColor ReservationView::equipmentColor() const
{
    return BlockLook::equipmentColor(m_api.equipments(), reservation().equipment_room_id);
}

QString ReservationView::equipmentLabel() const
{
    return BlockLook::equipmentLabel(m_api.equipments(), reservation().equipment_room_id);
}

QString ReservationView::titleText() const
{
    return reservation().title;
}

QString ReservationView::assigneeText() const
{
    return BlockLook::assigneePseudo(m_api.users(), reservation().assign_to);
}

ReservationView::TextLayout ReservationView::textLayout(qsizetype piece) const
{
    const Fonts fonts(Fonts::baseSizeFrom(m_api.settings()));
    BlockText::Column column = textColumn(pieceSize(piece));
    // Each text starts under the one before; an empty one takes no room.
    const auto wrapNext = [&](const QString &text, const QFont &font) {
        const QList<BlockText::Line> lines = BlockText::wrap(text, font, column);
        if (!lines.isEmpty())
            column.top = BlockText::bottomOf(lines, column) + BlockText::lineSpacing;
        return lines;
    };
    TextLayout out;
    out.label = wrapNext(equipmentLabel(), labelFont(fonts));
    out.title = wrapNext(titleText(), titleFont(fonts));
    out.assignee = wrapNext(assigneeText(), assigneeFont(fonts));
    return out;
}

void ReservationView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const Fonts fonts(Fonts::baseSizeFrom(m_api.settings()));
    const QColor fill = equipmentColor();
    const QList<QRectF> pieces = pieceRects();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QPointF origin = pieces[i].topLeft() - QPointF(pos());
        p.save();
        BlockLook::beginRoundedPaint(p, origin, pieces[i].size(), BlockGeometry::cornerRadius);

        // One colour that darkens what lies beneath it (the grid's rows and lines show through).
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(QRectF(QPointF(0, 0), pieces[i].size()), fill);
        p.restore();

        const TextLayout texts = textLayout(i);
        p.setPen(NamedColors::white());
        p.setFont(labelFont(fonts));
        BlockText::draw(p, texts.label);
        p.setFont(titleFont(fonts));
        BlockText::draw(p, texts.title);
        p.setFont(assigneeFont(fonts));
        BlockText::draw(p, texts.assignee);

        // The strip moves the end: it lies on the last day's part.
        if (i == pieces.size() - 1)
            p.fillRect(resizeStripRect().translated(-origin), NamedColors::withOpacity(NamedColors::white(), 0.3));
        p.restore();
    }
}

QString ReservationView::deleteTitle()
{
    return QStringLiteral("Confirmer la suppression");
}

QString ReservationView::deleteMessage(const QString &title)
{
    return QStringLiteral("Êtes-vous sûr de vouloir supprimer cette réservation ? \n\n") + title +
           QStringLiteral("\n\n Cette action est irréversible.");
}
