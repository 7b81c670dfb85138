#pragma once
// Which projects the project search lists, without widgets: the firm segments and their
// filter, and the search text.

#include "records.h"

namespace ProjectFilter {

// The firm segments in their order: "Interne", "7°tisserans", "Mirasolene" (entityLabel).
QList<records::EntityType> firms();

// The segment "Interne" lists the internal projects ("is_internal" "1") of the user's own firm;
// each firm's segment lists that firm's projects that are not internal ("0"). Exact comparisons;
// a project without `legal_entity` or `is_internal` is under no segment.
bool projectMatchesEntity(const records::Project &project, records::EntityType segment, records::EntityType userEntity);

// Whether the title contains the search text, ignoring letter case but not accents (canonically
// equivalent spellings match); an empty search text matches every title. Not trimmed.
bool titleMatches(const QString &title, const QString &searchText);

} // namespace ProjectFilter
