/*
 * Keeps a segmented picker in step with the API's equipment list. rebuildSegments refills the
 * labels and the parallel m_ids list whenever the API emits equipmentsChanged. showChoice selects
 * the segment whose id equals the state's equipment. A tap writes the id at the tapped index into
 * the state, and equipmentChanged brings the picker back through showChoice.
 */
#include "sectionequipmentview.h"

#include "dadudedapi.h"
#include "editorstate.h"
#include "segmentedpicker.h"
#include "symbolbutton.h"
#include "tasks.h"

#include <QHBoxLayout>
#include <QPointer>

SectionEquipmentView::SectionEquipmentView(EditorState &state, DadudedAPI &api, QWidget *parent)
    : EditorSection(QString(), parent)
    , m_state(state)
    , m_api(api)
    , m_picker(new SegmentedPicker({}, this))
    , m_reload(new SymbolButton(QStringLiteral("arrow.counterclockwise.square.fill"), this))
{
    m_picker->setAccessibleName(QStringLiteral("Équipement"));
    m_reload->setAccessibleName(QStringLiteral("Recharger les équipements"));
    m_reload->setToolTip(QStringLiteral("Recharger les équipements"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(m_picker);
    row->addWidget(m_reload);
    row->addStretch(1);
    contentLayout()->addLayout(row);

    connect(m_picker, &SegmentedPicker::activated, this,
            [this](int index) { m_state.setEquipment(m_ids.value(index)); });
    connect(&state, &EditorState::equipmentChanged, this, &SectionEquipmentView::showChoice);
    connect(&api, &DadudedAPI::equipmentsChanged, this, &SectionEquipmentView::rebuildSegments);
    connect(m_reload, &SymbolButton::clicked, this, &SectionEquipmentView::reload);

    // The segments are built before the state is set, so showChoice can find the chosen id among
    // them.
    rebuildSegments();
    // Shown: the first equipment, whatever was chosen before.
    const auto &equipments = api.equipments();
    state.setEquipment(equipments.isEmpty() ? QString() : equipments.first().id);
    showChoice();
}

void SectionEquipmentView::showChoice()
{
    // indexOf gives -1 when the state's id has no segment, for example the empty id of an empty
    // list.
    m_picker->setCurrentIndex(int(m_ids.indexOf(m_state.equipment())));
}

void SectionEquipmentView::rebuildSegments()
{
    QStringList labels;
    // Cleared and refilled together with the labels, so that m_ids.at(i) is the id of segment i.
    m_ids.clear();
    for (const records::Equipment &equipment : m_api.equipments()) {
        labels.append(equipment.label);
        m_ids.append(equipment.id);
    }
    m_picker->setLabels(labels);
    // The chosen id may sit at a different index in the new list, so the picker selects it again.
    showChoice();
}

void SectionEquipmentView::reload()
{
    // A failed reload leaves the list and the choice as they were; nothing is shown.
    detach(m_api.fetchEquipments(), QStringLiteral("Rechargement des équipements"));
}
