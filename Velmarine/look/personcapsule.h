#pragma once
// One person drawn as a capsule holding the pseudo (a toolbar chip, a sidebar row or a team
// chip of the editor). The whole bounding rectangle answers a click, and the space bar, Enter
// and Return answer it once Tab has focused it: the tap is announced with the person's record.
// Assistive tools meet it as a check box, checked while the look shows the person chosen.

#include "capsulelook.h"

#include <QWidget>

class PersonCapsule : public QWidget {
    Q_OBJECT
public:
    PersonCapsule(const records::User &person, const CapsuleLook &look, QWidget *parent = nullptr);

    const records::User &person() const { return m_person; }
    const CapsuleLook &look() const { return m_look; }
    void setLook(const CapsuleLook &look);

    // What a click does: announces the tap.
    void tap();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void tapped(const records::User &person);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QFont labelFont() const;

    records::User m_person;
    CapsuleLook m_look;
    bool m_pressed = false;
};
