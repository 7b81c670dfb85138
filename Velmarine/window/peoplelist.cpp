/*
 * Builds the sidebar's sectioned list of people from the store. PeopleFilter supplies the groups;
 * each group gets a caption header followed by one capsule row per person. A change to the users,
 * the signed-in user or the own-firm setting rebuilds everything, while a change of the choice
 * only restyles the existing rows. Row taps and the context menu's colour action are passed on as
 * signals carrying the person's record.
 */
#include "peoplelist.h"

#include "dadudedapi.h"
#include "fonts.h"
#include "peoplefilter.h"
#include "personcapsule.h"
#include "settings.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PeopleList::PeopleList(DadudedAPI &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_layout(new QVBoxLayout(this))
{
    setMinimumHeight(minimumListHeight);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    // The stretch always stays last: rebuild inserts by index before it, so the sections pack at
    // the top.
    m_layout->addStretch(1);
    connect(&api, &DadudedAPI::usersChanged, this, &PeopleList::rebuild);
    connect(&api, &DadudedAPI::userChanged, this, &PeopleList::rebuild);
    connect(&api, &DadudedAPI::selectPeopleChanged, this, &PeopleList::refreshLooks);
    api.settings().onChange(SettingKeys::userEntity, this, [this] { rebuild(); });
    rebuild();
}

QStringList PeopleList::sectionTitles() const
{
    QStringList out;
    for (const QLabel *header : m_headers)
        out.append(header->text());
    return out;
}

void PeopleList::rebuild()
{
    // Later: a rebuild may come while a row is still announcing its click.
    for (QWidget *item : std::as_const(m_items)) {
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    m_headers.clear();
    // m_headers and m_rows point at widgets that the loop above has already scheduled for
    // deletion, the headers directly and the rows through their holders.
    m_rows.clear();

    const QString own = PeopleFilter::ownEntityRaw(m_api.settings().get(SettingKeys::userEntity));
    // at counts the inserted widgets, so each one lands just above the stretch; one group of two
    // people, for example, fills positions 0, 1 and 2.
    int at = 0;
    for (const PeopleFilter::PeopleGroup &group : PeopleFilter::groupPeopleByEntity(m_api.users(), own)) {
        auto *header = new QLabel(PeopleFilter::sectionTitle(group.key), this);
        header->setTextFormat(Qt::PlainText);
        header->setFont(Fonts().caption());
        header->setForegroundRole(QPalette::PlaceholderText);
        header->setContentsMargins(0, 6, 0, 0);
        m_layout->insertWidget(at++, header);
        m_items.append(header);
        m_headers.append(header);
        for (const records::User &person : group.people) {
            auto *holder = new QWidget(this);
            auto *line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            auto *row =
                new PersonCapsule(person, CapsuleLook::row(person, m_api.selectPeople().contains(person)), holder);
            // The capsule hugs its text instead of stretching across the row.
            line->addWidget(row);
            line->addStretch(1);
            // The action is parented to the row and so goes away with the row on the next rebuild.
            auto *colour = new QAction(QStringLiteral("Changer la couleur"), row);
            // person is copied into the lambda, so the signal carries the record as it was at this
            // rebuild.
            connect(colour, &QAction::triggered, this, [this, person] { Q_EMIT colorMenuChosen(person); });
            row->addAction(colour);
            row->setContextMenuPolicy(Qt::ActionsContextMenu);
            connect(row, &PersonCapsule::tapped, this, &PeopleList::personTapped);
            m_layout->insertWidget(at++, holder);
            m_items.append(holder);
            m_rows.append(row);
        }
    }
}

void PeopleList::refreshLooks()
{
    for (PersonCapsule *row : std::as_const(m_rows))
        row->setLook(CapsuleLook::row(row->person(), m_api.selectPeople().contains(row->person())));
}
