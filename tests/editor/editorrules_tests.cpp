// The editor's rules without a screen: the sections of each mode, the team's firms, taps and
// preselection, the booking's equipment id and the time-tracking page's address.

#include "bookingfooter.h"
#include "entitylabel.h"
#include "erppages.h"
#include "sprintview.h"
#include "teamrules.h"
#include "testsupport.h"

using records::EntityType;
using records::SprintViewType;
using User = records::User;
using Section = SprintView::Section;

namespace {

// The fields are id, pseudo, entity and api_id. ana's lower-case "7_tisserans" is the only entity
// the tests expect firmOf to map to tisserans. eve's upper-case spelling, dan's empty entity and
// cyd's "interne" are all expected to give miraSolene.
const User ana{"1", "ana", "7_tisserans", "3498DB"};
const User bob{"2", "bob", "mira_solne", "#F1C40F"};
const User cyd{"3", "cyd", "interne", "2ECC71"};
const User dan{"4", "dan", "", ""};
const User eve{"5", "eve", "7_TISSERANS", "E74C3C"};
const QList<User> agency{ana, bob, cyd, dan, eve};

// The id is fixed at "9". Passing `users` fills _users, which the preselection cases treat as a
// merged sprint's people, taking precedence over assigned_people.
records::Sprint sprintFor(const QString &assigned, std::optional<QStringList> users = std::nullopt)
{
    records::Sprint s;
    s.id = QStringLiteral("9");
    s.assigned_people = assigned;
    s._users = users;
    return s;
}

} // namespace

TEST(EditorLayout, SectionsOfEachModeInOrder)
{
    struct Case {
        SprintViewType type;
        bool changeProject;
        bool signedIn;
        QList<Section> order;
    };
    // When signed in, an edition swaps description for descriptionVisio and puts it above date.
    // changeProject adds projectSearch right after title in a creation, and the reservation layout
    // ignores both flags.
    const QList<Case> cases{
        {SprintViewType::creation, false, false, {Section::title, Section::team, Section::date, Section::description}},
        {SprintViewType::edition, false, false, {Section::title, Section::team, Section::date, Section::description}},
        {SprintViewType::edition,
         false,
         true,
         {Section::title, Section::team, Section::descriptionVisio, Section::date}},
        {SprintViewType::creation,
         true,
         false,
         {Section::title, Section::projectSearch, Section::team, Section::date, Section::description}},
        {SprintViewType::reservation, false, false, {Section::title, Section::equipment, Section::team, Section::date}},
        // The flags change nothing in the booking layout.
        {SprintViewType::reservation, true, true, {Section::title, Section::equipment, Section::team, Section::date}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SprintView::sectionOrder(c.type, c.changeProject, c.signedIn), c.order)
            << json::enumText(c.type).toStdString() << " " << c.changeProject << " " << c.signedIn;
}

TEST(TeamRules, FirmsOfPeopleAndTheirLabels)
{
    EXPECT_EQ(TeamRules::firmOf(ana), EntityType::tisserans);
    for (const User &other : {bob, cyd, dan, eve})
        EXPECT_EQ(TeamRules::firmOf(other), EntityType::miraSolene) << other.pseudo.toStdString();
    // members groups people by firmOf, not by the raw entity text. So eve joins miraSolene rather
    // than tisserans, and interne has no members even though cyd's entity reads "interne".
    EXPECT_EQ(TeamRules::members(agency, EntityType::tisserans), QList<User>{ana});
    EXPECT_EQ(TeamRules::members(agency, EntityType::miraSolene), (QList<User>{bob, cyd, dan, eve}));
    EXPECT_TRUE(TeamRules::members(agency, EntityType::interne).isEmpty());

    // The firm picker offers no label for interne, while entityLabel still names it.
    EXPECT_EQ(entityPickerLabel(EntityType::tisserans), QStringLiteral("7°tisserans"));
    EXPECT_EQ(entityPickerLabel(EntityType::miraSolene), QStringLiteral("Mirasolene"));
    EXPECT_FALSE(entityPickerLabel(EntityType::interne).has_value());
    EXPECT_EQ(entityLabel(EntityType::interne), QStringLiteral("Interne"));

    EXPECT_EQ(TeamRules::entityFromSetting("interne"), EntityType::interne);
    EXPECT_EQ(TeamRules::entityFromSetting("mira_solne"), EntityType::miraSolene);
    // Matching is case-sensitive: an empty setting and the capitalised "Interne" both fall back to
    // tisserans.
    EXPECT_EQ(TeamRules::entityFromSetting(""), EntityType::tisserans);
    EXPECT_EQ(TeamRules::entityFromSetting("Interne"), EntityType::tisserans);
}

TEST(TeamRules, TapTogglesForSprintsAndReplacesForBookings)
{
    // With the flag true a tap toggles: the first tap on a person adds them and a second tap
    // removes them, so ana leaves and then comes back.
    QSet<User> chosen = TeamRules::tapped({}, ana, true);
    chosen = TeamRules::tapped(chosen, bob, true);
    EXPECT_EQ(chosen, (QSet<User>{ana, bob}));
    chosen = TeamRules::tapped(chosen, ana, true);
    EXPECT_EQ(chosen, QSet<User>{bob});
    EXPECT_EQ(TeamRules::tapped(chosen, ana, true), (QSet<User>{ana, bob}));

    // With the flag false a tap replaces the whole choice with the tapped person, and tapping the
    // only chosen person keeps them instead of emptying the set.
    EXPECT_EQ(TeamRules::tapped({ana, bob}, cyd, false), QSet<User>{cyd});
    EXPECT_EQ(TeamRules::tapped({cyd}, cyd, false), QSet<User>{cyd});

    // A person whose colour changed since it was chosen is another record.
    User recoloured = ana;
    // Sets compare whole User records, so a changed api_id makes a distinct entry and both records
    // end up chosen.
    recoloured.api_id = QStringLiteral("000000");
    EXPECT_EQ(TeamRules::tapped({ana}, recoloured, true), (QSet<User>{ana, recoloured}));
}

TEST(TeamRules, PreselectionFromTheSprintOrTheCurrentUser)
{
    struct Case {
        const char *what;
        records::Sprint sprint;
        QString userName;
        std::optional<QSet<User>> chosen;
    };
    // The known assigned person wins. Otherwise the current user is used if they are in the
    // agency, and otherwise the result is nullopt. With _users set, only the known pseudos in it
    // count and the current user is ignored, which can give an empty set rather than nullopt.
    const QList<Case> cases{
        {"assigned person", sprintFor("bob"), "ana", QSet<User>{bob}},
        {"new sprint: the current user", sprintFor(""), "ana", QSet<User>{ana}},
        {"assigned nobody known: the current user", sprintFor("zoe"), "cyd", QSet<User>{cyd}},
        {"nobody matches: unchanged", sprintFor(""), "zoe", std::nullopt},
        {"empty user name: unchanged", sprintFor(""), "", std::nullopt},
        {"merged: its people", sprintFor("ana", QStringList{"bob", "dan"}), "ana", QSet<User>{bob, dan}},
        {"merged: unknown pseudos skipped", sprintFor("ana", QStringList{"zoe", "eve"}), "ana", QSet<User>{eve}},
        {"merged: nobody known gives nobody", sprintFor("ana", QStringList{"zoe", "yan"}), "ana", QSet<User>{}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TeamRules::preselection(agency, c.sprint, c.userName), c.chosen) << c.what;
}

TEST(BookingForm, EquipmentIdReadAsADecimalInteger)
{
    // Only an optional single sign followed by digits is accepted, and leading zeros are allowed.
    // A trailing letter, a leading space, two signs, an empty text or a value beyond the qint64
    // range (about 9.22e18) all give 1.
    const QList<std::pair<QString, qint64>> cases{{"12", 12},  {"+12", 12}, {"-3", -3}, {"12a", 1},
                                                  {"", 1},     {" 7", 1},   {"+-3", 1}, {"99999999999999999999", 1},
                                                  {"0007", 7}, {"++2", 1}};
    for (const auto &[text, id] : cases)
        EXPECT_EQ(BookingFooter::equipmentRoomId(text), id) << text.toStdString();
}

TEST(ErpPages, TimeTrackingPageOnTheErpHost)
{
    // The user name, with its accent and ampersand, does not appear in the address. Only an https
    // host without credentials is accepted; an empty, schemeless or http host, or one with
    // user:password, gives no address.
    const auto url = ErpPages::address(ErpPage::timeTracking, "https://erp.velmarine.test", "léa & co");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->toString(QUrl::FullyEncoded), QStringLiteral("https://erp.velmarine.test/suivi_temps.php"));
    for (const char *host : {"", "erp.velmarine.test", "http://erp.velmarine.test", "https://u:p@erp.velmarine.test"})
        EXPECT_FALSE(ErpPages::address(ErpPage::timeTracking, host, "lea").has_value()) << host;
}
