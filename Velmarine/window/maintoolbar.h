#pragma once
// The window's toolbar: the sidebar toggle, the people chips of the user's firm and the ten
// week and display items (previous week, this week, date, next week, reload, post-its,
// vehicle mode, check mode, today's video meetings, preferences). The items announce their clicks; the mode items
// show the state of the main view's modes.

#include <QToolBar>

class DadudedAPI;
class MainViewState;
class PeopleChips;
class SymbolButton;

class MainToolbar : public QToolBar {
    Q_OBJECT
public:
    enum class Item {
        previousWeek,
        thisWeek,
        chooseDate,
        nextWeek,
        reload,
        postIts,
        vehicleMode,
        checkMode,
        visios,
        preferences
    };

    MainToolbar(DadudedAPI &api, MainViewState &state, QWidget *parent = nullptr);

    SymbolButton *button(Item item) const;
    SymbolButton *sidebarToggle() const { return m_sidebarToggle; }
    PeopleChips *peopleChips() const { return m_chips; }

    // The symbols of the three mode items for a state.
    static QString postItSymbol(bool postitEnable);
    static QString vehicleSymbol(bool carEnable);
    static QString checkSymbol(bool checkEnable);

Q_SIGNALS:
    void sidebarToggled();
    // A click on an item, with the modifier keys held when it was made.
    void itemClicked(MainToolbar::Item item, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showModes();

    MainViewState &m_state;
    SymbolButton *m_sidebarToggle;
    PeopleChips *m_chips;
    QList<SymbolButton *> m_items; // in Item order
    Qt::KeyboardModifiers m_clickModifiers;
};
