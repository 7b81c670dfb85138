#pragma once
// What an alert shows at most, whatever it is given: its title cut to titleCharacters, its
// message to messageWords words and messageCharacters characters. Code below the views that
// builds an alert's texts reads the limits here, so that it need not read more of a text than
// will be shown.

#include <QtGlobal>

namespace AlertLimits {

constexpr qsizetype titleCharacters = 500;
constexpr int messageWords = 200;
constexpr qsizetype messageCharacters = 2000;

} // namespace AlertLimits
