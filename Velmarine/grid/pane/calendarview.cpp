#include "calendarview.h"

#include "dadudedapi.h"
#include "daysgrid.h"
#include "mainviewstate.h"
#include "progresslayer.h"
#include "readfailure.h"
#include "readfailurenotice.h"
#include "schedulecalendar.h"
#include "schedulechanges.h"
#include "settings.h"
#include "tasks.h"
#include "weekheader.h"
#include "weekpeople.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

CalendarView::CalendarView(DadudedAPI &api, MainViewState &state, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_state(state)
    , m_header(new WeekHeader(this))
    , m_daysGrid(new DaysGrid(api, state, this))
    , m_progress(new ProgressLayer(this))
    , m_failureNotice(new ReadFailureNotice(this))
{
    m_header->setWeekNumber(isoWeekOf(state.weekDate()).week);
    m_daysGrid->hide();
    m_progress->hide();
    m_failureNotice->hide();
    // No handler runs for the values at hand: only later changes reload.
    connect(&m_state, &MainViewState::weekDateChanged, this, [this](const QDateTime &date) {
        m_header->setWeekNumber(isoWeekOf(date).week);
        reloadWeek();
    });
    connect(&m_state, &MainViewState::reloadChanged, this, &CalendarView::reloadWeek);
    connect(&m_state, &MainViewState::carEnableChanged, this, &CalendarView::carModeChanged);
    connect(m_daysGrid, &DaysGrid::contentSizeChanged, this, &CalendarView::relayout);
    connect(&api.changes(), &ScheduleChanges::createdReservationRead, this,
            [this](const std::exception_ptr &failure) { readEnded(Read::newBooking, failure); });
    relayout();
}

CalendarView::~CalendarView() = default;

void CalendarView::reloadWeek()
{
    m_reloadCancel.cancel(); // aborts the previous load's requests
    m_reloadCancel = CancelToken();
    ++m_generation;
    setReloading(true);
    m_daysOfWeek = weekDayLabels(m_state.weekDate());
    m_header->setDays(m_daysOfWeek);
    relayout();
    Q_EMIT daysOfWeekChanged();
    // Like a new task, the load starts on a later turn: a reload that follows at once
    // cancels it before it sends anything.
    const CancelToken cancel = m_reloadCancel;
    QTimer::singleShot(0, this, [this, cancel] {
        if (cancel.isCancelled())
            return; // the reload that replaced it shows the progress layer and clears it
        detach(loadWeek(), QStringLiteral("loadWeek"));
    });
}

QCoro::Task<void> CalendarView::loadWeek()
{
    const CancelToken cancel = m_reloadCancel;
    const quint64 generation = m_generation;
    if (cancel.isCancelled())
        co_return;
    QPointer<CalendarView> self(this);
    DadudedAPI &api = m_api;
    const QDateTime date = m_state.weekDate();
    std::exception_ptr failure;
    try {
        if (m_state.carEnable()) {
            co_await api.fetchWeekReservations(date, cancel);
        } else {
            const QStringList people =
                WeekPeople::forWeekLoad(api.selectPeople(), api.users(), api.settings().get(SettingKeys::userEntity));
            co_await api.fetchWeekSprints(people, date, true, cancel);
        }
    } catch (...) {
        // What the store shows stays; the pane says that the week could not be read.
        failure = std::current_exception();
    }
    // Only the latest load removes the progress layer and tells how it went: a replaced one
    // ends while the newer one may still be loading.
    if (!self || self->m_generation != generation)
        co_return;
    self->setReloading(false);
    self->readEnded(Read::week, failure);
}

void CalendarView::carModeChanged()
{
    QTimer::singleShot(0, this, [this] { detach(applyCarMode(), QStringLiteral("carModeChanged")); });
}

QCoro::Task<void> CalendarView::applyCarMode()
{
    DadudedAPI &api = m_api;
    if (!m_state.carEnable()) {
        api.clearReservations();
        // No booking is drawn any more, and the mode on again reads them afresh.
        if (m_shownFailure == Read::newBooking)
            hideReadFailure();
        co_return;
    }
    QPointer<CalendarView> self(this);
    std::exception_ptr failure;
    try {
        co_await api.fetchWeekReservations(m_state.weekDate());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    self->readEnded(Read::week, failure);
}

void CalendarView::readEnded(Read read, const std::exception_ptr &failure)
{
    // A booking made and not drawn stays said until its week's bookings are read: a read of
    // them that fails again keeps those words, so that nobody books it twice.
    if (read == Read::week && m_state.carEnable() && m_shownFailure == Read::newBooking)
        read = Read::newBooking;
    if (failure)
        showReadFailure(read, failure);
    else
        readSucceeded(read);
}

void CalendarView::showReadFailure(Read read, const std::exception_ptr &failure)
{
    const std::optional<QString> reason = ReadFailure::reason(failure);
    if (!reason)
        return;
    switch (read) {
    case Read::week:
        m_failureNotice->setTexts(QStringLiteral("La semaine n'a pas pu être lue"), *reason);
        break;
    case Read::startUp:
        m_failureNotice->setTexts(QStringLiteral("Les données de l'ERP n'ont pas pu être chargées"), *reason);
        break;
    case Read::newBooking:
        m_failureNotice->setTexts(
            QStringLiteral("La réservation est enregistrée, mais la semaine n'a pas pu être relue"),
            *reason + QStringLiteral(" Ne la refaites pas : elle s'affichera dès que la semaine sera relue."));
        break;
    }
    m_shownFailure = read;
    m_failureNotice->show();
    relayout();
}

void CalendarView::readSucceeded(Read read)
{
    // In vehicle mode the bookings read again after a booking are the shown week's.
    const bool weekRead = read == Read::newBooking && m_shownFailure == Read::week && m_state.carEnable();
    if (m_shownFailure == read || weekRead)
        hideReadFailure();
}

void CalendarView::hideReadFailure()
{
    m_shownFailure.reset();
    m_failureNotice->hide();
}

void CalendarView::setReloading(bool reloading)
{
    if (reloading == m_isReloading)
        return;
    m_isReloading = reloading;
    m_progress->setVisible(reloading);
    if (reloading)
        m_progress->raise();
    Q_EMIT isReloadingChanged(reloading);
}

void CalendarView::resizeEvent(QResizeEvent *)
{
    relayout();
}

void CalendarView::relayout()
{
    if (m_inRelayout)
        return;
    m_inRelayout = true;
    const int dayCount = int(m_daysOfWeek.size());
    m_geometry = WeekPaneGeometry::forPane(QSizeF(size()), dayCount);
    const bool showsGrid = m_geometry.showsGrid();
    m_header->setColumnWidth(std::isfinite(m_geometry.columnWidth) ? m_geometry.columnWidth : 0);
    if (showsGrid)
        m_daysGrid->setGeometryValues(m_geometry.columnWidth, m_geometry.totalHeight);
    m_daysGrid->setVisible(showsGrid);

    // The header row and the grid are stacked and centred in the pane; a pane below the
    // minimum size is laid out as if bigger and overflows on both sides.
    const double headerWidth = m_geometry.headerWidth(dayCount);
    const QSizeF grid = showsGrid ? m_daysGrid->contentSize() : QSizeF(0, 0);
    const double contentWidth = std::max(headerWidth, grid.width());
    const double contentHeight = WeekPaneGeometry::headerHeight + grid.height();
    const double left = (width() - contentWidth) / 2;
    const double top = (height() - contentHeight) / 2;
    m_header->setGeometry(int(std::round(left + (contentWidth - headerWidth) / 2)), int(std::round(top)),
                          int(std::ceil(headerWidth)), int(WeekPaneGeometry::headerHeight));
    if (showsGrid) {
        m_daysGrid->setGeometry(int(std::round(left + (contentWidth - grid.width()) / 2)),
                                int(std::round(top + WeekPaneGeometry::headerHeight)), int(std::ceil(grid.width())),
                                int(std::ceil(grid.height())));
    }
    // The notice sits over the top of the rows, under the header row, in the middle.
    const QSize notice = m_failureNotice->sizeFor(width());
    m_failureNotice->setGeometry((width() - notice.width()) / 2,
                                 int(std::round(std::max(0.0, top) + WeekPaneGeometry::headerHeight + 24)),
                                 notice.width(), notice.height());
    m_failureNotice->raise();
    m_progress->setGeometry(rect());
    m_progress->raise();
    m_inRelayout = false;
}
