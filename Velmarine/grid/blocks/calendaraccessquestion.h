#pragma once
// The one-time question that stands for the system's access prompt of the calendar bridge:
// may Velmarine add events to the user's calendar, or create reminders. The bridge asks it
// at most once per kind and remembers the answer in the settings.

#include "calendarmanager.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace CalendarAccessQuestion {

QString title(CalendarManager::AccessKind kind); // "Accès au calendrier", "Accès aux rappels"
QString message(CalendarManager::AccessKind kind);
QString refuseText(); // "Refuser"
QString allowText();  // "Autoriser"

// Asks over `parent` (a top-level question once it is gone); true when allowed. A question
// that goes away unanswered throws, so that no refusal is remembered for the user.
QCoro::Task<bool> ask(QPointer<QWidget> parent, CalendarManager::AccessKind kind);
// The bridge's access request, asking over `parent`.
CalendarManager::AccessRequest request(QWidget *parent);

} // namespace CalendarAccessQuestion
