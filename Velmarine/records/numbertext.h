#pragma once
// Numbers as the back end and the views write them.

#include <QString>
#include <optional>

// A decimal integer written as text ("-12", "512"): digits only, nothing around them.
std::optional<qint64> decimalInteger(const QString &text);

// "3" for 3.0, "0.5" for 0.5 (one decimal, printf rounding).
QString numberText(double value);
