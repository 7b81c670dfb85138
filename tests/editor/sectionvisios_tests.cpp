// The editor's "Description et Visio" section with an account signed in through the loopback
// fake Google (memory keychain): the links found on appear, the meeting created for the
// sprint as edited and its addresses appended to the description, the open buttons, the
// create button disabled while its request runs, a reply after the sheet closed dropped, and
// a failed request that changes nothing.

#include "editortest.h"
#include "googleenvironment.h"
#include "googlesignin.h"
#include "sectionvisiosview.h"
#include "serviceslots.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {
// Scopes passed to signIn in SetUp. Every test starts from an account signed in with both calendar
// scopes.
const QStringList calendarScopes{QStringLiteral("https://www.googleapis.com/auth/calendar"),
                                 QStringLiteral("https://www.googleapis.com/auth/calendar.events")};
// The Meet and event addresses the fake is expected to give for the first meeting it creates.
// Tests that create a meeting in more than one pass compare against the section's own links
// instead.
const QString meeting1 = FakeGoogle::meetLink(1);
const QString event1 = FakeGoogle::eventLink(1);
} // namespace

// Points the editor's settings at the loopback fake and signs the account in before each test. It
// then swaps the browser opener so that later clicks only record addresses in opened.
class VisiosSectionTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so settings exists before the fake's Google addresses are
        // copied into it.
        EditorTest::SetUp();
        // The editor's store settings carry the Google addresses of the fake.
        for (const QString &key :
             QStringList{"googleAuthURL", "googleTokenURL", "googleUserInfoURL", "googleCalendarURL"})
            settings->setValue(key, env.settings->value(key));
        // The sign-in follows the authorisation page; then links are only recorded.
        account.setRedirectTimeout(5s);
        // The following browser stays only for the sign-in. The recording opener set just after it
        // replaces it for everything the test clicks.
        BrowserOpenerSlot::setShared(std::make_unique<FollowingBrowser>());
        // ASSERT inside SetUp stops the test if the sign-in has no value after 15 s. That bound is
        // larger than the 5 s redirect timeout, so the timeout can fire first.
        ASSERT_TRUE(runTask(account.signIn(calendarScopes), 15s).has_value());
        BrowserOpenerSlot::setShared(std::make_unique<RecordingOpener>(&opened));
        // Clears the log so the sign-in's own traffic is not part of what the tests count.
        env.google.clearLog();
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        // Runs after the base teardown, so anything the editor does while closing down is included
        // in the check that the environment reports no sightings.
        EXPECT_THAT(env.secretSightings(), IsEmpty());
    }

    // Opens the sheet as the grid does, with the signed-in account, and waits for the section.
    SectionVisiosView &openSignedIn(const Sprint &sprint)
    {
        // openerSprint mirrors what the opener would hold. It starts as the given sprint and is
        // replaced on each sprintChanged.
        openerSprint = sprint;
        // Edition mode with counting callbacks. The signed-in account is passed last so that the
        // sheet shows the visio section instead of the plain description.
        sheet = new SprintView(
            store(), sprint, SprintViewType::edition,
            {.result = [this] { ++results; }, .remove = [this] { ++removes; }, .cancel = [this] { ++cancels; }},
            nullptr, &account);
        QObject::connect(sheet, &SprintView::sprintChanged, [this](const Sprint &s) { openerSprint = s; });
        sheet->present();
        // EXPECT rather than ASSERT here, because gtest's ASSERT macros only work in functions
        // returning void and this helper returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        // The section appears asynchronously, so this spins for up to 5 s until the sheet has it.
        EXPECT_TRUE(
            testing_support::spinUntil([&] { return section<SectionVisiosView>(Section::descriptionVisio); }, 5s));
        return *section<SectionVisiosView>(Section::descriptionVisio);
    }
    using Section = SprintView::Section;
    // Only requests to the primary calendar's events path, so other traffic to the fake does not
    // change the counts.
    QList<FakeGoogle::Logged> events() const { return env.google.requests("/calendar/v3/calendars/primary/events"); }

    // Declaration order matters: account's initializer reads env and secrets, and members are
    // built in declaration order, so both must come before it.
    GoogleEnvironment env;
    MemorySecretStore secrets;
    GoogleSignInClient account{{env.google.clientId, {}}, *env.settings, secrets};
};

TEST_F(VisiosSectionTest, CreatesTheMeetingForTheEditedSprintAndAppendsItsLinks)
{
    Sprint sprint = storedSprint();
    sprint.description = QStringLiteral("abc");
    SectionVisiosView &view = openSignedIn(sprint);
    // With a signed-in account, descriptionVisio replaces description and comes before date.
    EXPECT_EQ(sheet->shownSections(),
              (QList<Section>{Section::title, Section::team, Section::descriptionVisio, Section::date}));
    EXPECT_EQ(view.title(), QStringLiteral("Description et Visio"));
    EXPECT_TRUE(view.createButton()->isVisible());
    EXPECT_FALSE(view.meetingButton()->isVisible());
    EXPECT_FALSE(view.eventButton()->isVisible());
    EXPECT_EQ(view.createButton()->accessibleName(), QStringLiteral("Créer une visio Google Meet"));
    EXPECT_EQ(view.createButton()->toolTip(), QStringLiteral("Créer une visio Google Meet"));

    // The request is sent from the sprint as edited, not as saved.
    state().editSprint([](Sprint &s) { s.title = QStringLiteral("Revue"); });
    // With userEntity set to "interne", the summary checked below starts with "Interne - "
    // followed by the edited title.
    settings->setValue(QStringLiteral("userEntity"), QStringLiteral("interne"));
    // One scripted 200 reply, held by the fake until releaseHeld, so the request stays in flight
    // while the button state is checked.
    env.google.scriptEvents({{200, std::nullopt, true}});
    QTest::mouseClick(view.createButton(), Qt::LeftButton);
    // Waits until the fake actually holds the request before looking at the button.
    ASSERT_TRUE(testing_support::spinUntil([&] { return env.google.heldCount() == 1; }, 5s));
    // While it runs, a second tap cannot send a second request.
    EXPECT_FALSE(view.createButton()->isEnabled());
    QTest::mouseClick(view.createButton(), Qt::LeftButton);
    // Gives any second request time to reach the fake before the count is checked.
    pumpEvents(50ms);
    EXPECT_EQ(events().size(), 1);
    // Only the summary prefix is pinned, because the rest of the body, starting with the times, is
    // not fixed by this test.
    EXPECT_TRUE(events().first().request.body.startsWith("{\"summary\":\"Interne - Revue\",\"start\":"));

    env.google.releaseHeld();
    ASSERT_TRUE(testing_support::spinUntil([&] { return view.meetLink().has_value(); }, 5s));
    // Layout of the result: the old description, " \n", the Meet link, " \n", the event link. For
    // "abc" that gives "abc \n" + meet + " \n" + event.
    const QString expected = QStringLiteral("abc \n") + meeting1 + QStringLiteral(" \n") + event1;
    EXPECT_EQ(state().sprint().description, expected);
    // The same text must reach the state, the opener's copy through sprintChanged, and the editor
    // widget.
    EXPECT_EQ(openerSprint.description, expected);
    EXPECT_EQ(view.editor()->toPlainText(), expected);
    EXPECT_EQ(view.meetLink(), meeting1);
    EXPECT_EQ(view.eventLink(), event1);
    EXPECT_FALSE(view.createButton()->isVisible());
    EXPECT_TRUE(view.meetingButton()->isVisible());
    EXPECT_TRUE(view.eventButton()->isVisible());
    EXPECT_EQ(view.meetingButton()->accessibleName(), QStringLiteral("Ouvrir la visio"));
    EXPECT_EQ(view.eventButton()->accessibleName(), QStringLiteral("Ouvrir l'événement"));
    // Nothing was saved: the links reach the back end with the save.
    EXPECT_EQ(fake.requestCount(QStringLiteral("/sprint/"), "PUT"), 0);

    // Clears earlier output so that only the two clicks' lines are compared.
    printed.clear();
    QTest::mouseClick(view.meetingButton(), Qt::LeftButton);
    QTest::mouseClick(view.eventButton(), Qt::LeftButton);
    // Recorded in click order: the meeting first, then the event.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(meeting1), QUrl(event1)}));
    // The printed event line carries a fixed address rather than event1, while opened holds event1
    // itself.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("open url ") + meeting1,
                                    QStringLiteral("open event link https://www.google.com/calendar/event")}));
}

TEST_F(VisiosSectionTest, AnEmptyDescriptionBecomesTheTwoLinks)
{
    // Two cases: no description at all, and an empty one. In both there is no leading text and no
    // leading separator.
    for (const std::optional<QString> &description : {std::optional<QString>(), std::optional<QString>(QString())}) {
        SCOPED_TRACE(description ? "empty" : "absent");
        Sprint sprint = storedSprint();
        sprint.description = description;
        SectionVisiosView &view = openSignedIn(sprint);
        // No reply is scripted here, so the fake answers with its default.
        QTest::mouseClick(view.createButton(), Qt::LeftButton);
        ASSERT_TRUE(testing_support::spinUntil([&] { return view.meetLink().has_value(); }, 5s));
        // Compared against the section's own links, because the second pass creates a second
        // meeting whose links need not be meeting1 and event1.
        EXPECT_EQ(state().sprint().description, *view.meetLink() + QStringLiteral(" \n") + *view.eventLink());
        // Deleting the sheet lets the next pass open a fresh one.
        delete sheet.data();
    }
}

TEST_F(VisiosSectionTest, LinksInTheDescriptionChooseTheButtons)
{
    struct Case {
        const char *description;
        bool create;
        bool meeting;
        bool event;
    };
    // The create button shows only when no meeting address is found. The Zoom case shows that any
    // meeting address counts, not only Meet. The event button needs an event page.
    const Case cases[] = {
        {"Ordre du jour", true, false, false},
        // An event page alone is not a meeting: the create button shows.
        {"https://www.google.com/calendar/event?eid=ZXZ0", true, false, false},
        {"https://meet.google.com/abc-defg-hij \nhttps://www.google.com/calendar/event?eid=ZXZ0", false, true, true},
        {"Visio : https://acme.zoom.us/j/123", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        Sprint sprint = storedSprint();
        sprint.description = QString::fromUtf8(c.description);
        SectionVisiosView &view = openSignedIn(sprint);
        EXPECT_EQ(view.createButton()->isVisible(), c.create);
        EXPECT_EQ(view.meetingButton()->isVisible(), c.meeting);
        EXPECT_EQ(view.eventButton()->isVisible(), c.event);
        delete sheet.data();
    }
}

TEST_F(VisiosSectionTest, AReplyAfterTheSheetClosedIsDropped)
{
    SectionVisiosView &view = openSignedIn(storedSprint());
    // The reply is held, so the sheet can be dismissed while the request is still running.
    env.google.scriptEvents({{200, std::nullopt, true}});
    QTest::mouseClick(view.createButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return env.google.heldCount() == 1; }, 5s));
    sheet->dismiss();
    // Taken after the dismiss, so any later change to openerSprint would come from the dropped
    // reply.
    const Sprint before = openerSprint;
    // The view may be deleted along with the sheet, so it is watched through a QPointer and read
    // only if still alive.
    const QPointer<SectionVisiosView> shown(&view);
    env.google.releaseHeld();
    // Waits until the fake has sent the reply. The 200 ms pump below then lets it arrive and be
    // handled.
    ASSERT_TRUE(testing_support::spinUntil([&] { return env.google.heldCount() == 0; }, 5s));
    pumpEvents(200ms);
    EXPECT_EQ(openerSprint, before);
    if (shown) {
        EXPECT_EQ(shown->meetLink(), std::nullopt);
    }
    // storedSprint carries no description, so a description appearing here would mean the links
    // were appended.
    EXPECT_FALSE(openerSprint.description.has_value());
}

TEST_F(VisiosSectionTest, AFailedRequestChangesNothingAndTheButtonComesBack)
{
    Sprint sprint = storedSprint();
    sprint.description = QStringLiteral("abc");
    SectionVisiosView &view = openSignedIn(sprint);
    // A 200 reply whose conference data has no entry points, so there is no Meet link to take.
    env.google.scriptEvents({{200, QByteArray(R"({"htmlLink":"x","conferenceData":{"entryPoints":[]}})")}});
    printed.clear();
    QTest::mouseClick(view.createButton(), Qt::LeftButton);
    // The button is enabled again once the request has finished, even though it failed.
    ASSERT_TRUE(testing_support::spinUntil([&] { return view.createButton()->isEnabled(); }, 5s));
    EXPECT_TRUE(printed.contains(QStringLiteral("Aucun lien Meet trouvé.")));
    // The description keeps "abc" with nothing appended.
    EXPECT_EQ(state().sprint().description, QStringLiteral("abc"));
    EXPECT_TRUE(view.createButton()->isVisible());
    EXPECT_EQ(view.meetLink(), std::nullopt);
}
