/*
 * Builds the toolbar's buttons from the itemLooks table and reports their clicks together with the
 * modifier keys held. An event filter on each item button records the modifiers of the mouse
 * release that produces the click. The click handler emits them with itemClicked and then clears
 * them. showModes reads the three mode flags from MainViewState and swaps the mode buttons'
 * symbols whenever one of them changes.
 */
#include "maintoolbar.h"

#include "mainviewstate.h"
#include "peoplechips.h"
#include "symbolbutton.h"

#include <QMouseEvent>

namespace {
// One row per toolbar item: its Item value, its symbol name and its accessible name.
struct ItemLook {
    MainToolbar::Item item;
    const char *symbol; // the mode items take theirs from the state
    const char *name;   // what a screen reader says, also shown as the tooltip
};
// The rows must stay in Item order: button() looks up m_items by the enum's integer value.
const ItemLook itemLooks[] = {
    {MainToolbar::Item::previousWeek, "chevron.left", "Semaine précédente"},
    {MainToolbar::Item::thisWeek, "square", "Cette semaine"},
    {MainToolbar::Item::chooseDate, "calendar", "Choisir une date"},
    {MainToolbar::Item::nextWeek, "chevron.right", "Semaine suivante"},
    {MainToolbar::Item::reload, "arrow.counterclockwise", "Recharger"},
    {MainToolbar::Item::postIts, "", "Post-it"},
    {MainToolbar::Item::vehicleMode, "", "Mode véhicules"},
    {MainToolbar::Item::checkMode, "", "Mode vérification"},
    {MainToolbar::Item::visios, "video", "Visios du jour"},
    {MainToolbar::Item::preferences, "line.3.horizontal", "Préférences"},
};

// An icon-only button is known by the name of its action, read out and shown as its tooltip.
// Tab reaches it; a click leaves the focus where it was.
void name(QWidget *button, const QString &text)
{
    button->setAccessibleName(text);
    button->setToolTip(text);
    button->setFocusPolicy(Qt::TabFocus);
}
} // namespace

MainToolbar::MainToolbar(DadudedAPI &api, MainViewState &state, QWidget *parent)
    : QToolBar(parent)
    , m_state(state)
    , m_sidebarToggle(new SymbolButton(QStringLiteral("sidebar.left"), this))
    , m_chips(new PeopleChips(api, this))
{
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    name(m_sidebarToggle, QStringLiteral("Barre latérale"));
    connect(m_sidebarToggle, &SymbolButton::clicked, this, &MainToolbar::sidebarToggled);
    addWidget(m_sidebarToggle);
    addWidget(m_chips);

    auto *spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);

    // The mode rows have an empty symbol, so their buttons stay blank until showModes fills them
    // below.
    for (const ItemLook &look : itemLooks) {
        auto *button = new SymbolButton(QString::fromLatin1(look.symbol), this);
        name(button, QString::fromUtf8(look.name));
        button->installEventFilter(this);
        const Item item = look.item;
        connect(button, &SymbolButton::clicked, this, [this, item] {
            Q_EMIT itemClicked(item, m_clickModifiers);
            // Cleared after each click, so a later click with no recorded mouse release, such as
            // one from the keyboard, carries no modifiers.
            m_clickModifiers = {};
        });
        addWidget(button);
        m_items.append(button);
    }
    // Runs once so the mode buttons show the current state, then again on each of the three mode
    // changes.
    showModes();
    connect(&state, &MainViewState::postitEnableChanged, this, &MainToolbar::showModes);
    connect(&state, &MainViewState::carEnableChanged, this, &MainToolbar::showModes);
    connect(&state, &MainViewState::checkEnableChanged, this, &MainToolbar::showModes);
}

SymbolButton *MainToolbar::button(Item item) const
{
    // QList::value gives nullptr for an index outside the list.
    return m_items.value(int(item));
}

QString MainToolbar::postItSymbol(bool postitEnable)
{
    return postitEnable ? QStringLiteral("note.text") : QStringLiteral("note");
}

QString MainToolbar::vehicleSymbol(bool carEnable)
{
    return carEnable ? QStringLiteral("car.side.fill") : QStringLiteral("car.side");
}

QString MainToolbar::checkSymbol(bool checkEnable)
{
    return checkEnable ? QStringLiteral("checkmark.rectangle.stack.fill") : QStringLiteral("checkmark.rectangle.stack");
}

void MainToolbar::showModes()
{
    button(Item::postIts)->setSymbolName(postItSymbol(m_state.postitEnable()));
    button(Item::vehicleMode)->setSymbolName(vehicleSymbol(m_state.carEnable()));
    button(Item::checkMode)->setSymbolName(checkSymbol(m_state.checkEnable()));
}

bool MainToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // The modifiers of the click itself: the button's clicked signal does not carry them.
    if (event->type() == QEvent::MouseButtonRelease)
        m_clickModifiers = static_cast<QMouseEvent *>(event)->modifiers();
    return QToolBar::eventFilter(watched, event);
}
