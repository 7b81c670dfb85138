// The widget-free rules of the main window: people groups and their order, the reload or
// rebuild decision and the saved choice, the capsules' looks, the ERP page addresses and
// what the application makes of the URLs handed to it.

#include "capsulelook.h"
#include "erppages.h"
#include "openedurls.h"
#include "peoplefilter.h"
#include "teststore.h"
#include "testsupport.h"

#include <QDir>

using User = records::User;

namespace {

const User lea{"4", "lea", "7_tisserans", "2ECC71"};
const User malik{"5", "malik", "7_tisserans", "9B59B6"};
const User camille{"1", "camille", "interne", "E74C3C"};
const User theo{"7", "theo", "mira_solne", "1ABC9C"};
const User sarah{"8", "sarah", "mira_solne", "34495E"};
const User odd{"9", "zoe", "", "FFFFFF"};

struct GroupCase {
    const char *userEntity;
    QStringList keys;   // group keys, top to bottom
    QStringList titles; // their headers
};

void PrintTo(const GroupCase &c, std::ostream *os)
{
    *os << "userEntity \"" << c.userEntity << '"';
}

class GroupOrderTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupOrderTest, GroupsFollowTheOwnFirmsOrderAndTitles)
{
    const QList<User> users{camille, theo, lea, odd, sarah, malik};
    const QString own = PeopleFilter::ownEntityRaw(QString::fromUtf8(GetParam().userEntity));
    const auto groups = PeopleFilter::groupPeopleByEntity(users, own);
    QStringList keys, titles;
    for (const auto &g : groups) {
        keys.append(g.key);
        titles.append(PeopleFilter::sectionTitle(g.key));
    }
    EXPECT_EQ(keys, GetParam().keys);
    EXPECT_EQ(titles, GetParam().titles);
    // People keep the store's order inside their group.
    for (const auto &g : groups) {
        if (g.key == QLatin1String("mira_solne")) {
            EXPECT_EQ(g.people, (QList<User>{theo, sarah}));
        }
    }
}

const QStringList ascending{"", "7_tisserans", "interne", "mira_solne"};
const QStringList descending{"mira_solne", "interne", "7_tisserans", ""};
const QStringList ascendingTitles{"Mirasolene", "7°tisserans", "Mirasolene", "Mirasolene"};
const QStringList descendingTitles{"Mirasolene", "Mirasolene", "7°tisserans", "Mirasolene"};

INSTANTIATE_TEST_SUITE_P(Firms, GroupOrderTest,
                         ::testing::Values(GroupCase{"7_tisserans", ascending, ascendingTitles},
                                           GroupCase{"foo", ascending, ascendingTitles},
                                           GroupCase{"", ascending, ascendingTitles},
                                           GroupCase{"interne", descending, descendingTitles},
                                           GroupCase{"mira_solne", descending, descendingTitles}));

// Everybody of the table was part of the last week load.
const QStringList allLoaded{"lea", "malik", "camille", "theo", "sarah"};

struct EffectCase {
    const char *name;
    QSet<User> before;
    QSet<User> after;
    PeopleFilter::SelectionEffect effect;
    QStringList loaded = allLoaded; // the pseudos of the last week load
};

void PrintTo(const EffectCase &c, std::ostream *os)
{
    *os << c.name;
}

class SelectionEffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SelectionEffectTest, ReloadForAFirstChoiceANewOtherFirmOrAPersonNotLoaded)
{
    EXPECT_EQ(PeopleFilter::selectionEffect(GetParam().before, GetParam().after, QStringLiteral("7_tisserans"),
                                            GetParam().loaded),
              GetParam().effect)
        << GetParam().name;
}

using PeopleFilter::SelectionEffect;
const QStringList leaMalikTheo{"lea", "malik", "theo"};
INSTANTIATE_TEST_SUITE_P(
    Changes, SelectionEffectTest,
    ::testing::Values(
        EffectCase{"first own", {}, {lea}, SelectionEffect::reload},
        EffectCase{"first other", {}, {theo}, SelectionEffect::reload},
        EffectCase{"second own", {lea}, {lea, malik}, SelectionEffect::rebuild},
        EffectCase{"new other firm", {lea}, {lea, theo}, SelectionEffect::reload},
        EffectCase{"second of that firm", {lea, theo}, {lea, theo, sarah}, SelectionEffect::rebuild},
        EffectCase{"own to only others", {theo}, {theo, lea}, SelectionEffect::rebuild},
        EffectCase{"third firm", {lea, theo}, {lea, theo, camille}, SelectionEffect::reload},
        EffectCase{"removal", {lea, theo}, {lea}, SelectionEffect::rebuild},
        EffectCase{"last removal", {theo}, {}, SelectionEffect::rebuild},
        EffectCase{"swap within a firm", {theo}, {sarah}, SelectionEffect::rebuild},
        // Whose sprints the store holds decides, not the firms.
        EffectCase{
            "second of that firm, not loaded", {lea, theo}, {lea, theo, sarah}, SelectionEffect::reload, leaMalikTheo},
        EffectCase{"swap within a firm, not loaded", {theo}, {sarah}, SelectionEffect::reload, leaMalikTheo},
        EffectCase{"own firm, not loaded", {lea}, {lea, malik}, SelectionEffect::reload, {"lea"}},
        EffectCase{"removal, one left not loaded", {lea, sarah}, {sarah}, SelectionEffect::reload, leaMalikTheo},
        EffectCase{"removal, nothing loaded", {lea}, {}, SelectionEffect::rebuild, {}},
        EffectCase{"loaded by exact pseudo", {lea}, {lea, malik}, SelectionEffect::reload, {"lea", "Malik"}}));

TEST(PeopleFilter, TheSavedChoiceIsCompactJsonInOneOrder)
{
    EXPECT_EQ(StoreReference::selectPeopleJSON({}), QByteArray("[]"));
    const QByteArray two = StoreReference::selectPeopleJSON({theo, lea});
    EXPECT_EQ(two, QByteArray(R"([{"api_id":"2ECC71","entity":"7_tisserans","id":"4","pseudo":"lea"},)"
                              R"({"api_id":"1ABC9C","entity":"mira_solne","id":"7","pseudo":"theo"}])"));
    EXPECT_EQ(StoreReference::selectPeopleJSON({lea, theo}), two);
    // It reads back as the same records.
    const auto back = json::tryDecode<QList<User>>(two);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(QSet<User>(back->begin(), back->end()), (QSet<User>{lea, theo}));
    // Toggling compares all four fields: another colour is another record.
    User recoloured = lea;
    recoloured.api_id = QStringLiteral("000000");
    EXPECT_EQ(PeopleFilter::toggled({lea}, lea), QSet<User>{});
    EXPECT_EQ(PeopleFilter::toggled({lea}, recoloured), (QSet<User>{lea, recoloured}));
}

struct LookCase {
    const char *apiId;
    bool chosen;
    bool dark;
    std::optional<QColor> chipFill;
    std::optional<QColor> rowFill;
    double opacity;
    CapsuleLook::Blend chipBlend;
};

void PrintTo(const LookCase &c, std::ostream *os)
{
    *os << "api_id \"" << c.apiId << (c.chosen ? "\" chosen" : "\" not chosen") << (c.dark ? " dark" : " light");
}

class CapsuleLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(CapsuleLookTest, ChipAndRowColourOpacityAndBlend)
{
    const User person{"2", "hugo", "interne", QString::fromLatin1(GetParam().apiId)};
    const CapsuleLook chip = CapsuleLook::chip(person, GetParam().chosen, GetParam().dark);
    const CapsuleLook row = CapsuleLook::row(person, GetParam().chosen);
    EXPECT_EQ(chip.text, QStringLiteral("hugo"));
    EXPECT_EQ(chip.fill, GetParam().chipFill);
    EXPECT_EQ(row.fill, GetParam().rowFill);
    EXPECT_DOUBLE_EQ(chip.opacity, GetParam().opacity);
    EXPECT_DOUBLE_EQ(row.opacity, GetParam().opacity);
    EXPECT_EQ(chip.blend, GetParam().chipBlend);
    EXPECT_EQ(row.blend, CapsuleLook::Blend::normal);
}

const QColor orange(255, 136, 0);
const QColor black(0, 0, 0);
INSTANTIATE_TEST_SUITE_P(
    Colours, CapsuleLookTest,
    ::testing::Values(LookCase{"FF8800", true, false, orange, orange, 0.8, CapsuleLook::Blend::plusDarker},
                      LookCase{"#ff8800", false, false, orange, orange, 0.3, CapsuleLook::Blend::plusDarker},
                      LookCase{"#FF8800", false, true, orange, orange, 0.3, CapsuleLook::Blend::normal},
                      LookCase{"F80A", true, true, black, black, 0.8, CapsuleLook::Blend::normal},
                      LookCase{"", false, false, black, std::nullopt, 0.3, CapsuleLook::Blend::plusDarker}));

struct PageCase {
    ErpPage page;
    const char *host;
    const char *user;
    const char *address; // nullptr: nothing opens
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << ErpPages::label(c.page).toStdString() << " on \"" << c.host << "\" for \"" << c.user << '"';
}

class ErpPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(ErpPageTest, AddressFromTheHostSettingWithThePseudoAsOneValue)
{
    const auto url =
        ErpPages::address(GetParam().page, QString::fromUtf8(GetParam().host), QString::fromUtf8(GetParam().user));
    if (!GetParam().address) {
        EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
        return;
    }
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromUtf8(GetParam().address));
}

const char *const erp = "https://erp.velmarine.test";
INSTANTIATE_TEST_SUITE_P(
    Pages, ErpPageTest,
    ::testing::Values(PageCase{ErpPage::dashboard, erp, "lea", "https://erp.velmarine.test/base.php?dashboard"},
                      PageCase{ErpPage::postIt, erp, "lea", "https://erp.velmarine.test/taches.php?view=4&body=lea"},
                      PageCase{ErpPage::reservations, erp, "lea", "https://erp.velmarine.test/equipment-calendar/"},
                      PageCase{ErpPage::absences, erp, "lea", "https://erp.velmarine.test/conges.php?view=2"},
                      PageCase{ErpPage::expenseNotes, erp, "lea", "https://erp.velmarine.test/suivi_ndf.php?body=lea"},
                      PageCase{ErpPage::postIt, erp, "", "https://erp.velmarine.test/taches.php?view=4&body="},
                      PageCase{ErpPage::expenseNotes, "http://127.0.0.1:8080/", "léa&view=1 #x+y",
                               "http://127.0.0.1:8080/suivi_ndf.php?body=l%C3%A9a%26view%3D1%20%23x%2By"},
                      PageCase{ErpPage::dashboard, "", "lea", nullptr},
                      PageCase{ErpPage::dashboard, "erp.velmarine.test", "lea", nullptr},
                      PageCase{ErpPage::dashboard, "http://erp.velmarine.test", "lea", nullptr},
                      PageCase{ErpPage::dashboard, "https://user:secret@erp.velmarine.test", "lea", nullptr},
                      PageCase{ErpPage::dashboard, "https://erp.velmarine.test/erp", "lea", nullptr},
                      PageCase{ErpPage::dashboard, "https://erp.velmarine.test?x=1", "lea", nullptr}));

TEST(ErpPages, SidebarLabelsInOrder)
{
    QStringList labels;
    for (ErpPage page : ErpPages::all())
        labels.append(ErpPages::label(page));
    EXPECT_EQ(labels, (QStringList{"> Dashboard", "> Post-it", "> Réservations", "> Absences", "> Notes de frais"}));
}

struct UrlCase {
    const char *argument;
    const char *url;
    bool calendarFile;
    const char *logged;
};

void PrintTo(const UrlCase &c, std::ostream *os)
{
    *os << c.argument;
}

class OpenedUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenedUrlTest, ArgumentsBecomeUrlsAndOnlyLocalIcsFilesAreCalendarFiles)
{
    const QUrl url = OpenedUrls::fromArgument(QString::fromUtf8(GetParam().argument));
    EXPECT_EQ(url.toString(), QString::fromUtf8(GetParam().url));
    EXPECT_EQ(OpenedUrls::isCalendarFile(url), GetParam().calendarFile);
    // What goes to the import: any path ending in ".ics" exactly.
    EXPECT_EQ(OpenedUrls::hasCalendarExtension(url), QByteArrayView(GetParam().url).endsWith(".ics"));
    EXPECT_EQ(OpenedUrls::forLog(url), QString::fromUtf8(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, OpenedUrlTest,
    ::testing::Values(
        UrlCase{"/home/lea/Réunion.ics", "file:///home/lea/Réunion.ics", true, "file:///home/lea/Réunion.ics"},
        UrlCase{"/home/lea/planning.tar.ics", "file:///home/lea/planning.tar.ics", true,
                "file:///home/lea/planning.tar.ics"},
        UrlCase{"/home/lea/REUNION.ICS", "file:///home/lea/REUNION.ICS", false, "file:///home/lea/REUNION.ICS"},
        UrlCase{"/home/lea/notes.txt", "file:///home/lea/notes.txt", false, "file:///home/lea/notes.txt"},
        UrlCase{"https://cal.example.test/agenda.ics", "https://cal.example.test/agenda.ics", false,
                "https://cal.example.test/agenda.ics"},
        UrlCase{"http://127.0.0.1:5555/callback?code=SECRET#frag", "http://127.0.0.1:5555/callback?code=SECRET#frag",
                false, "http://127.0.0.1:5555/callback"}));

} // namespace
