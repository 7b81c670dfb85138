#pragma once
// The sidebar's colour popover: "Sélectionnez une couleur" with a palette of swatches and a
// button for any other colour (with opacity). Every colour the user picks that differs from
// the one shown is announced once; the colour set from outside is only shown.

#include <QColor>
#include <QFrame>
#include <QList>

class QToolButton;
class QPushButton;

class ColorPopover : public QFrame {
    Q_OBJECT
public:
    explicit ColorPopover(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Shows `color` as the current one, without announcing it.
    void setColor(const QColor &color);
    // Opens beside `anchor` (to its right, vertically centred), kept on its screen.
    void showBeside(QWidget *anchor);

    // The palette, in the order of its swatches.
    static QList<QColor> palette();
    const QList<QToolButton *> &swatches() const { return m_swatches; }

    // What a pick does: shows the colour and announces it when it differs from the shown one.
    void pick(const QColor &color);

Q_SIGNALS:
    void colorPicked(const QColor &color);
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void chooseOther();
    void markCurrent();

    QColor m_color;
    QList<QToolButton *> m_swatches;
    QPushButton *m_other;
};
