#include "daysgrid.h"

#include "alldayband.h"
#include "bandslot.h"
#include "blocksync.h"
#include "clock.h"
#include "creationdrag.h"
#include "dadudedapi.h"
#include "eventview.h"
#include "fonts.h"
#include "mainviewstate.h"
#include "nowmarker.h"
#include "presenttime.h"
#include "reservationview.h"
#include "schedulecalendar.h"
#include "settings.h"
#include "sheetopener.h"
#include "sprintactions.h"
#include "tasks.h"
#include "timegrid.h"

#include <QLocale>
#include <cmath>

DaysGrid::DaysGrid(DadudedAPI &api, MainViewState &state, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_state(state)
    , m_settings(api.settings())
    , m_window(CalendarHours::calHours(api.settings()))
    , m_session(api.settings())
    , m_band(new BandSlot(this))
    , m_timeGrid(new TimeGrid(startOfWeek(state.weekDate()), this))
    , m_marker(new NowMarker(this))
{
    m_timeGrid->setHoursOff(hoursOff());
    connect(m_band, &BandSlot::heightReported, this, [this](double height) {
        m_hStackHeight = height;
        updateHourHeight();
        relayout();
    });
    // The settings that shape the grid and its blocks.
    m_settings.onChange(SettingKeys::calHours, this, [this] { onCalHoursChanged(); });
    m_settings.onChange(SettingKeys::hoursOff, this, [this] {
        if (m_timeGrid)
            m_timeGrid->setHoursOff(hoursOff());
    });
    m_settings.onChange(SettingKeys::fontSize, this, [this] { repaintBlocks(); });
    m_settings.onChange(SettingKeys::userName, this, [this] { repaintBlocks(); });
    // Shared sprints merge or separate: the week already loaded is assembled again.
    m_settings.onChange(SettingKeys::isMultiUser, this,
                        [this] { detach(m_api.updateWeek(), QStringLiteral("updateWeek")); });
    connect(&m_state, &MainViewState::weekDateChanged, this, &DaysGrid::onWeekDateChanged);
    // The present moves on: the marker follows it even when nothing else redraws the grid.
    m_minuteTimer.setInterval(30 * 1000);
    connect(&m_minuteTimer, &QTimer::timeout, this, &DaysGrid::refreshNowMarker);
    m_minuteTimer.start();

    // Blocks: let go and given out anew when the displayed week is replaced, repainted when
    // one sprint changes in place, kept in step with the choice of people and the display modes.
    connect(&m_api, &DadudedAPI::sprintsChanged, this, &DaysGrid::rebuildSprintBlocks);
    connect(&m_api, &DadudedAPI::sprintChanged, this, &DaysGrid::onSprintChanged);
    connect(&m_api, &DadudedAPI::selectPeopleChanged, this, &DaysGrid::syncSprintBlocks);
    connect(&m_api, &DadudedAPI::usersChanged, this, &DaysGrid::repaintBlocks);
    connect(&m_api, &DadudedAPI::userChanged, this, &DaysGrid::repaintBlocks);
    connect(&m_api, &DadudedAPI::projectsChanged, this, &DaysGrid::repaintBlocks);
    connect(&m_state, &MainViewState::carEnableChanged, this, [this] {
        syncSprintBlocks();
        syncReservationBlocks();
    });
    // Booking blocks likewise, in vehicle mode once the week's bookings are loaded.
    connect(&m_api, &DadudedAPI::reservationsChanged, this, &DaysGrid::rebuildReservationBlocks);
    connect(&m_api, &DadudedAPI::reservationChanged, this, [this](qsizetype index) {
        for (ReservationView *block : BlockSync::holding(m_reservationBlocks, index))
            block->onReservationChanged();
    });
    connect(&m_api, &DadudedAPI::reservationsReadyChanged, this, &DaysGrid::syncReservationBlocks);
    connect(&m_api, &DadudedAPI::equipmentsChanged, this, &DaysGrid::repaintBlocks);
    connect(&m_state, &MainViewState::checkEnableChanged, this, [this](bool on) {
        for (EventView *block : sprintBlocks())
            block->setCheckEnable(on);
    });
    // What a click or a context menu on a sprint block or an all-day chip asks for.
    m_actions = new SprintActions(m_api, m_session, *this);
    connect(m_actions, &SprintActions::editRequested, this, &DaysGrid::editRequested);
    rebuildSprintBlocks();
    rebuildReservationBlocks();

    // The all-day band, the sheet and its confirmations, the creation drag and its ghost.
    m_allDayBand = new AllDayBand(m_api, m_state);
    m_band->setContent(m_allDayBand);
    connect(m_allDayBand, &AllDayBand::editRequested, m_actions, &SprintActions::editSprint);
    connect(m_allDayBand, &AllDayBand::deleteRequested, m_actions, &SprintActions::requestDelete);
    connect(this, &DaysGrid::geometryValuesChanged, this, [this] {
        if (m_allDayBand)
            m_allDayBand->setMeasures(m_columnWidth, m_totalHeight / 2);
    });
    m_sheetOpener = new SheetOpener(m_session, m_api, *this);
    m_creationDrag = new CreationDrag(
        m_session, m_state, [this] { return metrics(); }, this);
    connect(&m_session, &GridEditSession::sprintViewEventChanged, this, &DaysGrid::refreshGhost);
    connect(&m_api, &DadudedAPI::usersChanged, this, &DaysGrid::refreshGhost);
    attachRows();
}

DaysGrid::~DaysGrid() = default;

AllDayBand *DaysGrid::allDayBand() const
{
    return m_allDayBand.data();
}

void DaysGrid::setGeometryValues(double columnWidth, double totalHeigth)
{
    const bool heightChanged = !m_hasGeometry || totalHeigth != m_totalHeight;
    if (m_hasGeometry && columnWidth == m_columnWidth && !heightChanged)
        return;
    m_hasGeometry = true;
    m_columnWidth = columnWidth;
    m_totalHeight = totalHeigth;
    if (heightChanged)
        updateHourHeight();
    relayout();
    Q_EMIT geometryValuesChanged();
}

QList<QList<int>> DaysGrid::hoursOff() const
{
    return CalendarHours::hoursOff(m_settings);
}

double DaysGrid::fontSize() const
{
    return Fonts::baseSizeFrom(m_settings);
}

void DaysGrid::updateHourHeight()
{
    const double height = GridMetrics::hourHeight(m_totalHeight, m_hStackHeight, m_window.rowCount());
    if (height == m_hourHeight)
        return;
    m_hourHeight = height;
    Q_EMIT hourHeightChanged(height);
    relayout();
}

QSet<QString> DaysGrid::selectedPseudos() const
{
    QSet<QString> pseudos;
    for (const records::User &person : m_api.selectPeople())
        pseudos.insert(person.pseudo);
    return pseudos;
}

std::optional<QPointF> DaysGrid::nowPosition() const
{
    return PresentTime::markerPoint(Clock::now(), m_state.weekDate(), m_window.calStart, m_columnWidth, m_hourHeight);
}

QDateTime DaysGrid::weekIdentity() const
{
    return m_timeGrid ? m_timeGrid->weekIdentity() : QDateTime();
}

GridMetrics DaysGrid::metrics() const
{
    return GridMetrics(m_window, m_columnWidth, m_hourHeight, TimeGrid::labelHeight());
}

QSizeF DaysGrid::contentSize() const
{
    const QSizeF rows = metrics().size();
    return QSizeF(rows.width(), m_hStackHeight + rows.height());
}

QSize DaysGrid::sizeHint() const
{
    const QSizeF size = contentSize();
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void DaysGrid::showEvent(QShowEvent *)
{
    // The band appears with the grid.
    updateHourHeight();
    refreshNowMarker();
}

void DaysGrid::resizeEvent(QResizeEvent *)
{
    relayout();
}

void DaysGrid::onCalHoursChanged()
{
    const SlotWindow window = CalendarHours::calHours(m_settings);
    if (window == m_window)
        return;
    m_window = window;
    // Fewer or more rows share the same height: the hour height follows at once.
    updateHourHeight();
    relayout();
    updateBlockMeasures(true);
}

void DaysGrid::onWeekDateChanged()
{
    const QDateTime identity = startOfWeek(m_state.weekDate());
    if (m_timeGrid && m_timeGrid->weekIdentity() == identity) {
        refreshNowMarker();
        // Another day of the same week may show other blocks (none on a weekend).
        syncSprintBlocks();
        return;
    }
    // Another week: the rows are made anew. The blocks that hold nothing of their own move
    // to the new rows, hidden, for the new week's sprints; the others go with the old rows.
    TimeGrid *old = m_timeGrid;
    // Hidden first: its blocks then leave it without a repaint of each one's place.
    if (old)
        old->hide();
    m_timeGrid = new TimeGrid(identity, this);
    m_timeGrid->setHoursOff(hoursOff());
    m_timeGrid->show();
    const QList<EventView *> leaving = BlockSync::alive(m_blocks) + BlockSync::alive(m_spareBlocks);
    m_blocks.clear();
    m_spareBlocks.clear();
    for (EventView *block : leaving)
        spareOrRetire(block);
    delete old;
    m_reservationBlocks.clear();
    relayout();
    rebuildSprintBlocks();
    rebuildReservationBlocks();
    attachRows();
    Q_EMIT timeGridReplaced(m_timeGrid);
}

void DaysGrid::relayout()
{
    const GridMetrics grid = metrics();
    const QSizeF rows = grid.size();
    const int width = int(std::ceil(rows.width()));
    m_band->setGeometry(0, 0, width, int(std::round(m_hStackHeight)));
    if (m_timeGrid) {
        m_timeGrid->setMetrics(grid);
        m_timeGrid->setGeometry(0, int(std::round(m_hStackHeight)), width, int(std::ceil(rows.height())));
    }
    updateBlockMeasures(false);
    refreshGhost();
    refreshNowMarker();
    const QSizeF size = contentSize();
    if (size != m_lastContentSize) {
        m_lastContentSize = size;
        updateGeometry();
        Q_EMIT contentSizeChanged();
    }
}

void DaysGrid::refreshNowMarker()
{
    const auto point = PresentTime::shownMarkerPoint(Clock::now(), m_state.weekDate(), m_window.calStart, m_columnWidth,
                                                     m_hourHeight, QLocale().firstDayOfWeek());
    if (!point || !m_timeGrid) {
        m_marker->hide();
        return;
    }
    const QRectF frame = NowMarker::frameAround(*point + QPointF(0, m_timeGrid->y()), m_columnWidth);
    m_marker->setGeometry(QRect(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height())));
    m_marker->show();
    m_marker->raise();
}
