// The booking's write. Interim: the store's own booking write, until the change pipeline
// takes the editor's writes.

#include "bookingfooter.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "editorstate.h"
#include "error.h"

#include <QPointer>

// Books the chosen equipment for the sprint through the store's own booking write and reports the
// outcome. The person sent is the one with the smallest pseudo among the chosen people; when two
// pseudos are equal, the one met first keeps its place, because the test is strict. Any Error is
// swallowed and leaves no reply, so the booking ends as failed without a message. A reply that is
// not a success prints its message, or "Réponse invalide" when it has none. After a success, the
// new id goes into the sprint and the week is read again before `result` runs. The footer and the
// state are checked after each await, so a sheet closed in between gets nothing.
QCoro::Task<void> BookingFooter::runBooking()
{
    QPointer<BookingFooter> self(this);
    const records::Sprint sprint = m_state.sprint();
    // Bookings keep one person; with several, the first by pseudo.
    std::optional<records::User> chosen;
    for (const records::User &person : m_state.selectPeople()) {
        if (!chosen || person.pseudo < chosen->pseudo)
            chosen = person;
    }
    const std::optional<QString> assignTo = chosen ? std::optional<QString>(chosen->id) : std::nullopt;
    std::optional<records::ReservationCreation> reply;
    try {
        reply = co_await m_api.createReservation(equipmentRoomId(m_state.equipment()), sprint.title, sprint.start_date,
                                                 sprint.end_date, sprint.start_hour, sprint.end_hour, assignTo);
    } catch (const Error &) {
    }
    if (!self || m_state.isClosed())
        co_return;
    m_booking = false;
    refresh();
    if (!reply) {
        Q_EMIT bookingFinished(false);
        co_return;
    }
    if (!reply->success) {
        Diagnostics::print(QStringLiteral("❌ Erreur création Resa : ") +
                           reply->message.value_or(QStringLiteral("Réponse invalide")));
        Q_EMIT bookingFinished(false);
        co_return;
    }
    if (reply->id)
        m_state.editSprint([&](records::Sprint &s) { s.id = QString::number(*reply->id); });
    Diagnostics::print(QStringLiteral("OK création Resa"));
    co_await m_api.updateWeek();
    if (!self || m_state.isClosed())
        co_return;
    m_result();
    Q_EMIT bookingFinished(true);
}
