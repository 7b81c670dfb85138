#include "bookingfooter.h"

#include "dadudedapi.h"
#include "diagnostics.h"
#include "editorstate.h"
#include "error.h"
#include "errors.h"
#include "namedcolors.h"
#include "numbertext.h"
#include "prominentbutton.h"
#include "schedulechanges.h"
#include "tasks.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

BookingFooter::BookingFooter(EditorState &state, DadudedAPI &api, std::function<void()> result, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_api(api)
    , m_result(std::move(result))
    , m_add(makeProminentButton(QStringLiteral("Ajouter"), this, ProminentText::centred, NamedColors::purple()))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 10, 20, 10);
    row->addStretch(1);
    m_add->setAccessibleName(QStringLiteral("Ajouter"));
    row->addWidget(m_add);

    connect(m_add, &QPushButton::clicked, this, &BookingFooter::book);
    connect(&state, &EditorState::changeProjectIsValidChanged, this, &BookingFooter::refresh);
    connect(&state, &EditorState::equipmentChanged, this, &BookingFooter::refresh);
    connect(&api, &DadudedAPI::equipmentsChanged, this, &BookingFooter::refresh);
    refresh();
}

qint64 BookingFooter::equipmentRoomId(const QString &equipment)
{
    const QString digits = equipment.startsWith(u'+') ? equipment.mid(1) : equipment;
    if (digits.startsWith(u'-') && equipment.startsWith(u'+'))
        return 1;
    return decimalInteger(digits).value_or(1);
}

bool BookingFooter::canBook() const
{
    if (!m_state.changeProjectIsValid() || m_booking)
        return false;
    // Without a chosen equipment the booking would fall back on equipment 1.
    const QString &chosen = m_state.equipment();
    const auto &equipments = m_api.equipments();
    return !chosen.isEmpty() && std::any_of(equipments.cbegin(), equipments.cend(),
                                            [&](const records::Equipment &e) { return e.id == chosen; });
}

void BookingFooter::refresh()
{
    m_add->setEnabled(canBook());
}

void BookingFooter::book()
{
    if (!canBook())
        return;
    m_booking = true;
    refresh();
    detach(runBooking(), QStringLiteral("Réservation"));
}

QCoro::Task<void> BookingFooter::runBooking()
{
    QPointer<BookingFooter> self(this);
    const records::Sprint sprint = m_state.sprint();
    // A booking keeps one person; should there be several, the first by pseudo.
    const QList<records::User> people = m_state.selectPeopleByPseudo();
    const std::optional<QString> assignTo = people.isEmpty() ? std::nullopt : std::optional<QString>(people.first().id);
    m_state.clearWriteError();

    std::optional<records::ReservationCreation> reply;
    std::optional<QString> failure;
    bool refused = false;
    try {
        reply = co_await m_api.changes().createReservation(equipmentRoomId(m_state.equipment()), sprint.title,
                                                           sprint.start_date, sprint.end_date, sprint.start_hour,
                                                           sprint.end_hour, assignTo);
    } catch (const RefusedChangeError &e) {
        failure = e.description();
        refused = true;
    } catch (const Error &e) {
        failure = e.description();
    }
    if (!self || m_state.isClosed())
        co_return;
    m_booking = false;
    refresh();
    if (refused)
        Diagnostics::print(QStringLiteral("❌ Erreur création Resa : ") + *failure);
    if (failure) {
        m_state.showWriteError(*failure);
        Q_EMIT bookingFinished(false);
        co_return;
    }
    // Accepted: the booking's id is the sprint's from now on; the week's bookings have been
    // read again, the new one among them. Should that read have failed, the sheet closes all
    // the same (the booking exists: another "Ajouter" would book it twice) and the week pane
    // says that it is made.
    if (reply->id)
        m_state.editSprint([&](records::Sprint &s) { s.id = QString::number(*reply->id); });
    Diagnostics::print(QStringLiteral("OK création Resa"));
    m_result();
    Q_EMIT bookingFinished(true);
}
