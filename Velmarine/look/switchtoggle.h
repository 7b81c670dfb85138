#pragma once
// A toggle drawn as a switch: its text on the left, the switch on the right. Checkable;
// a click or the space bar flips it; its accessible name is its text.

#include <QAbstractButton>

class SwitchToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchToggle(const QString &text = {}, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
