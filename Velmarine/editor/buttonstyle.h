#pragma once
// The look of the editor's filled ("bordered prominent") buttons: one tint, white label.

#include <QColor>

class QPushButton;

namespace ButtonStyle {

QColor purple();
// Tints the button's fill and makes its label white.
void prominent(QPushButton *button, const QColor &tint);

} // namespace ButtonStyle
