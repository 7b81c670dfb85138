#include "maintoolbar.h"

#include "mainviewstate.h"
#include "peoplechips.h"
#include "symbolbutton.h"

#include <QMouseEvent>

namespace {
struct ItemLook {
    MainToolbar::Item item;
    const char *symbol; // the mode items take theirs from the state
    const char *tip;
};
const ItemLook itemLooks[] = {
    {MainToolbar::Item::previousWeek, "chevron.left", "Semaine précédente (Ctrl+←)"},
    {MainToolbar::Item::thisWeek, "square", "Cette semaine (Ctrl+T, Ctrl+↑)"},
    {MainToolbar::Item::chooseDate, "calendar", "Choisir une date"},
    {MainToolbar::Item::nextWeek, "chevron.right", "Semaine suivante (Ctrl+→)"},
    {MainToolbar::Item::reload, "arrow.counterclockwise", "Recharger (Ctrl+R, Ctrl+↓)"},
    {MainToolbar::Item::postIts, "", "Post-it (Alt+clic : page des post-it)"},
    {MainToolbar::Item::vehicleMode, "", "Véhicules"},
    {MainToolbar::Item::checkMode, "", "Contrôle des projets"},
    {MainToolbar::Item::preferences, "line.3.horizontal", "Préférences"},
};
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
    m_sidebarToggle->setToolTip(QStringLiteral("Afficher ou masquer la barre latérale"));
    connect(m_sidebarToggle, &SymbolButton::clicked, this, &MainToolbar::sidebarToggled);
    addWidget(m_sidebarToggle);
    addWidget(m_chips);

    auto *spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);

    for (const ItemLook &look : itemLooks) {
        auto *button = new SymbolButton(QString::fromLatin1(look.symbol), this);
        button->setToolTip(QString::fromUtf8(look.tip));
        button->installEventFilter(this);
        const Item item = look.item;
        connect(button, &SymbolButton::clicked, this, [this, item] {
            Q_EMIT itemClicked(item, m_clickModifiers);
            m_clickModifiers = {};
        });
        addWidget(button);
        m_items.append(button);
    }
    showModes();
    connect(&state, &MainViewState::postitEnableChanged, this, &MainToolbar::showModes);
    connect(&state, &MainViewState::carEnableChanged, this, &MainToolbar::showModes);
    connect(&state, &MainViewState::checkEnableChanged, this, &MainToolbar::showModes);
}

SymbolButton *MainToolbar::button(Item item) const
{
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
