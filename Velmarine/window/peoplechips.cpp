/*
 * Keeps a row of person chips in step with the store. A change to the user list, the signed-in
 * user or the own-firm setting rebuilds all chips from scratch. A change of the chosen people or
 * of the palette only restyles the chips already there. A tap toggles that person in the store's
 * choice; the result of that change is detached rather than awaited.
 */
#include "peoplechips.h"

#include "dadudedapi.h"
#include "peoplefilter.h"
#include "personcapsule.h"
#include "schedulechanges.h"
#include "settings.h"

#include <QEvent>
#include <QHBoxLayout>

PeopleChips::PeopleChips(DadudedAPI &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    connect(&api, &DadudedAPI::usersChanged, this, &PeopleChips::rebuild);
    connect(&api, &DadudedAPI::userChanged, this, &PeopleChips::rebuild);
    connect(&api, &DadudedAPI::selectPeopleChanged, this, &PeopleChips::refreshLooks);
    api.settings().onChange(SettingKeys::userEntity, this, [this] { rebuild(); });
    rebuild();
}

bool PeopleChips::isDarkScheme() const
{
    // Lightness below 128 (of 255) counts as dark; a window colour of lightness 40, for example,
    // gives dark chip looks.
    return palette().color(QPalette::Window).lightness() < 128;
}

void PeopleChips::rebuild()
{
    // Later: a rebuild may come while a chip is still announcing its click.
    for (PersonCapsule *chip : std::as_const(m_chips)) {
        // Hiding removes the chip from view and from the layout's sizing at once, before its
        // deferred deletion runs.
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    const QString own = PeopleFilter::ownEntityRaw(m_api.settings().get(SettingKeys::userEntity));
    const bool dark = isDarkScheme();
    for (const records::User &person : m_api.users()) {
        if (!PeopleFilter::isOwnEntity(person, own))
            continue;
        auto *chip =
            new PersonCapsule(person, CapsuleLook::chip(person, m_api.selectPeople().contains(person), dark), this);
        connect(chip, &PersonCapsule::tapped, this, [this](const records::User &tapped) {
            // The new choice is computed from the store's choice at the moment of the tap, not
            // from the choice at the time the chip was built.
            detachChange(m_api.changes().setSelectPeople(PeopleFilter::toggled(m_api.selectPeople(), tapped)));
        });
        m_layout->addWidget(chip);
        m_chips.append(chip);
    }
    // The number of chips may have changed, so the parent layout must ask again for this widget's
    // size hint.
    updateGeometry();
}

void PeopleChips::refreshLooks()
{
    const bool dark = isDarkScheme();
    for (PersonCapsule *chip : std::as_const(m_chips))
        chip->setLook(CapsuleLook::chip(chip->person(), m_api.selectPeople().contains(chip->person()), dark));
}

void PeopleChips::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        refreshLooks();
    QWidget::changeEvent(event);
}
