#pragma once
// The look of the footers' buttons: filled ("bordered prominent") in one tint, white label.

#include <QColor>

class QPushButton;

namespace FooterStyle {

QColor purple();
// Tints the button's fill and makes its label white.
void prominent(QPushButton *button, const QColor &tint);

} // namespace FooterStyle
