// What the editor sends, against the loopback back end: a creation for three people, an
// edit that removes one person and adds another, a refused save, a double press, a reply
// that comes after the sheet closed, and the booking with its keys, its new id and its
// refused reply.

#include "bookingfooter.h"
#include "editortest.h"
#include "personcapsule.h"
#include "projectlistcolumn.h"
#include "projectsearchsection.h"
#include "schedulechanges.h"
#include "sectiondateview.h"
#include "sectiondescriptionview.h"
#include "sectionequipmentview.h"
#include "sectionteamview.h"
#include "sectiontitleview.h"
#include "sectionvisiosview.h"
#include "segmentedpicker.h"
#include "sprintfooter.h"
#include "switchtoggle.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

using Section = SprintView::Section;

// Drives the sheet the way a user would: seed and load a week, tap team chips, type a title, and
// wait for the footer's write to finish, all against the fake back end.
class EditorWritesTest : public EditorTest {
protected:
    // The fields match storedSprint(), so a loaded row equals the fixture sprint apart from its
    // id, person and title.
    static QJsonObject sprintJson(const char *id, const char *person, const char *title = "Atelier marque")
    {
        return QJsonObject{{"id", id},
                           {"title", title},
                           {"time", 0.375},
                           {"start_date", "2026-03-03"},
                           {"start_hour", "14:00"},
                           {"end_date", "2026-03-03"},
                           {"end_hour", "17:00"},
                           {"assigned_people", person},
                           {"project_id", "12"},
                           {"proposal_id", "0"},
                           {"last_update", "2026-02-27 10:00:00"}};
    }
    // Loads the week of the seeded sprints (merged in multi-user mode).
    void loadWeek(const QJsonArray &sprints)
    {
        // Selecting every agency person before the fetch makes the week load merge rows that
        // differ only by person. Clearing the log afterwards leaves only the editor's writes for
        // writeSummary and writeData.
        fake.seed("Sprint", sprints);
        const QList<User> people = agency();
        runTask(store().changes().setSelectPeople(QSet<User>(people.cbegin(), people.cend())));
        runTask(store().fetchWeekSprints({"hugo", "ines", "lea"}, clock->now(), false));
        fake.clearLog();
    }
    // Looks up the store's displayed list, where merged rows appear once under the id of the first
    // one.
    std::optional<Sprint> displayed(const QString &id)
    {
        for (const Sprint &s : store().sprints()) {
            if (s.id == id)
                return s;
        }
        return std::nullopt;
    }
    // A missing chip records a non-fatal failure, so the test continues and fails later on its
    // expectations.
    void tap(const QString &pseudo)
    {
        for (PersonCapsule *c : section<SectionTeamView>(Section::team)->chips()) {
            if (c->person().pseudo == pseudo) {
                QTest::mouseClick(c, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no chip " << pseudo.toStdString();
    }
    // The text is selected first, so the typed characters replace the title instead of being
    // appended to it.
    void typeTitle(const QString &text)
    {
        QLineEdit *field = section<SectionTitleView>(Section::title)->titleField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    QPushButton *saveButton() { return sheet->footer()->saveButton(); }
    // Returns false after 5 s if the footer is still saving; callers ASSERT on it so a stuck write
    // stops the test.
    bool waitForSaveEnd()
    {
        return testing_support::spinUntil([&] { return !sheet->footer()->isSaving(); }, 5s);
    }
};

TEST_F(EditorWritesTest, CreationForThreePeopleSendsThreeCreates)
{
    // The draft has nobody assigned, so preselection picks the current user lea from settings; the
    // two taps bring the team to three people.
    open(draftSprint(), SprintViewType::creation);
    typeTitle("Revue de maquettes");
    tap("ines");
    tap("hugo");
    EXPECT_EQ(state().selectPeople(), (QSet<User>{hugo, ines, lea}));
    ASSERT_TRUE(saveButton()->isEnabled());
    // The window's Ctrl+End, outside any text field.
    QTest::keyClick(static_cast<QWidget *>(sheet->footer()), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));

    // One create per person, in pseudo order, regardless of the order of the taps.
    EXPECT_EQ(writeSummary(fake), (QStringList{"POST create hugo", "POST create ines", "POST create lea"}));
    for (const QJsonObject &data : writeData()) {
        EXPECT_EQ(data["sprint_name"].toString(), QStringLiteral("Revue de maquettes"));
        EXPECT_EQ(data["project_id"].toString(), QStringLiteral("144")) << "no project: the firm's default";
        EXPECT_EQ(data["start_date"].toString(), QStringLiteral("2026-03-03"));
        EXPECT_EQ(data["start_hour"].toString(), QStringLiteral("14:00"));
        EXPECT_EQ(data["end_hour"].toString(), QStringLiteral("17:00"));
        // A creation carries no id. The draft's placeholder "x" shows up only in the diagnostics
        // line checked below.
        EXPECT_FALSE(data.contains("id"));
    }
    EXPECT_EQ(results, 1);
    EXPECT_EQ(cancels + removes, 0);
    EXPECT_TRUE(std::any_of(printed.cbegin(), printed.cend(), [](const QString &l) {
        return l.startsWith("sprintSave {") && l.contains("\"id\":\"x\"");
    }));
    EXPECT_EQ(fake.collection("Sprint").size(), 3);
}

// Ctrl+End saves from whichever field holds the focus, those that take Ctrl+End for
// themselves (text fields, the description, the date and time pickers) included.
TEST_F(EditorWritesTest, CtrlEndSavesFromEveryKindOfField)
{
    // allDay clears the draft's hours so the all-day switch can hold the focus, and signedIn sets
    // up the account that makes the video-meeting section appear.
    struct Case {
        const char *field;
        bool allDay = false;
        bool signedIn = false;
        // Brings the field on screen when needed and gives it the focus; returns it.
        std::function<QWidget *()> focus;
    };
    const auto focused = [](QWidget *w) {
        w->setFocus(Qt::TabFocusReason);
        return w;
    };
    const QList<Case> cases{
        {"title", false, false, [&] { return focused(section<SectionTitleView>(Section::title)->titleField()); }},
        {"project search field", false, false,
         [&] {
             QTest::mouseClick(section<SectionTitleView>(Section::title)->searchButton(), Qt::LeftButton);
             auto *search = section<ProjectSearchSection>(Section::projectSearch);
             // Returns null when the section did not appear, so the ASSERT_NE below fails the case
             // instead of crashing.
             return search ? focused(search->projectColumn()->searchField()) : nullptr;
         }},
        {"description", false, false,
         [&] { return focused(section<SectionDescriptionView>(Section::description)->editor()); }},
        {"video-meeting description", false, true,
         [&] {
             // The sign-in is restored asynchronously after the sheet opens, so the section may
             // only appear after this wait.
             testing_support::spinUntil([&] { return state().isSignedIn(); }, 2s);
             auto *visio = section<SectionVisiosView>(Section::descriptionVisio);
             return visio ? focused(visio->editor()) : nullptr;
         }},
        {"day picker", false, false, [&] { return focused(section<SectionDateView>(Section::date)->dayPicker()); }},
        {"day picker's open calendar", false, false,
         [&] {
             QDateEdit *day = section<SectionDateView>(Section::date)->dayPicker();
             // A click on its arrow opens the calendar.
             QTest::mouseClick(day, Qt::LeftButton, Qt::NoModifier, QPoint(day->width() - 6, day->height() / 2));
             return day->calendarWidget()->isVisible() ? QApplication::focusWidget() : nullptr;
         }},
        {"start picker", false, false, [&] { return focused(section<SectionDateView>(Section::date)->startPicker()); }},
        {"end picker", false, false, [&] { return focused(section<SectionDateView>(Section::date)->endPicker()); }},
        {"all-day switch", true, false,
         [&] { return focused(section<SectionDateView>(Section::date)->allDaySwitch()); }},
        {"firm segment", false, false,
         [&] { return focused(section<SectionTeamView>(Section::team)->firmPicker()->segments().first()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // The account is reset on every pass, so only the video-meeting case opens signed in.
        signInClient.account.reset();
        if (c.signedIn)
            signInClient.account = GoogleUser{QStringLiteral("lea@velmarine.test")};
        Sprint draft = draftSprint();
        if (c.allDay) {
            draft.start_hour.reset();
            draft.end_hour.reset();
        }
        open(draft, SprintViewType::creation);
        typeTitle("Revue");
        QWidget *field = c.focus();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), field);
        ASSERT_TRUE(saveButton()->isEnabled());
        // The log and the counter are cleared after opening and focusing, so the checks below see
        // only the Ctrl+End save.
        fake.clearLog();
        results = 0;

        // The event filter counts the key presses that reach the field. Zero proves the sheet
        // consumed the shortcut before the field saw it.
        KeyCounter counter(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(counter.presses, 0) << "the sheet's key, not the field's";
        EXPECT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
        EXPECT_EQ(writeSummary(fake), QStringList{"POST create lea"});
        // Each case needs a fresh sheet. The QPointer becomes null, so the delete in TearDown does
        // nothing.
        delete sheet.data();
    }
}

TEST_F(EditorWritesTest, EditRemovingOnePersonAndAddingAnother)
{
    // Both rows are identical except for id and person, so the load merges them into one sprint
    // 111 whose _users lists lea and hugo.
    loadWeek({sprintJson("111", "lea"), sprintJson("112", "hugo")});
    const auto merged = displayed("111");
    ASSERT_TRUE(merged.has_value());
    ASSERT_EQ(merged->_users, (QStringList{"lea", "hugo"}));
    open(*merged, SprintViewType::edition);
    EXPECT_EQ(state().selectPeople(), (QSet<User>{hugo, lea}));
    EXPECT_EQ(saveButton()->text(), QStringLiteral("Modifier"));

    typeTitle("Atelier logo");
    // hugo is already chosen, so this tap removes him; the next tap adds ines.
    tap("hugo");
    tap("ines");
    QTest::keyClick(section<SectionTitleView>(Section::title)->titleField(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));

    // All deletes first, then the new people in pseudo order: ines is created, lea updated.
    EXPECT_EQ(writeSummary(fake), (QStringList{"DELETE delete 112", "POST create ines", "PUT update lea"}));
    const QList<QJsonObject> data = writeData();
    ASSERT_EQ(data.size(), 3);
    // The last write is lea's update, which keeps the merged sprint's id 111; ines's create
    // carries the new title but no id.
    EXPECT_EQ(data[2]["id"].toString(), QStringLiteral("111"));
    EXPECT_EQ(data[1]["sprint_name"].toString(), QStringLiteral("Atelier logo"));
    EXPECT_EQ(data[2]["sprint_name"].toString(), QStringLiteral("Atelier logo"));
    QStringList stored;
    for (const auto &v : fake.collection("Sprint"))
        stored.append(v.toObject()["assigned_people"].toString() + " " + v.toObject()["title"].toString());
    std::sort(stored.begin(), stored.end());
    // The stored order is not part of the contract, so it is sorted. hugo's row 112 is gone after
    // the delete.
    EXPECT_EQ(stored, (QStringList{"ines Atelier logo", "lea Atelier logo"}));
}

TEST_F(EditorWritesTest, RefusedSaveLeavesTheSheetOpenWithItsValues)
{
    // The reply reports success false with an error message, which the sheet treats as a refused
    // save.
    fake.script("POST", "/sprint/", "create",
                FakeBackend::Script().withBody(R"({"success":false,"message":{"error":"Projet fermé"}})"));
    open(draftSprint(), SprintViewType::creation);
    typeTitle("Revue");
    // A copy taken before saving, so the test can show the refusal left every edited value in
    // place.
    const Sprint edited = state().sprint();
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForSaveEnd());
    // Gives a late close or callback time to happen before the checks below.
    pumpEvents(50ms);

    EXPECT_EQ(results + cancels + removes, 0);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(state().sprint(), edited);
    EXPECT_EQ(state().selectPeople(), QSet<User>{lea});
    EXPECT_TRUE(saveButton()->isEnabled()) << "the user may press again";
    ASSERT_TRUE(state().message().has_value());
    EXPECT_TRUE(state().message()->contains("Projet fermé")) << state().message()->toStdString();

    // Pressed again: the same sprint is tried again, and the line goes once it is saved.
    fake.clearLog();
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    // The second press is expected to succeed, so the scripted refusal does not repeat. lea is
    // created once.
    EXPECT_EQ(writeSummary(fake), QStringList{"POST create lea"});
    EXPECT_FALSE(state().message().has_value());
}

TEST_F(EditorWritesTest, FailedEditStaysOpen)
{
    loadWeek({sprintJson("111", "lea")});
    open(*displayed("111"), SprintViewType::edition);
    typeTitle("Atelier logo");
    // Scripted after the sheet opened and the title was typed, so only the save's PUT gets status
    // 500.
    fake.script("PUT", "/sprint/", FakeBackend::Script().withStatus(500));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForSaveEnd());
    EXPECT_EQ(results, 0);
    EXPECT_EQ(state().sprint().title, QStringLiteral("Atelier logo"));
    EXPECT_TRUE(state().message().has_value());
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(EditorWritesTest, DoublePressSendsOneWrite)
{
    // A held request stays pending until releaseHeld, which keeps the write running while the
    // extra presses arrive.
    fake.script("POST", "/sprint/", "create", FakeBackend::Script().held());
    open(draftSprint(), SprintViewType::creation);
    typeTitle("Revue");
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    EXPECT_FALSE(saveButton()->isEnabled()) << "disabled while its write runs";
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QTest::keyClick(section<SectionTitleView>(Section::title)->titleField(), Qt::Key_End, Qt::ControlModifier);
    // Calling save() directly is also ignored while a write runs, not just clicks on the disabled
    // button.
    sheet->footer()->save();
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    pumpEvents(100ms);
    // After 100 ms of events the three extra attempts still produced no second POST.
    EXPECT_EQ(fake.requestCount("/sprint/", "POST"), 1);
    fake.releaseHeld();
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    pumpEvents(50ms);
    // The single reply does not set off a delayed second write.
    EXPECT_EQ(fake.requestCount("/sprint/", "POST"), 1);
    EXPECT_EQ(results, 1);
}

TEST_F(EditorWritesTest, ReplyAfterTheSheetClosedIsDropped)
{
    fake.script("POST", "/sprint/", "create", FakeBackend::Script().held());
    open(draftSprint(), SprintViewType::creation);
    typeTitle("Revue");
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    // The sheet is dismissed while its write is held. The reply that arrives afterwards must not
    // reach the result callback.
    sheet->dismiss();
    fake.releaseHeld();
    pumpEvents(200ms);
    EXPECT_EQ(results, 0);
}

// ---- booking ---------------------------------------------------------------------------------------

class BookingWritesTest : public EditorWritesTest {
protected:
    void SetUp() override
    {
        EditorWritesTest::SetUp();
        // Kangoo, id 7, comes first, so it is the equipment a booking gets when none is picked.
        loadEquipments({{"7", "Kangoo", "Utilitaire"}, {"8", "Clio", "Citadine"}});
    }
    void pickEquipment(const QString &label)
    {
        // Matches buttons by accessible name; an unknown label clicks nothing and reports no
        // failure.
        for (QToolButton *b : section<SectionEquipmentView>(Section::equipment)->picker()->segments()) {
            if (b->accessibleName() == label)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    }
    QPushButton *addButton() { return sheet->bookingFooter()->addButton(); }
    bool waitForBookingEnd()
    {
        return testing_support::spinUntil([&] { return !sheet->bookingFooter()->isBooking(); }, 5s);
    }
};

TEST_F(BookingWritesTest, BookingSendsItsKeysAndTakesTheNewId)
{
    open(draftSprint(), SprintViewType::reservation);
    typeTitle("Livraison salon");
    pickEquipment("Clio");
    QTest::mouseClick(addButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));

    const QList<QJsonObject> data = writeData();
    ASSERT_EQ(data.size(), 1);
    // Clio gives id 8. assign_to is lea's id "4", the preselected current user, and a booking uses
    // "title" rather than "sprint_name".
    EXPECT_EQ(data[0], (QJsonObject{{"equipment_room_id", 8},
                                    {"title", "Livraison salon"},
                                    {"start_date", "2026-03-03"},
                                    {"end_date", "2026-03-03"},
                                    {"start_hour", "14:00"},
                                    {"end_hour", "17:00"},
                                    {"assign_to", "4"}}));
    // The id goes out as a JSON number, parsed from the equipment id text, not as a string.
    EXPECT_TRUE(data[0]["equipment_room_id"].isDouble()) << "a number";
    EXPECT_EQ(fake.requests().last().path, QByteArray("/api/v2/equipment-room-booking/"));
    EXPECT_EQ(fake.requests().last().action(), QStringLiteral("create"));
    const QJsonArray bookings = fake.collection("EquipmentRoomBooking");
    ASSERT_EQ(bookings.size(), 1);
    // The back end's new id replaces the draft's "x", and sprintChanged passes it on to the
    // opener's copy.
    EXPECT_EQ(state().sprint().id, bookings.first().toObject()["id"].toString()) << "the new id";
    EXPECT_EQ(openerSprint.id, state().sprint().id);
    EXPECT_TRUE(printed.contains("OK création Resa"));
}

TEST_F(BookingWritesTest, CtrlEndIsTheFieldsOwnKeyInABooking)
{
    open(draftSprint(), SprintViewType::reservation);
    typeTitle("Livraison salon");
    QLineEdit *title = section<SectionTitleView>(Section::title)->titleField();
    KeyCounter counter(title, Qt::Key_End);
    // In a booking the sheet does not take Ctrl+End: the title field receives it and nothing is
    // posted.
    QTest::keyClick(title, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(counter.presses, 1) << "the field has the key";
    pumpEvents(50ms);
    EXPECT_EQ(fake.requestCount("/equipment-room-booking/", "POST"), 0);
    EXPECT_EQ(results, 0);
}

TEST_F(BookingWritesTest, AbsentHoursAndNobodyAreLeftOut)
{
    Sprint s = draftSprint();
    s.start_hour.reset();
    s.end_hour.reset();
    open(s, SprintViewType::reservation);
    // An empty team removes the preselected lea, so the booking has nobody.
    state().chooseTeam({});
    QTest::mouseClick(addButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    const QList<QJsonObject> data = writeData();
    ASSERT_EQ(data.size(), 1);
    // The hour keys and assign_to are left out rather than sent empty. The empty title is still
    // sent, and the equipment falls back to Kangoo, id 7.
    EXPECT_EQ(data[0],
              (QJsonObject{
                  {"equipment_room_id", 7}, {"title", ""}, {"start_date", "2026-03-03"}, {"end_date", "2026-03-03"}}));
}

TEST_F(BookingWritesTest, RefusedBookingPrintsItsLineAndStaysOpen)
{
    struct Case {
        QByteArray reply;
        QString line;
        QString shown;
    };
    // A refusal without a message is printed and shown as "Réponse invalide". A message string is
    // shown as it is and printed after the "Erreur création Resa" prefix.
    const QList<Case> cases{{R"({"success":false})", "❌ Erreur création Resa : Réponse invalide", "Réponse invalide"},
                            {R"({"success":false,"message":"Véhicule indisponible"})",
                             "❌ Erreur création Resa : Véhicule indisponible", "Véhicule indisponible"}};
    for (const Case &c : cases) {
        // The reply is scripted before each opening, so each case's sheet meets its own refusal.
        fake.script("POST", "/equipment-room-booking/", FakeBackend::Script().withBody(c.reply));
        open(draftSprint(), SprintViewType::reservation);
        typeTitle("Livraison");
        QTest::mouseClick(addButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForBookingEnd());
        pumpEvents(50ms);
        EXPECT_TRUE(printed.contains(c.line)) << printed.join('\n').toStdString();
        EXPECT_EQ(results, 0);
        EXPECT_TRUE(sheet->isVisible());
        // A refused booking keeps the draft's placeholder id.
        EXPECT_EQ(state().sprint().id, QStringLiteral("x"));
        EXPECT_EQ(state().message(), c.shown);
        EXPECT_TRUE(addButton()->isEnabled());
        // A fresh sheet is needed for the next case.
        delete sheet.data();
    }
}

TEST_F(BookingWritesTest, FailedBookingShowsWhyAndStaysOpen)
{
    // A 500 status counts as a failure, not a refusal: the sheet shows a message but prints no
    // refusal line.
    fake.script("POST", "/equipment-room-booking/", FakeBackend::Script().withStatus(500));
    open(draftSprint(), SprintViewType::reservation);
    QTest::mouseClick(addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForBookingEnd());
    EXPECT_EQ(results, 0);
    EXPECT_TRUE(state().message().has_value());
    EXPECT_FALSE(printed.join('\n').contains("Erreur création Resa")) << "not a refusal";
    // The next booking clears the line.
    QTest::mouseClick(addButton(), Qt::LeftButton);
    // The second press is expected to succeed, so the scripted 500 does not repeat for it.
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    EXPECT_FALSE(state().message().has_value());
}

TEST_F(BookingWritesTest, DoublePressBooksOnce)
{
    // The held reply keeps the booking running, so the second click and the direct call to book()
    // both arrive while it is pending; only one POST may result.
    fake.script("POST", "/equipment-room-booking/", FakeBackend::Script().held());
    open(draftSprint(), SprintViewType::reservation);
    QTest::mouseClick(addButton(), Qt::LeftButton);
    EXPECT_FALSE(addButton()->isEnabled());
    QTest::mouseClick(addButton(), Qt::LeftButton);
    sheet->bookingFooter()->book();
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    pumpEvents(100ms);
    fake.releaseHeld();
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    EXPECT_EQ(fake.requestCount("/equipment-room-booking/", "POST"), 1);
}
