// "UTILISATEUR": the firm picker and the people of that firm, one of whom is the current user
// ("userName" and "userId").

#include "prefview.h"

#include "dadudedapi.h"
#include "entitylabel.h"
#include "json.h"
#include "peoplefilter.h"
#include "roundedrow.h"
#include "segmentedpicker.h"
#include "settings.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
using EntityType = records::EntityType;

// The firms that have a segment, in the order of the picker.
QList<EntityType> pickerEntities()
{
    QList<EntityType> out;
    for (EntityType type : json::enumValues<EntityType>()) {
        if (entityPickerLabel(type))
            out.append(type);
    }
    return out;
}
} // namespace

QWidget *PrefView::makeUserSection()
{
    auto *section = new QWidget(this);
    m_userLayout = new QVBoxLayout(section);
    m_userLayout->setContentsMargins(0, 0, 0, 0);
    return section;
}

QList<PrefView::User> PrefView::listedPeople(const QList<User> &users, const QString &userEntitySetting)
{
    const QString own = PeopleFilter::ownEntityRaw(userEntitySetting);
    QList<User> out;
    for (const User &person : users) {
        if (PeopleFilter::isOwnEntity(person, own))
            out.append(person);
    }
    return out;
}

void PrefView::setExpandedPeople(bool expanded)
{
    if (expanded == m_isExpandedPeople)
        return;
    m_isExpandedPeople = expanded;
    m_userToggle->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    if (!expanded) {
        // The picker and the rows exist only while the section is open.
        m_userRows.clear();
        m_listedPeople.clear();
        m_entityPicker = nullptr;
        m_userRowsLayout = nullptr;
        delete m_userContent;
        m_userContent = nullptr;
        return;
    }
    m_userContent = new QWidget(m_userLayout->parentWidget());
    auto *content = new QVBoxLayout(m_userContent);
    content->setContentsMargins(0, 0, 0, 4);
    content->setSpacing(6);
    QStringList labels;
    for (EntityType type : pickerEntities())
        labels.append(*entityPickerLabel(type));
    m_entityPicker = new SegmentedPicker(labels, m_userContent);
    connect(m_entityPicker, &SegmentedPicker::activated, this, [this](int index) {
        m_settings.set(SettingKeys::userEntity, json::enumText(pickerEntities().value(index)));
    });
    content->addWidget(m_entityPicker);
    m_userRowsLayout = new QVBoxLayout;
    m_userRowsLayout->setSpacing(3);
    content->addLayout(m_userRowsLayout);
    m_userLayout->addWidget(m_userContent);
    showEntity();
    rebuildUserRows();
}

void PrefView::showEntity()
{
    if (!m_entityPicker)
        return;
    // "interne" has no segment: none is selected then.
    const QString own = PeopleFilter::ownEntityRaw(m_settings.get(SettingKeys::userEntity));
    const QList<EntityType> entities = pickerEntities();
    int index = -1;
    for (int i = 0; i < entities.size(); ++i) {
        if (json::enumText(entities.at(i)) == own)
            index = i;
    }
    m_entityPicker->setCurrentIndex(index);
}

void PrefView::rebuildUserRows()
{
    if (!m_userRowsLayout)
        return;
    for (RoundedRow *row : std::as_const(m_userRows)) {
        // Later: the row may be announcing the click that led here.
        row->hide();
        row->deleteLater();
    }
    m_userRows.clear();
    m_listedPeople = listedPeople(m_api.users(), m_settings.get(SettingKeys::userEntity));
    const RoundedRow::Look look{8, 8, 0.7, 0.1, true};
    for (const User &person : std::as_const(m_listedPeople)) {
        auto *row = new RoundedRow(person.pseudo, look, m_userContent);
        connect(row, &RoundedRow::clicked, this, [this, person] { selectUser(person); });
        m_userRowsLayout->addWidget(row);
        row->show(); // at once, not on the next turn of the event loop
        m_userRows.append(row);
        row->setChecked(m_selectPeople && *m_selectPeople == person);
    }
    // The list is shown anew: the current user is found again by id, so the highlight
    // survives a change of the person's record (a new colour, say).
    restoreCurrentUser();
}

void PrefView::refreshUserHighlight()
{
    for (qsizetype i = 0; i < m_userRows.size(); ++i)
        m_userRows.at(i)->setChecked(m_selectPeople && *m_selectPeople == m_listedPeople.at(i));
}

void PrefView::selectUser(const User &person)
{
    setCurrentUser(person);
}

void PrefView::setCurrentUser(const User &person)
{
    if (m_selectPeople && *m_selectPeople == person)
        return;
    m_selectPeople = person;
    // Both settings at once: they name one person.
    m_settings.set(SettingKeys::userName, person.pseudo);
    m_settings.set(SettingKeys::userId, person.id);
    refreshUserHighlight();
}

void PrefView::restoreCurrentUser()
{
    if (!m_isExpandedPeople)
        return;
    const QString id = m_settings.get(SettingKeys::userId);
    if (id.isEmpty())
        return;
    for (const User &person : m_api.users()) {
        if (person.id == id) {
            setCurrentUser(person);
            return;
        }
    }
}
