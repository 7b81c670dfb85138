#pragma once
// The sidebar's people: one section per firm ("7°tisserans" or "Mirasolene"), in the order
// the own firm gives, each person a capsule in their colour. A click on a person and the
// context menu's "Changer la couleur" are announced with the person's record.

#include <QList>
#include <QWidget>

class DadudedAPI;
class PersonCapsule;
class QLabel;
class QVBoxLayout;

namespace records {
struct User;
}

class PeopleList : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumListHeight = 360;

    explicit PeopleList(DadudedAPI &api, QWidget *parent = nullptr);

    // The person rows, top to bottom.
    const QList<PersonCapsule *> &rows() const { return m_rows; }
    QStringList sectionTitles() const;

Q_SIGNALS:
    void personTapped(const records::User &person);
    void colorMenuChosen(const records::User &person);

private:
    void rebuild();
    void refreshLooks();

    DadudedAPI &m_api;
    QVBoxLayout *m_layout;
    QList<QWidget *> m_items; // everything rebuilt: headers and row holders
    QList<QLabel *> m_headers;
    QList<PersonCapsule *> m_rows;
};
