/*
 * A month heading with previous and next arrows over a calendar grid that follows the
 * MainViewState's week date both ways: a change of state moves the selection, and a clicked day
 * sets the week date while keeping its time of day. The calendar is made lazily, on first show or
 * first use through calendar(), and replaces a fixed-size placeholder that holds its place in the
 * layout; until then the title comes from the state alone. The arrows only change the page shown,
 * and the title follows the page.
 */
#include "weekdatepicker.h"

#include "datetext.h"
#include "fonts.h"
#include "mainviewstate.h"
#include "symbolbutton.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
// One French locale for both the grid's day letters and the month title.
const QLocale french(QLocale::French, QLocale::France);
}

WeekDatePicker::WeekDatePicker(MainViewState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_title(new QLabel(this))
    , m_previous(new SymbolButton(QStringLiteral("chevron.left"), this))
    , m_next(new SymbolButton(QStringLiteral("chevron.right"), this))
{
    m_gridSlot = new QWidget(this);
    // The placeholder has the grid's exact size, so the picker's size does not change when the
    // calendar replaces it.
    m_gridSlot->setFixedSize(gridSize);

    for (SymbolButton *button : {m_previous, m_next}) {
        button->setFixedSize(20, 20);
        button->setIconSize(QSize(12, 12));
        // Tab reaches the month arrows; the month grid itself takes no focus.
        button->setFocusPolicy(Qt::TabFocus);
    }
    // Icon-only: named by their action, also as their tooltip.
    m_previous->setAccessibleName(QStringLiteral("Mois précédent"));
    m_previous->setToolTip(m_previous->accessibleName());
    m_next->setAccessibleName(QStringLiteral("Mois suivant"));
    m_next->setToolTip(m_next->accessibleName());
    m_title->setFont(Fonts().caption());
    m_title->setAlignment(Qt::AlignCenter);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_previous);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addWidget(m_gridSlot);
    // The whole picker is as wide as the grid.
    setFixedWidth(gridSize.width());

    // Fills the title now; the state's later changes call follow again.
    follow();
    connect(&m_state, &MainViewState::weekDateChanged, this, &WeekDatePicker::follow);
    connect(m_previous, &SymbolButton::clicked, this, &WeekDatePicker::showPreviousMonth);
    connect(m_next, &SymbolButton::clicked, this, &WeekDatePicker::showNextMonth);
}

void WeekDatePicker::makeCalendar()
{
    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(french);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setGridVisible(false);
    m_calendar->setFont(Fonts().caption());
    // Weekends keep the ordinary text colour.
    QTextCharFormat weekend;
    weekend.setForeground(palette().color(QPalette::Text));
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    // Fixed at the placeholder's size.
    m_calendar->setFixedSize(gridSize);
    // The month grid is narrower than the header's default smallest section: without this
    // the seventh column (Sunday) would be cut off.
    if (auto *view = m_calendar->findChild<QTableView *>()) {
        view->horizontalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setMinimumSectionSize(1);
    }
    m_calendar->setFocusPolicy(Qt::NoFocus);
    // The calendar's own policy does not reach its children, the inner table included, so each one
    // is set too.
    for (QWidget *child : m_calendar->findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);
    // The slot's layout item comes back to us: it is ours to delete, with the slot.
    delete layout()->replaceWidget(m_gridSlot, m_calendar);
    delete m_gridSlot;
    m_gridSlot = nullptr;
    // A child made while the picker is already visible stays hidden until shown, so it is shown
    // here.
    if (isVisible())
        m_calendar->show();

    // Selects the state's day, which also moves the grid to its month.
    follow();
    connect(m_calendar, &QCalendarWidget::clicked, this, &WeekDatePicker::pick);
    // Each page change, from the arrows or from a new selection, rewrites the title.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, qOverload<int, int>(&WeekDatePicker::showTitle));
}

QCalendarWidget *WeekDatePicker::calendar() const
{
    // const_cast lets const getters such as monthTitle and selectedDate make the calendar on first
    // use.
    if (!m_calendar)
        const_cast<WeekDatePicker *>(this)->makeCalendar();
    return m_calendar;
}

void WeekDatePicker::showEvent(QShowEvent *event)
{
    // Made before the base show, so the grid is in place when the picker first appears.
    calendar();
    QWidget::showEvent(event);
}

QString WeekDatePicker::monthTitle() const
{
    // Making the calendar first brings the title into line with the grid's page.
    calendar();
    return m_title->text();
}

QDate WeekDatePicker::selectedDate() const
{
    return calendar()->selectedDate();
}

void WeekDatePicker::showTitle()
{
    showTitle(m_calendar->yearShown(), m_calendar->monthShown());
}

void WeekDatePicker::showTitle(int year, int month)
{
    const QString text = french.toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"));
    // The month name comes out in lower case; only its first letter is raised.
    m_title->setText(text.left(1).toUpper() + text.mid(1));
}

void WeekDatePicker::follow()
{
    // Read in local time, so the day is the one a clock here shows.
    const QDate day = m_state.weekDate().toLocalTime().date();
    if (!m_calendar) {
        // The month the grid will show once made (the title keeps its size meanwhile).
        if (day.isValid())
            showTitle(day.year(), day.month());
        return;
    }
    // Set only when it differs; after pick, the state's change comes back here with the day
    // already selected.
    if (m_calendar->selectedDate() != day)
        m_calendar->setSelectedDate(day); // also shows the day's month
    // The title follows the page shown, which the arrows may have moved away from the selected
    // day.
    showTitle();
}

void WeekDatePicker::pick(QDate day)
{
    if (!day.isValid())
        return;
    const QDateTime current = m_state.weekDate().toLocalTime();
    // The same day changes nothing, so no weekDateChanged is caused.
    if (current.date() == day)
        return;
    // The new day keeps the current time of day, as a local instant.
    m_state.setWeekDate(datetext::localInstant(day, current.time()));
}

void WeekDatePicker::showPreviousMonth()
{
    // Goes through calendar(), so the arrows work even before the grid has been made.
    calendar()->showPreviousMonth();
}

void WeekDatePicker::showNextMonth()
{
    calendar()->showNextMonth();
}
