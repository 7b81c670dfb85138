/*
 * Shows a firm picker above a row of person chips for the chosen firm. m_firms maps each segment
 * index to a firm, keeping only the entity values that have a picker label. At construction the
 * firm comes from the userEntity setting and the team from TeamRules::preselection. Chips are
 * rebuilt when the firm or the API's users change, and only restyled when the state's selected
 * people change.
 */
#include "sectionteamview.h"

#include "dadudedapi.h"
#include "editorstate.h"
#include "entitylabel.h"
#include "personcapsule.h"
#include "segmentedpicker.h"
#include "settings.h"
#include "teamrules.h"

#include <QHBoxLayout>

using records::EntityType;

namespace {
// The firms that have a segment, in case order; the internal firm has none.
QList<EntityType> pickerFirms()
{
    QList<EntityType> firms;
    for (EntityType entity : json::enumValues<EntityType>()) {
        // Entities without a picker label get no segment; firmLabels dereferences the label only
        // for the firms kept here.
        if (entityPickerLabel(entity))
            firms.append(entity);
    }
    return firms;
}

QStringList firmLabels(const QList<EntityType> &firms)
{
    QStringList labels;
    for (EntityType entity : firms)
        labels.append(*entityPickerLabel(entity));
    return labels;
}
} // namespace

SectionTeamView::SectionTeamView(EditorState &state, DadudedAPI &api, QWidget *parent)
    : EditorSection(QStringLiteral("Équipe"), parent)
    , m_state(state)
    , m_api(api)
    , m_multiUser(!state.isBooking())
    , m_firms(pickerFirms())
    , m_picker(new SegmentedPicker(firmLabels(m_firms), this))
    , m_row(new QHBoxLayout)
{
    m_picker->setAccessibleName(QStringLiteral("Entité"));
    contentLayout()->addWidget(m_picker, 0, Qt::AlignHCenter);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(6);
    m_row->setAlignment(Qt::AlignCenter);
    contentLayout()->addLayout(m_row);

    connect(m_picker, &SegmentedPicker::activated, this, [this](int index) { setEntity(m_firms.value(index)); });
    connect(&api, &DadudedAPI::usersChanged, this, &SectionTeamView::rebuildChips);
    connect(&api, &DadudedAPI::userChanged, this, &SectionTeamView::rebuildChips);
    connect(&state, &EditorState::selectPeopleChanged, this, &SectionTeamView::refreshLooks);

    // Shown: the picker takes the user's firm, and the chips the sprint's people.
    m_entity = TeamRules::entityFromSetting(api.settings().get(SettingKeys::userEntity));
    // -1 when the setting's firm has no segment.
    m_picker->setCurrentIndex(int(m_firms.indexOf(m_entity)));
    // The team is chosen only when preselection returns a value; otherwise the state's selection
    // is left as it was.
    if (const auto chosen =
            TeamRules::preselection(api.users(), state.sprint(), api.settings().get(SettingKeys::userName)))
        state.chooseTeam(*chosen);
    rebuildChips();
}

void SectionTeamView::setEntity(EntityType entity)
{
    // The picker is always set to the given firm, but chips are rebuilt only when the firm
    // actually changes.
    m_picker->setCurrentIndex(int(m_firms.indexOf(entity)));
    if (entity == m_entity)
        return;
    m_entity = entity;
    rebuildChips();
}

void SectionTeamView::rebuildChips()
{
    // Later: a rebuild may come while a chip is still announcing its tap.
    for (PersonCapsule *chip : std::as_const(m_chips)) {
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    // Chips are made from the API's users as they are now, filtered by TeamRules::members for the
    // current firm.
    for (const records::User &person : TeamRules::members(m_api.users(), m_entity)) {
        auto *chip =
            new PersonCapsule(person, CapsuleLook::team(person, m_state.selectPeople().contains(person)), this);
        connect(chip, &PersonCapsule::tapped, this, [this](const records::User &tapped) {
            // Reads the selection at tap time rather than when the chip was made, so earlier taps
            // are taken into account.
            m_state.chooseTeam(TeamRules::tapped(m_state.selectPeople(), tapped, m_multiUser));
        });
        m_row->addWidget(chip);
        m_chips.append(chip);
    }
}

void SectionTeamView::refreshLooks()
{
    // Only the looks change; the chips and their connections stay in place.
    for (PersonCapsule *chip : std::as_const(m_chips))
        chip->setLook(CapsuleLook::team(chip->person(), m_state.selectPeople().contains(chip->person())));
}
