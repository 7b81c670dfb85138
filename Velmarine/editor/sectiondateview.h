#pragma once
// The editor's "Date et Heure" section: the "Date" day picker, then for an all-day sprint
// the switch "Horaire non défini" (turning it off gives the sprint hours), otherwise the
// "Heure début" and "Heure fin" pickers. Everything is written through the sprint's
// date-time setters (the local day and hour); a change of the start brings the end day to
// the start day.

#include "editorsection.h"

#include <QDateTime>

class EditorState;
class QDateEdit;
class SwitchToggle;
class QTimeEdit;
class QWidget;

class SectionDateView : public EditorSection {
    Q_OBJECT
public:
    explicit SectionDateView(EditorState &state, QWidget *parent = nullptr);

    QDateEdit *dayPicker() const { return m_day; }
    SwitchToggle *allDaySwitch() const { return m_allDay; }
    QTimeEdit *startPicker() const { return m_start; }
    QTimeEdit *endPicker() const { return m_end; }

private:
    void refresh();
    // Writes the start; the end day follows the start day when the start instant changed.
    void writeStart(const QDateTime &start);
    void writeEnd(const QDateTime &end);
    void leaveAllDay();

    EditorState &m_state;
    QDateEdit *m_day;
    SwitchToggle *m_allDay;
    QWidget *m_hours;
    QTimeEdit *m_start;
    QTimeEdit *m_end;
};
