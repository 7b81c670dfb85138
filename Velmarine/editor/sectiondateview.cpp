/*
 * Edits the sprint's start and end through EditorState. Each picker builds a new local date-time
 * from the part it edits plus the other part of the sprint's current value. When the sprint
 * changes, refresh puts every widget back in line with it, with signals blocked so that showing
 * the sprint does not write it again. The all-day switch acts only when turned off, and refresh
 * shows it only while the sprint is all-day, in place of the hour pickers.
 */
#include "sectiondateview.h"

#include "editorstate.h"
#include "switchtoggle.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QTimeEdit>

namespace {
QTimeEdit *hourPicker(const QString &label, QWidget *parent)
{
    auto *picker = new QTimeEdit(parent);
    // Hours and minutes on a 24-hour clock; seconds are not shown.
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    picker->setAccessibleName(label);
    return picker;
}
} // namespace

SectionDateView::SectionDateView(EditorState &state, QWidget *parent)
    : EditorSection(QStringLiteral("Date et Heure"), parent)
    , m_state(state)
    , m_day(new QDateEdit(this))
    , m_allDay(new SwitchToggle(QStringLiteral("Horaire non défini"), this))
    , m_hours(new QWidget(this))
    , m_start(hourPicker(QStringLiteral("Heure début"), m_hours))
    , m_end(hourPicker(QStringLiteral("Heure fin"), m_hours))
{
    m_day->setCalendarPopup(true);
    m_day->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_day->setAccessibleName(QStringLiteral("Date"));
    m_allDay->setAccessibleName(QStringLiteral("Horaire non défini"));

    auto *dayForm = new QFormLayout;
    dayForm->setContentsMargins(0, 0, 0, 0);
    dayForm->addRow(QStringLiteral("Date"), m_day);
    contentLayout()->addLayout(dayForm);
    contentLayout()->addWidget(m_allDay);
    auto *hoursForm = new QFormLayout(m_hours);
    hoursForm->setContentsMargins(0, 0, 0, 0);
    hoursForm->addRow(QStringLiteral("Heure début"), m_start);
    hoursForm->addRow(QStringLiteral("Heure fin"), m_end);
    contentLayout()->addWidget(m_hours);

    connect(m_day, &QDateEdit::dateChanged, this, [this](QDate day) {
        // The picked day with the time of day the start already had.
        writeStart(QDateTime(day, m_state.sprint().startDateTime().time(), Qt::LocalTime));
    });
    connect(m_start, &QTimeEdit::timeChanged, this, [this](QTime time) {
        writeStart(QDateTime(m_state.sprint().startDateTime().date(), time, Qt::LocalTime));
    });
    connect(m_end, &QTimeEdit::timeChanged, this,
            [this](QTime time) { writeEnd(QDateTime(m_state.sprint().endDateTime().date(), time, Qt::LocalTime)); });
    connect(m_allDay, &SwitchToggle::toggled, this, [this](bool on) {
        // Turning the switch on does nothing here.
        if (!on)
            leaveAllDay();
    });
    connect(&state, &EditorState::sprintChanged, this, &SectionDateView::refresh);
    refresh();
}

void SectionDateView::refresh()
{
    const records::Sprint &sprint = m_state.sprint();
    const QDateTime start = sprint.startDateTime();
    const QDateTime end = sprint.endDateTime();
    // The blockers last until refresh returns; without them setDate and setTime would emit and
    // write the same values back through editSprint.
    const QSignalBlocker dayBlocker(m_day);
    const QSignalBlocker startBlocker(m_start);
    const QSignalBlocker endBlocker(m_end);
    const QSignalBlocker switchBlocker(m_allDay);
    m_day->setDate(start.date());
    m_start->setTime(start.time());
    m_end->setTime(end.time());
    const bool allDay = sprint.isAllDay();
    m_allDay->setChecked(allDay);
    m_allDay->setVisible(allDay);
    m_hours->setVisible(!allDay);
}

void SectionDateView::writeStart(const QDateTime &start)
{
    m_state.editSprint([&](records::Sprint &s) {
        const QDateTime before = s.startDateTime();
        s.setStartDateTime(start);
        // Compared with the start before the setter, so writing a value that leaves the start
        // instant unchanged does not touch end_date.
        if (s.startDateTime() != before)
            s.end_date = s.start_date;
    });
}

void SectionDateView::writeEnd(const QDateTime &end)
{
    m_state.editSprint([&](records::Sprint &s) { s.setEndDateTime(end); });
}

void SectionDateView::leaveAllDay()
{
    m_state.editSprint([](records::Sprint &s) {
        const QDateTime before = s.startDateTime();
        // The same rule applies on leaving all-day: end_date follows start_date only if
        // setAllDay(false) moved the start instant.
        s.setAllDay(false);
        if (s.startDateTime() != before)
            s.end_date = s.start_date;
    });
}
