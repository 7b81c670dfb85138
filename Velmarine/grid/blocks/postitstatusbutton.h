#pragma once
// The status symbol of a post-it row: a borderless button whose symbol darkens the row's
// colour beneath it (multiplied over it) rather than covering it, drawn at its icon size in
// the middle of the button; the button may be larger than the symbol, to be easier to hit.

#include "symbolbutton.h"

class PostItStatusButton : public SymbolButton {
    Q_OBJECT
public:
    explicit PostItStatusButton(QWidget *parent = nullptr);

    // Where the symbol is drawn, in the button's coordinates.
    QRect symbolRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
