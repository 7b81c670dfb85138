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
    , m_picker(new SegmentedPicker(this))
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

    connect(m_picker, &SegmentedPicker::picked, &state, &EditorState::setEquipment);
    connect(&state, &EditorState::equipmentChanged, m_picker, [this](const QString &id) { m_picker->setCurrent(id); });
    connect(&api, &DadudedAPI::equipmentsChanged, this, &SectionEquipmentView::rebuildSegments);
    connect(m_reload, &SymbolButton::clicked, this, &SectionEquipmentView::reload);

    rebuildSegments();
    // Shown: the first equipment, whatever was chosen before.
    const auto &equipments = api.equipments();
    state.setEquipment(equipments.isEmpty() ? QString() : equipments.first().id);
    m_picker->setCurrent(state.equipment());
}

void SectionEquipmentView::rebuildSegments()
{
    QList<SegmentedPicker::Segment> segments;
    for (const records::Equipment &equipment : m_api.equipments())
        segments.append({equipment.label, equipment.id});
    m_picker->setSegments(segments);
}

void SectionEquipmentView::reload()
{
    // A failed reload leaves the list and the choice as they were; nothing is shown.
    detach(m_api.fetchEquipments(), QStringLiteral("Rechargement des équipements"));
}
