/*
 * Builds the sidebar column and turns its actions into changes on the DadudedAPI store, which run
 * detached. The store's selectPeopleChanged reaches storeSelectionChanged. That method compares
 * the new choice with m_handledSelection and passes the old and new sets to selectionChanged,
 * which either toggles a reload in MainViewState or runs updateWeek. The colour popover is made on
 * first use and writes back through saveColor, for the person that openColorPicker recorded.
 */
#include "filterview.h"

#include "browserlink.h"
#include "colorpopover.h"
#include "dadudedapi.h"
#include "fonts.h"
#include "hexcolor.h"
#include "mainviewstate.h"
#include "namedcolors.h"
#include "peoplefilter.h"
#include "peoplelist.h"
#include "prominentbutton.h"
#include "schedulechanges.h"
#include "sectionheader.h"
#include "settings.h"
#include "tasks.h"
#include "weekdatepicker.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

FilterView::FilterView(DadudedAPI &api, MainViewState &state, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_state(state)
    , m_datePicker(new WeekDatePicker(state, this))
    , m_people(new PeopleList(api, this))
    , m_footer(new QLabel(this))
    , m_handledSelection(api.selectPeople())
    , m_selectedColor(NamedColors::blue())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    layout->setSpacing(4);

    layout->addWidget(new SectionHeader(QStringLiteral("DATES"), QStringLiteral("calendar"), this));
    layout->addWidget(m_datePicker, 0, Qt::AlignHCenter);

    layout->addWidget(new SectionHeader(QStringLiteral("CALENDRIERS"), QStringLiteral("person.2"), this));
    layout->addWidget(m_people);
    connect(m_people, &PeopleList::personTapped, this, &FilterView::togglePerson);
    connect(m_people, &PeopleList::colorMenuChosen, this, &FilterView::openColorPicker);
    layout->addSpacing(12);

    layout->addWidget(new SectionHeader(QStringLiteral("DIVERS"), QStringLiteral("globe"), this));
    for (const ErpPage page : ErpPages::all()) {
        QPushButton *button = makeProminentButton(ErpPages::label(page), this);
        // The page is captured by value, so each button keeps its own page.
        connect(button, &QPushButton::clicked, this, [this, page] { openPage(page); });
        layout->addWidget(button);
        m_linkButtons.append(button);
    }
    layout->addSpacing(12);

    m_footer->setFont(Fonts().caption());
    m_footer->setText(footerText(api.APICallCount()));
    layout->addWidget(m_footer);
    layout->addStretch(1);
    connect(&api, &DadudedAPI::apiCallCountChanged, this,
            [this](qint64 count) { m_footer->setText(footerText(count)); });

    // Every change of the choice, whoever makes it, while the sidebar exists (shown or not).
    connect(&api, &DadudedAPI::selectPeopleChanged, this, &FilterView::storeSelectionChanged);
}

QString FilterView::footerText(qint64 count)
{
    return QStringLiteral("API-Calls:") + QString::number(count);
}

void FilterView::togglePerson(const User &person)
{
    // The new set is derived from the store's present choice, not from m_handledSelection.
    detachChange(m_api.changes().setSelectPeople(PeopleFilter::toggled(m_api.selectPeople(), person)));
}

void FilterView::storeSelectionChanged()
{
    const QSet<User> after = m_api.selectPeople();
    // An equal value published again (the start-up restore may do so) changes nothing and
    // must not overwrite the saved choice.
    if (after == m_handledSelection)
        return;
    // std::exchange records the new value as handled before selectionChanged runs, so an equal
    // value published again during that call is ignored.
    const QSet<User> before = std::exchange(m_handledSelection, after);
    selectionChanged(before, after);
}

void FilterView::selectionChanged(const QSet<User> &before, const QSet<User> &after)
{
    // The store has saved the choice under "selectPeople" already.
    const QString own = PeopleFilter::ownEntityRaw(m_api.settings().get(SettingKeys::userEntity));
    // selectionEffect decides from both sets, the user's own entity and the people already loaded.
    // A reload ends here; any other effect runs updateWeek detached under the "updateWeek" label.
    if (PeopleFilter::selectionEffect(before, after, own, m_api.loadedPeople()) ==
        PeopleFilter::SelectionEffect::reload) {
        m_state.toggleReload();
        return;
    }
    detach(m_api.updateWeek(), QStringLiteral("updateWeek"));
}

void FilterView::openColorPicker(const User &person)
{
    m_selectedPerson = person;
    // A person without api_id falls back to blue; otherwise the colour is read from api_id as hex.
    m_selectedColor = person.api_id.isEmpty() ? NamedColors::blue() : colorFromHex(person.api_id);
    colorPopover()->setColor(m_selectedColor);
    colorPopover()->showBeside(m_people);
}

ColorPopover *FilterView::colorPopover() const
{
    if (!m_colorPopover) {
        // const_cast lets the const getter create and cache the popover. The colorPicked
        // connection is made once, together with the popover.
        auto *self = const_cast<FilterView *>(this);
        self->m_colorPopover = new ColorPopover(self);
        connect(m_colorPopover, &ColorPopover::colorPicked, self, [self](const QColor &color) {
            self->m_selectedColor = color;
            self->saveColor(color);
        });
    }
    return m_colorPopover;
}

void FilterView::saveColor(const QColor &color)
{
    // With no person recorded (the colour menu never used), a picked colour is dropped.
    if (!m_selectedPerson)
        return;
    detachChange(m_api.changes().setPersonColor(*m_selectedPerson, hexString(color)));
}

void FilterView::openPage(ErpPage page)
{
    ErpPages::open(page, m_api.settings(), [this](const QUrl &url) { return BrowserLink::open(this, url); });
}
