// Which projects the project search lists: the firm segments and the search text.

#include "entitylabel.h"
#include "projectfilter.h"
#include "testsupport.h"

using records::EntityType;
using records::Project;

namespace {

// The id is fixed at "1" and the rate-card flag at "0"; only the firm, the internal flag and the
// title vary between cases.
Project project(std::optional<QString> legalEntity, std::optional<QString> internal, QString title = "Projet")
{
    Project p;
    p.id = QStringLiteral("1");
    p.title = title;
    p.legal_entity = legalEntity;
    p.is_internal = internal;
    p.is_rate_card_project = QStringLiteral("0");
    return p;
}

} // namespace

TEST(ProjectFilter, FirmSegments)
{
    // The internal segment comes first. The labels differ from the raw values, for example
    // "7°tisserans" against "7_tisserans".
    EXPECT_EQ(ProjectFilter::firms(),
              (QList<EntityType>{EntityType::interne, EntityType::tisserans, EntityType::miraSolene}));
    QStringList labels;
    for (EntityType e : ProjectFilter::firms())
        labels.append(entityLabel(e));
    EXPECT_EQ(labels, (QStringList{"Interne", "7°tisserans", "Mirasolene"}));
}

TEST(ProjectFilter, FirmFilter)
{
    const auto none = std::nullopt;
    struct Case {
        const char *name;
        std::optional<QString> legalEntity, internal;
        EntityType segment, user;
        bool listed;
    };
    // A project is listed under a firm segment only if its is_internal is "0" and its legal_entity
    // matches exactly. It is listed under the internal segment only if its is_internal is "1" and
    // it belongs to the user's own firm. A missing field, a trailing space or a changed capital
    // lists it nowhere.
    const Case cases[] = {
        {"own firm, not internal", "7_tisserans", "0", EntityType::tisserans, EntityType::tisserans, true},
        {"own firm, internal, firm segment", "7_tisserans", "1", EntityType::tisserans, EntityType::tisserans, false},
        {"internal segment lists the user's internal projects", "7_tisserans", "1", EntityType::interne,
         EntityType::tisserans, true},
        {"internal segment: another firm's internal project", "mira_solne", "1", EntityType::interne,
         EntityType::tisserans, false},
        {"internal segment follows the user's firm", "mira_solne", "1", EntityType::interne, EntityType::miraSolene,
         true},
        {"internal segment: a not internal project", "7_tisserans", "0", EntityType::interne, EntityType::tisserans,
         false},
        {"other firm's segment", "mira_solne", "0", EntityType::miraSolene, EntityType::tisserans, true},
        {"other firm's project under our segment", "mira_solne", "0", EntityType::tisserans, EntityType::tisserans,
         false},
        {"no is_internal: under no segment", "7_tisserans", none, EntityType::tisserans, EntityType::tisserans, false},
        {"no is_internal, internal segment", "7_tisserans", none, EntityType::interne, EntityType::tisserans, false},
        {"no legal_entity", none, "0", EntityType::tisserans, EntityType::tisserans, false},
        {"legal entity compared exactly", "7_Tisserans", "0", EntityType::tisserans, EntityType::tisserans, false},
        {"flag compared exactly", "7_tisserans", "0 ", EntityType::tisserans, EntityType::tisserans, false},
        {"label is not the raw value", "7°tisserans", "0", EntityType::tisserans, EntityType::tisserans, false},
        {"raw value \"interne\" is no firm of its own", "interne", "1", EntityType::interne, EntityType::tisserans,
         false},
    };
    for (const auto &c : cases) {
        // Failures are labelled with the case name, since every case checks the same function.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectFilter::projectMatchesEntity(project(c.legalEntity, c.internal), c.segment, c.user), c.listed);
    }
}

TEST(ProjectFilter, SearchIgnoresCaseNotAccents)
{
    struct Case {
        const char *title, *search;
        bool found;
    };
    // Case is folded but accents are not, so "ELYSEE" misses "Élysée" while "CAFÉ" finds "Café".
    // "ß" is not expanded to "SS". An empty search matches any title, and an empty title matches
    // no search text that has letters.
    const Case cases[] = {
        {"Refonte du site", "", true},
        {"Refonte du site", "SITE", true},
        {"Refonte du site", "fonte", true},
        {"Élysée Café", "élysée", true},
        {"Élysée Café", "ELYSEE", false},
        {"Élysée Café", "cafe", false},
        {"Élysée Café", "CAFÉ", true},
        {"Cafe\u0301 noir", "Café", true}, // a decomposed é matches the composed one
        {"Refonte du site", " site", true},
        {"Refonte du site", "site ", false}, // the search text is not trimmed
        {"Straße", "STRASSE", false},
        {"", "a", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.search);
        EXPECT_EQ(ProjectFilter::titleMatches(QString::fromUtf8(c.title), QString::fromUtf8(c.search)), c.found);
    }
}
