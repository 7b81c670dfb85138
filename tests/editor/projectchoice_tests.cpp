// The project and rate-card choice against a store on the loopback fake back end: the firm
// segments, the validity of the choice, what reaches the sprint, and the rate-card fetches.

#include "projectchoicetest.h"

#include <QSignalSpy>

using records::EntityType;

TEST_F(ProjectChoiceTest, ListsTheCachedProjectsOfTheChosenFirm)
{
    ProjectChoice &c = choice();
    EXPECT_TRUE(c.projects().isEmpty());
    c.showSection();
    // Unless a "userEntity" setting says otherwise, the section opens on the tisserans segment,
    // where only 10, 11 and 12 pass: 20 is internal, 30 belongs to another firm, and 40 has no
    // is_internal.
    EXPECT_EQ(c.entity(), EntityType::tisserans); // "userEntity" absent
    EXPECT_EQ(ids(c.projects()), (QStringList{"10", "11", "12"}));
    EXPECT_TRUE(state().changeProjectIsValid()); // the segment did not change
    c.setEntity(EntityType::interne);
    // Project 20 is listed under the internal segment because its firm is the user's default one
    // and its is_internal is "1".
    EXPECT_EQ(ids(c.projects()), (QStringList{"20"}));
    c.setEntity(EntityType::miraSolene);
    // Project 30 is the only seeded project whose legal_entity is "mira_solne".
    EXPECT_EQ(ids(c.projects()), (QStringList{"30"}));

    c.setEntity(EntityType::tisserans);
    c.setSearchText("CHARTE");
    // The search ignores case, so "CHARTE" finds "Charte graphique" and nothing else.
    EXPECT_EQ(ids(c.filteredProjects()), (QStringList{"12"}));
    c.setSearchText("e");
    // "e" occurs in "Site vitrine", "Catalogue" and "Charte graphique", so all three stay.
    EXPECT_EQ(ids(c.filteredProjects()), (QStringList{"10", "11", "12"}));
    c.clearSearch();
    EXPECT_EQ(ids(c.filteredProjects()), (QStringList{"10", "11", "12"}));
    EXPECT_EQ(fake.requestCount(), 0); // the list comes from the key-value copy alone

    // Showing the section again starts it afresh.
    c.setSearchText("site");
    c.selectProject("10");
    c.hideSection();
    // Hiding and then showing the section clears both the search text and the selection, so the
    // filtered list is the whole segment again.
    c.showSection();
    EXPECT_EQ(c.searchText(), QString());
    EXPECT_EQ(c.selectedProject(), std::nullopt);
    EXPECT_EQ(ids(c.filteredProjects()), (QStringList{"10", "11", "12"}));

    // Once the key-value copy cannot be read, showing the section again gives an empty list
    // instead of keeping the previous one.
    syncStore->setData("projectsData", "garbage");
    c.showSection();
    EXPECT_TRUE(c.projects().isEmpty());
}

TEST_F(ProjectChoiceTest, OpensOnTheUsersFirmAndThatIsAChangeOfFirm)
{
    settings->setValue("userEntity", "mira_solne");
    ProjectChoice &c = choice();
    // The spy counts validity changes. Opening on a firm other than the default one turns validity
    // from true to false exactly once.
    QSignalSpy valid(&state(), &EditorState::changeProjectIsValidChanged);
    c.showSection();
    EXPECT_EQ(c.entity(), EntityType::miraSolene);
    EXPECT_EQ(ids(c.projects()), (QStringList{"30"}));
    EXPECT_FALSE(state().changeProjectIsValid()); // the sprint cannot be saved before a project is chosen
    EXPECT_EQ(valid.count(), 1);
    // The internal segment follows the user's firm, and no seeded project is both of mira_solne
    // and internal.
    c.setEntity(EntityType::interne);
    EXPECT_TRUE(c.projects().isEmpty()); // internal projects of Mirasolene: none
}

// All steps share one choice, so each step starts from the state the previous one left. A
// rate-card project stays invalid until one of its lines is chosen. Choosing the project or line
// that is already selected does not count as a change, so after leaving the firm and coming back,
// choosing 10 again leaves the choice invalid.
TEST_F(ProjectChoiceTest, ValidityTransitions)
{
    ProjectChoice &c = choice();
    struct Step {
        const char *event;
        std::function<void()> act;
        bool valid;
    };
    const Step steps[] = {
        {"editor opened", [] {}, true},
        {"section shown on the user's firm", [&] { c.showSection(); }, true},
        {"chosen project not in the list", [&] { c.selectProject("30"); }, false},
        {"plain project", [&] { c.selectProject("10"); }, true},
        {"change of firm", [&] { c.setEntity(EntityType::interne); }, false},
        {"back to the firm", [&] { c.setEntity(EntityType::tisserans); }, false},
        {"same project again: no change of selection", [&] { c.selectProject("10"); }, false},
        {"rate-card project", [&] { c.selectProject("11"); }, false},
        {"its lines arrive", [&] { ASSERT_TRUE(linesOf("11")); }, false},
        {"a line", [&] { c.selectRateCard("111"); }, true},
        {"the same line again", [&] { c.selectRateCard("111"); }, true},
        {"another line", [&] { c.selectRateCard("112"); }, true},
        {"plain project after a line", [&] { c.selectProject("10"); }, true},
        {"change of firm by the segment's synchronisation",
         [&] {
             // Moving the user's firm and showing the section again changes the opening segment,
             // which counts as a change of firm with no project chosen in it.
             settings->setValue("userEntity", "mira_solne");
             c.showSection();
         },
         false},
    };
    for (const auto &step : steps) {
        // Failures are labelled with the step's event, since every step checks the same validity
        // flag.
        SCOPED_TRACE(step.event);
        step.act();
        EXPECT_EQ(state().changeProjectIsValid(), step.valid);
    }
}

TEST_F(ProjectChoiceTest, APlainProjectGoesIntoTheSprint)
{
    ProjectChoice &c = choice();
    c.showSection();
    // An earlier line is planted so the test can check that a plain project clears it to an empty
    // string, not to nullopt.
    editSprint([](records::Sprint &s) { s.project_rate_card_id = "111"; }); // a line of an earlier choice
    c.selectProject("10");
    EXPECT_EQ(sprint().project_id, "10");
    // Choosing a project drops the quote reference "15" that newSprint set.
    EXPECT_EQ(sprint().proposal_id, std::nullopt);
    EXPECT_EQ(sprint().project_rate_card_id, ""); // never another project's line
    EXPECT_EQ(sprint().title, "Site vitrine");    // the title was empty
    // A plain project fetches no rate-card lines.
    EXPECT_TRUE(state().rateCards().isEmpty());

    editSprint([](records::Sprint &s) { s.title = "Réunion"; });
    c.setEntity(EntityType::interne);
    c.selectProject("20");
    // A title the user has set is kept; only an empty title is filled from the project.
    EXPECT_EQ(sprint().title, "Réunion");
    EXPECT_EQ(sprint().project_id, "20");
    EXPECT_TRUE(state().changeProjectIsValid());
}

TEST_F(ProjectChoiceTest, ARateCardProjectWaitsForALine)
{
    ProjectChoice &c = choice();
    c.showSection();
    const records::Sprint before = sprint();
    c.selectProject("11");
    EXPECT_TRUE(sprint() == before); // nothing reaches the sprint before a line
    ASSERT_TRUE(linesOf("11"));
    EXPECT_EQ(ids(state().rateCards()), (QStringList{"111", "112"}));
    EXPECT_EQ(state().message(), std::nullopt);
    // Choosing the project sent exactly one rate-card request.
    EXPECT_EQ(fake.requestCount("/project-rate-card/"), 1);

    c.selectRateCard("112");
    // The empty title is filled from the chosen line's label, not from the project's title
    // "Catalogue".
    EXPECT_EQ(sprint().title, "Unités de test"); // the title was empty
    EXPECT_EQ(sprint().project_id, "11");
    EXPECT_EQ(sprint().project_rate_card_id, "112");
    EXPECT_EQ(sprint().proposal_id, std::nullopt);
    EXPECT_TRUE(state().changeProjectIsValid());

    // The unit filter narrows the column, not the lines.
    c.setFilterUnit(true);
    // With the unit filter on, the second column entry shows no line and a dimmed title, yet the
    // editor's state still holds both lines.
    const auto column = c.rateCardColumn();
    ASSERT_EQ(column.size(), 2);
    EXPECT_TRUE(column[1].visibleLines.isEmpty());
    EXPECT_EQ(column[1].titleOpacity, 0.3);
    EXPECT_EQ(state().rateCards().size(), 2);
}

TEST_F(ProjectChoiceTest, TheChosenLineOfAnEarlierVisitDoesNotCompleteTheChoice)
{
    ProjectChoice &c = choice();
    c.showSection();
    c.selectProject("11");
    ASSERT_TRUE(linesOf("11"));
    c.selectRateCard("111");
    c.selectProject("12");
    ASSERT_TRUE(linesOf("12"));
    c.selectProject("11");
    ASSERT_TRUE(linesOf("11"));
    // The highlight of 111 survives the round trip through project 12, but coming back to 11 is
    // itself a change of project, so the choice is invalid until a line is chosen anew.
    EXPECT_EQ(c.selectedRateCard(), "111"); // still highlighted
    EXPECT_FALSE(state().changeProjectIsValid());
    c.selectRateCard("111"); // already the selected line: not acted upon
    EXPECT_FALSE(state().changeProjectIsValid());
    c.selectRateCard("112");
    EXPECT_TRUE(state().changeProjectIsValid());
    EXPECT_EQ(sprint().project_rate_card_id, "112");
}

TEST_F(ProjectChoiceTest, ALateReplyForAnotherProjectIsIgnored)
{
    ProjectChoice &c = choice();
    c.showSection();
    // Project 11's reply is held back, so project 12's reply arrives first.
    ASSERT_TRUE(chooseHeldBack("11"));
    c.selectProject("12");
    ASSERT_TRUE(linesOf("12"));

    // While project 12 is chosen, the lines shown are its own: choose one.
    c.selectRateCard("121");
    EXPECT_EQ(sprint().project_id, "12");
    EXPECT_EQ(sprint().project_rate_card_id, "121");
    EXPECT_TRUE(state().changeProjectIsValid());

    deliverHeldReply(fake);
    EXPECT_EQ(c.rateCardsProject(), "12");
    EXPECT_EQ(ids(state().rateCards()), (QStringList{"121", "122"}));
    EXPECT_EQ(sprint().project_rate_card_id, "121");
    EXPECT_TRUE(state().changeProjectIsValid());
    EXPECT_EQ(fake.requestCount("/project-rate-card/"), 2);
}

TEST_F(ProjectChoiceTest, LinesOfAnotherProjectCannotBeChosen)
{
    ProjectChoice &c = choice();
    c.showSection();
    c.selectProject("12");
    ASSERT_TRUE(linesOf("12"));
    // The next reply is held, so project 12's lines stay shown while 11 is selected.
    holdRateCards(fake);
    c.selectProject("11"); // project 12's lines stay on screen until the reply
    EXPECT_FALSE(c.linesMatchSelection());
    EXPECT_EQ(c.rateCardsProject(), "12");
    const records::Sprint before = sprint();
    // A line of the previous project is refused: the sprint is unchanged and no line becomes
    // selected.
    c.selectRateCard("121");
    EXPECT_TRUE(sprint() == before);
    EXPECT_EQ(c.selectedRateCard(), std::nullopt);
    EXPECT_FALSE(state().changeProjectIsValid());
    ASSERT_TRUE(releaseRateCards(fake));
    ASSERT_TRUE(linesOf("11"));
    EXPECT_TRUE(c.linesMatchSelection());
}

TEST_F(ProjectChoiceTest, AFailedFetchShowsTheErrorAndLeavesNoLine)
{
    ProjectChoice &c = choice();
    c.showSection();
    c.selectProject("12");
    ASSERT_TRUE(linesOf("12"));
    QSignalSpy message(&state(), &EditorState::messageChanged);
    // Status 500 makes the next rate-card GET fail.
    fake.script("GET", "/project-rate-card/", FakeBackend::Script().withStatus(500));
    c.selectProject("11");
    ASSERT_TRUE(message.wait(5000));
    ASSERT_TRUE(state().message());
    EXPECT_TRUE(state().message()->startsWith("Erreur: ")) << state().message()->toStdString();
    // "Erreur: " is 8 characters, so a size above 8 means some error text follows the prefix.
    EXPECT_GT(state().message()->size(), 8);
    EXPECT_TRUE(state().rateCards().isEmpty()); // project 12's lines are gone
    EXPECT_EQ(c.rateCardsProject(), std::nullopt);
    EXPECT_TRUE(c.rateCardColumn().isEmpty());
    c.selectRateCard("121");
    // The refused line leaves project_rate_card_id at nullopt, since newSprint never set it.
    EXPECT_EQ(sprint().project_rate_card_id, std::nullopt);
    EXPECT_FALSE(state().changeProjectIsValid());

    // A plain project leaves the error line; a later successful fetch clears it.
    c.selectProject("10");
    // Choosing a plain project sends no fetch, so the earlier error stays shown.
    EXPECT_TRUE(state().message());
    c.selectProject("12");
    ASSERT_TRUE(linesOf("12"));
    EXPECT_EQ(state().message(), std::nullopt);

    // The line is the editor's: a fetch takes down its own error only.
    state().showWriteError("Écriture refusée");
    c.selectProject("11");
    ASSERT_TRUE(linesOf("11"));
    // A successful fetch clears only an error that a fetch raised, so the write error stays.
    EXPECT_EQ(state().message(), "Écriture refusée");
}

TEST_F(ProjectChoiceTest, AReplyAfterTheSectionWasHiddenIsIgnored)
{
    ProjectChoice &c = choice();
    c.showSection();
    ASSERT_TRUE(chooseHeldBack("11"));
    c.hideSection();
    deliverHeldReply(fake);
    // The held reply for 11 arrives after hideSection and is dropped, leaving no lines.
    EXPECT_TRUE(state().rateCards().isEmpty());
}

TEST_F(ProjectChoiceTest, ReloadRefreshesTheCacheForTheNextListing)
{
    ProjectChoice &c = choice();
    c.showSection();
    fake.seed("Project", QJsonArray{projectJson("13", "Affiche", "7_tisserans", "0", "0"),
                                    projectJson("10", "Site vitrine", "7_tisserans", "0", "0")});
    // A reload makes one /project/ request and writes the result to the cache.
    runTask(c.reloadProjects());
    EXPECT_EQ(fake.requestCount("/project/"), 1);
    EXPECT_EQ(ids(c.projects()), (QStringList{"10", "11", "12"})); // the list on screen stays
    c.setEntity(EntityType::interne);
    // Leaving the segment and coming back lists it again from the refreshed cache.
    c.setEntity(EntityType::tisserans);
    EXPECT_EQ(ids(c.projects()), (QStringList{"13", "10"})); // sorted by title by the fetch

    fake.script("GET", "/project/", FakeBackend::Script().withStatus(500));
    // A failed reload does not throw and keeps the cached list.
    EXPECT_NO_THROW(runTask(c.reloadProjects()));
    EXPECT_EQ(ids(c.projects()), (QStringList{"13", "10"}));
}
