#pragma once
// The sidebar: a month calendar choosing the week, the people by firm (choose, drop, change
// a colour), the ERP page shortcuts and the count of requests. It also handles every change
// of the store's choice of people, whoever makes it and whether the sidebar shows or not:
// it reloads or rebuilds the week (the store saves the choice under "selectPeople").

#include "erppages.h"
#include "people.h"

#include <QColor>
#include <QSet>
#include <QWidget>
#include <optional>

class ColorPopover;
class DadudedAPI;
class MainViewState;
class PeopleList;
class QLabel;
class QPushButton;
class WeekDatePicker;

class FilterView : public QWidget {
    Q_OBJECT
public:
    using User = records::User;

    FilterView(DadudedAPI &api, MainViewState &state, QWidget *parent = nullptr);

    WeekDatePicker *datePicker() const { return m_datePicker; }
    PeopleList *peopleList() const { return m_people; }
    // Made on its first opening (or when asked for): the sidebar is built hidden at start-up.
    ColorPopover *colorPopover() const;
    const QList<QPushButton *> &linkButtons() const { return m_linkButtons; }
    QLabel *footer() const { return m_footer; }

    // The person whose colour menu was used last, and the colour the popover shows.
    const std::optional<User> &selectedPerson() const { return m_selectedPerson; }
    QColor selectedColor() const { return m_selectedColor; }

    // Drops the person from the store's choice when an equal record is in it, adds it otherwise.
    void togglePerson(const User &person);
    // Opens the colour popover on the person's colour (blue when it has none).
    void openColorPicker(const User &person);
    // Gives the chosen person the colour at once and sends it to the back end; a refused
    // change puts the person's former colour back.
    void saveColor(const QColor &color);
    // Asks for a reload or a rebuild of the week for the new choice.
    void selectionChanged(const QSet<User> &before, const QSet<User> &after);
    // Opens an ERP page in the chosen browser (nothing when "erpWebURL" is unusable).
    void openPage(ErpPage page);

    static QString footerText(qint64 count);

private:
    void storeSelectionChanged();

    DadudedAPI &m_api;
    MainViewState &m_state;
    WeekDatePicker *m_datePicker;
    PeopleList *m_people;
    ColorPopover *m_colorPopover = nullptr;
    QList<QPushButton *> m_linkButtons;
    QLabel *m_footer;
    // The choice as last handled: a republished equal value is no change.
    QSet<User> m_handledSelection;
    std::optional<User> m_selectedPerson;
    QColor m_selectedColor;
};
