// Whose sprints a week load asks for.

#include "testsupport.h"
#include "weekpeople.h"

namespace {

using records::User;

// Users ana and ana2 share the pseudo "ana", dan's firm text is "interne" and eve's is empty; the
// cases below rely on each of these differences.
const User ana{"1", "ana", "7_tisserans", "FF0000"};
const User bob{"2", "bob", "mira_solne", "00FF00"};
const User cid{"3", "cid", "7_tisserans", "0000FF"};
const User dan{"4", "dan", "interne", ""};
const User eve{"5", "eve", "", ""};
const User ana2{"6", "ana", "7_tisserans", "123456"}; // a second record with the same pseudo
// The users the load draws from, in this order: own-firm people follow the chosen ones in this
// order, and "ana" appears only once although two records carry it.
const QList<User> users{ana, bob, cid, dan, eve, ana2};

// One row of the table: `name` labels the failure output, `chosen` is the picked set, `userEntity`
// the signed-in user's firm text and `expected` the pseudos in load order.
struct PeopleCase {
    const char *name;
    QSet<User> chosen;
    QString userEntity;
    QStringList expected;
};

class WeekPeopleTest : public ::testing::TestWithParam<PeopleCase> {};

// For example, own firm mira_solne with ana chosen gives ana, then bob, dan and eve, because dan's
// "interne" and eve's empty text load with the mira_solne firm.
TEST_P(WeekPeopleTest, ChosenPeopleThenTheOwnFirmOnce)
{
    const PeopleCase c = GetParam();
    EXPECT_EQ(WeekPeople::forWeekLoad(c.chosen, users, c.userEntity), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Firms, WeekPeopleTest,
    ::testing::Values(PeopleCase{"own firm tisserans", {bob}, "7_tisserans", {"bob", "ana", "cid"}},
                      PeopleCase{"unknown firm text counts as tisserans", {bob}, "foo", {"bob", "ana", "cid"}},
                      PeopleCase{"empty firm text counts as tisserans", {}, "", {"ana", "cid"}},
                      PeopleCase{"chosen own-firm person once", {cid}, "7_tisserans", {"cid", "ana"}},
                      // "interne" and texts that name no firm load with the other firm.
                      PeopleCase{"own firm mira_solne", {ana}, "mira_solne", {"ana", "bob", "dan", "eve"}},
                      PeopleCase{"own firm interne, nobody chosen", {}, "interne", {}}));

// With an "interne" own firm no firm members are added, and the expected list is built by walking
// the same QSet, so only the set's own iteration order is required.
TEST(WeekPeople, InterneLoadsOnlyTheChosenPeopleInSetOrder)
{
    const QSet<User> chosen{bob, dan};
    QStringList expected;
    for (const User &u : chosen)
        expected.append(u.pseudo);
    EXPECT_EQ(WeekPeople::forWeekLoad(chosen, users, QStringLiteral("interne")), expected);
}

// ownFirm matches case by case: "Interne" with a capital falls back to tisserans, while loadFirm
// counts "interne" and empty entity texts as miraSolene.
TEST(WeekPeople, FirmsOfTheLoad)
{
    EXPECT_EQ(WeekPeople::ownFirm(QStringLiteral("interne")), records::EntityType::interne);
    EXPECT_EQ(WeekPeople::ownFirm(QStringLiteral("mira_solne")), records::EntityType::miraSolene);
    EXPECT_EQ(WeekPeople::ownFirm(QStringLiteral("Interne")), records::EntityType::tisserans);
    EXPECT_EQ(WeekPeople::loadFirm(ana), records::EntityType::tisserans);
    EXPECT_EQ(WeekPeople::loadFirm(dan), records::EntityType::miraSolene);
    EXPECT_EQ(WeekPeople::loadFirm(eve), records::EntityType::miraSolene);
}

} // namespace
