#pragma once
// The toolbar's people chips: one capsule per person of the user's own firm, in the order of
// the store's list. A click chooses or drops the person in the store's choice.

#include <QList>
#include <QWidget>

class DadudedAPI;
class PersonCapsule;
class QHBoxLayout;

class PeopleChips : public QWidget {
    Q_OBJECT
public:
    explicit PeopleChips(DadudedAPI &api, QWidget *parent = nullptr);

    // The chips, left to right.
    const QList<PersonCapsule *> &chips() const { return m_chips; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void refreshLooks();
    bool isDarkScheme() const;

    DadudedAPI &m_api;
    QHBoxLayout *m_layout;
    QList<PersonCapsule *> m_chips;
};
