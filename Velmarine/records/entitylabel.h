#pragma once
// The firms' labels as the views show them.

#include "people.h"

#include <QString>
#include <optional>

// A firm's label: "Interne", "7°tisserans", "Mirasolene".
QString entityLabel(records::EntityType type);
// A firm's segment in the firm pickers of the preferences and of the editor's team: none for
// the internal firm.
std::optional<QString> entityPickerLabel(records::EntityType type);
