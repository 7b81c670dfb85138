/*
 * Decides which projects a firm segment and the search text list.
 */
#include "projectfilter.h"

#include "text.h"

namespace ProjectFilter {

QList<records::EntityType> firms()
{
    return json::enumValues<records::EntityType>();
}

bool projectMatchesEntity(const records::Project &project, records::EntityType segment, records::EntityType userEntity)
{
    const bool internal = segment == records::EntityType::interne;
    const QString firm = json::enumText(internal ? userEntity : segment);
    // For the internal segment the firm compared is the user's own and the flag must be "1"; any
    // other segment needs its own firm with "0".
    const QLatin1String flag(internal ? "1" : "0");
    return project.legal_entity == firm && project.is_internal == flag;
}

bool titleMatches(const QString &title, const QString &searchText)
{
    if (searchText.isEmpty())
        return true;
    return text::nfc(title).contains(text::nfc(searchText), Qt::CaseInsensitive);
}

} // namespace ProjectFilter
