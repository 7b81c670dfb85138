/*
 * A window-modal sheet listing the day's video calls. Each program-initiated show starts a lookup
 * on a later event-loop turn that computes the list from the API's sprints and the clock.
 * showVisios then replaces the rows, shows either the empty text or the list, hides the busy
 * indicator and recentres the sheet. Each VisioRow paints its hours and title, tinted blue while
 * its call is current, and a 30-second timer repaints the rows so the tint follows the clock. A
 * row's click opens its URL in the browser and then closes the sheet, which is deleted on close
 * after emitting closed.
 */
#include "visiosview.h"

#include "browserlink.h"
#include "busyindicator.h"
#include "clock.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "fonts.h"
#include "namedcolors.h"
#include "sheetplacement.h"
#include "symbolbutton.h"
#include "symbolicon.h"
#include "tasks.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Margin around the sheet's content on all four sides.
constexpr int padding = 30;
// Inner margin of each row; the left side gets 4 more when painting.
constexpr int rowPadding = 8;
constexpr int symbolSide = 100;

// The smaller font of a row's first line, the hours.
QFont footnote()
{
    return Fonts::system(10);
}
} // namespace

VisioRow::VisioRow(const Visio &visio, QWidget *parent)
    : QAbstractButton(parent)
    , m_visio(visio)
{
    setCursor(Qt::PointingHandCursor);
    // Named by its hours and title, as the row reads on screen.
    setAccessibleName(Visios::hoursText(visio.event) + QStringLiteral(" ") + visio.event.title);
    // The tooltip shows the URL without its query or user info.
    setToolTip(visio.url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool VisioRow::isCurrent() const
{
    // Computed at each paint from the present time, so the tint changes at the first repaint after
    // the call starts or ends.
    return Visios::isVisioCurrent(m_visio.event, Clock::now());
}

QSize VisioRow::sizeHint() const
{
    // Two lines, the footnote font and the row's font, with the row padding above and below and 2
    // between them, the same layout paintEvent uses.
    const int height = QFontMetrics(footnote()).height() + fontMetrics().height() + 2 * rowPadding + 2;
    return {300, height};
}

void VisioRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isCurrent()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(NamedColors::withOpacity(NamedColors::blue(), 0.3));
        painter.drawRoundedRect(rect(), 6, 6);
    }
    // The hover wash is drawn over the current tint, so both show on a current row under the
    // mouse.
    if (isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(NamedColors::withOpacity(palette().color(QPalette::Text), 0.06));
        painter.drawRoundedRect(rect(), 6, 6);
    }
    painter.setPen(palette().color(QPalette::Text));
    const QRect area = rect().adjusted(rowPadding + 4, rowPadding, -rowPadding, -rowPadding);
    painter.setFont(footnote());
    const int firstHeight = QFontMetrics(footnote()).height();
    painter.drawText(QRect(area.left(), area.top(), area.width(), firstHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     Visios::hoursText(m_visio.event));
    painter.setFont(font());
    // Elided to the area's width, measured in the row's own font.
    const QString title = fontMetrics().elidedText(m_visio.event.title, Qt::ElideRight, area.width());
    painter.drawText(QRect(area.left(), area.top() + firstHeight + 2, area.width(), fontMetrics().height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
}

VisiosView::VisiosView(DadudedAPI &api, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_api(api)
    , m_progress(new BusyIndicator(this))
    , m_empty(new QLabel(QStringLiteral("Pas de visio aujourd'hui…"), this))
    , m_list(new QScrollArea(this))
    , m_close(new SymbolButton(QStringLiteral("xmark"), this))
{
    // Window-modal: blocks input only to its owner window.
    setWindowModality(Qt::WindowModal);
    // Closing deletes the sheet, so each showing needs a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Visios du jour"));
    setAccessibleName(windowTitle());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(8);
    auto *symbol = new QLabel(this);
    const QColor gray = NamedColors::withOpacity(NamedColors::gray(), 0.5);
    symbol->setPixmap(SymbolIcon::icon(QStringLiteral("person.crop.square.badge.video"), gray)
                          .pixmap(QSize(symbolSide, symbolSide), devicePixelRatioF()));
    symbol->setFixedSize(symbolSide, symbolSide);
    symbol->setProperty(SymbolIcon::property, QStringLiteral("person.crop.square.badge.video"));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);

    layout->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignHCenter);
    m_empty->hide();
    layout->addWidget(m_empty, 0, Qt::AlignHCenter);

    auto *rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(2);
    // The stretch stays last: rows are inserted before it, so they pack at the top of the list.
    m_rowsLayout->addStretch(1);
    m_list->setWidget(rows);
    // The rows' widget takes the scroll area's width.
    m_list->setWidgetResizable(true);
    m_list->setMinimumSize(300, 200);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->hide();
    layout->addWidget(m_list, 1, Qt::AlignHCenter);

    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    // Placed by hand rather than by the layout, so it is raised above the layout's children.
    m_close->raise();
    connect(m_close, &SymbolButton::clicked, this, &QWidget::close);

    // 30 seconds is how long the current tint may lag behind the clock.
    m_repaint.setInterval(30'000);
    connect(&m_repaint, &QTimer::timeout, this, [this] {
        for (VisioRow *row : std::as_const(m_rows))
            row->update();
    });
}

VisiosView::~VisiosView() = default;

void VisiosView::present()
{
    adjustSize();
    SheetPlacement::centreOnOwner(this);
    show();
    raise();
    activateWindow();
}

void VisiosView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeCloseButton();
    m_repaint.start();
    // Only a show made by the program starts a lookup; a spontaneous show, such as the system
    // restoring the window, does not.
    if (!event->spontaneous())
        startLookup();
}

void VisiosView::closeEvent(QCloseEvent *event)
{
    // Stopped so that hidden rows are not repainted; showEvent starts it again.
    m_repaint.stop();
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

void VisiosView::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the sheet, as its close button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VisiosView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCloseButton();
}

void VisiosView::placeCloseButton()
{
    // 15 from the top and right edges, redone on each show and resize because the layout does not
    // place it.
    m_close->move(width() - m_close->width() - 15, 15);
    m_close->raise();
}

QCoro::Task<QList<Visio>> VisiosView::checkVisio()
{
    // The displayed week as it is now; nothing else is read.
    co_return Visios::checkVisio(m_api.sprints(), Clock::now());
}

void VisiosView::startLookup()
{
    // On a later turn of the event loop: the indicator shows until then, and a previous
    // list stays until the new one arrives.
    QTimer::singleShot(0, this, [this] {
        // Takes a QPointer rather than this: the sheet may be closed and deleted while the lookup
        // waits, and the check after co_await then ends it.
        auto lookup = [](QPointer<VisiosView> self) -> QCoro::Task<void> {
            QList<Visio> found = co_await self->checkVisio();
            if (!self)
                co_return;
            self->m_visios = std::move(found);
            self->showVisios();
        };
        detach(lookup(QPointer<VisiosView>(this)), QStringLiteral("Visios du jour"));
    });
}

void VisiosView::showVisios()
{
    for (VisioRow *row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        // Taken out of the layout now and destroyed once control returns to the event loop.
        row->deleteLater();
    }
    m_rows.clear();
    // Only reached from the lookup, right after it has set m_visios.
    const QList<Visio> &visios = *m_visios;
    m_progress->hide();
    m_empty->setVisible(visios.isEmpty());
    m_list->setVisible(!visios.isEmpty());
    for (const Visio &visio : visios) {
        auto *row = new VisioRow(visio, m_list->widget());
        // Each handler keeps its own copy of the visio, captured by value.
        connect(row, &VisioRow::clicked, this, [this, visio] { openVisio(visio); });
        // count() - 1 is the trailing stretch's position.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }
    // The list or the empty text takes the indicator's place: the sheet takes its new size
    // and stays centred.
    if (isVisible()) {
        adjustSize();
        SheetPlacement::centreOnOwner(this);
    }
}

void VisiosView::openVisio(const Visio &visio)
{
    Diagnostics::print(QStringLiteral("visio VisiosView"));
    // A browser that cannot start is told over the sheet, which stays for another try.
    if (BrowserLink::open(this, visio.url))
        close();
}
