/*
 * Builds the calendar bridge's access question: the French title and message for each kind, the
 * two button texts, and a coroutine that shows them in an AlertDialog and turns the choice into a
 * yes or no. request() wraps ask() in the callable that the bridge takes.
 */
#include "calendaraccessquestion.h"

#include "alertdialog.h"
#include "error.h"

namespace CalendarAccessQuestion {

QString title(CalendarManager::AccessKind kind)
{
    return kind == CalendarManager::AccessKind::Events ? QStringLiteral("Accès au calendrier")
                                                       : QStringLiteral("Accès aux rappels");
}

QString message(CalendarManager::AccessKind kind)
{
    return kind == CalendarManager::AccessKind::Events
               ? QStringLiteral("Velmarine souhaite ajouter des événements à votre calendrier.")
               : QStringLiteral("Velmarine souhaite créer des rappels.");
}

QString refuseText()
{
    return QStringLiteral("Refuser");
}

QString allowText()
{
    return QStringLiteral("Autoriser");
}

QCoro::Task<bool> ask(QPointer<QWidget> parent, CalendarManager::AccessKind kind)
{
    // The button order sets the answer: index 0 refuses with the cancel role, and index 1 allows.
    const QList<AlertButton> buttons{{refuseText(), AlertButton::Role::cancel}, {allowText()}};
    const std::optional<int> choice = co_await AlertDialog::ask(parent.data(), title(kind), message(kind), buttons);
    // No choice at all is kept apart from the refuse button: it ends the task with an Error
    // instead of false.
    if (!choice)
        throw Error(QStringLiteral("CalendarAccessQuestion"), 1,
                    QStringLiteral("Question d'accès restée sans réponse"));
    co_return *choice == 1;
}

CalendarManager::AccessRequest request(QWidget *parent)
{
    // A QPointer reads as null if the parent is deleted before the bridge asks, so the question
    // never uses a dangling widget.
    const QPointer<QWidget> over(parent);
    // Not a coroutine itself: the captured pointer is handed to the coroutine by value.
    return [over](CalendarManager::AccessKind kind) { return ask(over, kind); };
}

} // namespace CalendarAccessQuestion
