#include "bookingfooter.h"

#include "dadudedapi.h"
#include "editorstate.h"
#include "helpers.h"
#include "namedcolors.h"
#include "prominentbutton.h"
#include "tasks.h"

#include <QHBoxLayout>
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
