/*
 * Maps each firm type to its display label; the picker variant drops the internal firm.
 */
#include "entitylabel.h"

QString entityLabel(records::EntityType type)
{
    switch (type) {
    case records::EntityType::interne:
        return QStringLiteral("Interne");
    case records::EntityType::tisserans:
        return QStringLiteral("7°tisserans");
    case records::EntityType::miraSolene:
        return QStringLiteral("Mirasolene");
    }
    // Reached only for a value outside the three enumerators, and gives an empty label.
    return {};
}

std::optional<QString> entityPickerLabel(records::EntityType type)
{
    if (type == records::EntityType::interne)
        return std::nullopt;
    return entityLabel(type);
}
