#pragma once
// The texts of the preferences panel worked out from the settings, without widgets: slot
// labels, the multi-user switch and the browser's name.

#include <QString>
#include <optional>

namespace PreferenceTexts {

// Slot s as "08h30": the hour s / 2 on two digits, "h", then "30" or "00".
QString slotLabel(int slot);
// "8h00 - 8h30": the start of slot s and of slot s + 1, the hour without a leading zero.
QString slotRangeLabel(int slot);
// "Début: 08h00" and "Fin: 19h30" (the end of the last row, slot calEnd + 1).
QString startLabel(int calStart);
QString endLabel(int calEnd);
// "Mutliuser: " followed by "Fusionner" (on) or "Séparer" (off).
QString multiUserLabel(bool on);
// The application's name in a path: its last piece up to the first "." ("" when none).
QString browserName(const QString &path);
// "Choisir un navigateur" while none is chosen, else "Navigateur : " and its name.
QString browserButtonTitle(const std::optional<QString> &selectedBrowser);

} // namespace PreferenceTexts
