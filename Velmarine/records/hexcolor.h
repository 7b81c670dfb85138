#pragma once
// Person colours as the back end keeps them: six hexadecimal digits.

#include <QColor>
#include <QString>

// Six upper-case hexadecimal digits, red first, no "#"; each channel clamped to 0-255.
QString hexString(const QColor &color);

// A person's colour from its text: "#" removed anywhere, exactly six characters, read
// as hexadecimal from the start; opaque black for anything unreadable.
QColor colorFromHex(const QString &text);
