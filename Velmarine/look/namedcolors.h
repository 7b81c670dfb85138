#pragma once
// The named colours every view draws with (blue, orange, pink, green, gray, red, yellow,
// black, white), one value each, and the opacity helper the drawings use with them.

#include <QColor>
#include <QString>
#include <optional>

namespace NamedColors {

QColor blue();
QColor orange();
QColor pink();
QColor green();
QColor gray();
QColor red();
QColor yellow();
QColor black();
QColor white();

// The editor's save buttons; no colour name of the data gives it.
QColor purple();

// The colour of one of the nine names above; nothing for any other text.
std::optional<QColor> byName(const QString &name);

// The colour with its opacity multiplied by `opacity` (0 to 1).
QColor withOpacity(QColor color, double opacity);

} // namespace NamedColors
