// What the editor sends, against the loopback back end: a creation for three people, an
// edit that removes one person and adds another, a refused save, a double press, a reply
// that comes after the sheet closed, and the booking with its keys, its new id and its
// refused reply.

#include "bookingfooter.h"
#include "editortest.h"
#include "personcapsule.h"
#include "schedulechanges.h"
#include "sectiondateview.h"
#include "sectionequipmentview.h"
#include "sectionteamview.h"
#include "sectiontitleview.h"
#include "segmentedpicker.h"
#include "sprintfooter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using Section = SprintView::Section;

class EditorWritesTest : public EditorTest {
protected:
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
        fake.seed("Sprint", sprints);
        const QList<User> people = agency();
        runTask(store().changes().setSelectPeople(QSet<User>(people.cbegin(), people.cend())));
        runTask(store().fetchWeekSprints({"hugo", "ines", "lea"}, clock->now(), false));
        fake.clearLog();
    }
    std::optional<Sprint> displayed(const QString &id)
    {
        for (const Sprint &s : store().sprints()) {
            if (s.id == id)
                return s;
        }
        return std::nullopt;
    }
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
    void typeTitle(const QString &text)
    {
        QLineEdit *field = section<SectionTitleView>(Section::title)->titleField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    QPushButton *saveButton() { return sheet->footer()->saveButton(); }
    bool waitForSaveEnd()
    {
        return testing_support::spinUntil([&] { return !sheet->footer()->isSaving(); }, 5s);
    }
};

TEST_F(EditorWritesTest, CreationForThreePeopleSendsThreeCreates)
{
    open(draftSprint(), SprintViewType::creation);
    typeTitle("Revue de maquettes");
    tap("ines");
    tap("hugo");
    EXPECT_EQ(state().selectPeople(), (QSet<User>{hugo, ines, lea}));
    ASSERT_TRUE(saveButton()->isEnabled());
    // The window's Ctrl+End, outside any text field.
    QTest::keyClick(static_cast<QWidget *>(sheet->footer()), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));

    EXPECT_EQ(writeSummary(fake), (QStringList{"POST create hugo", "POST create ines", "POST create lea"}));
    for (const QJsonObject &data : writeData()) {
        EXPECT_EQ(data["sprint_name"].toString(), QStringLiteral("Revue de maquettes"));
        EXPECT_EQ(data["project_id"].toString(), QStringLiteral("144")) << "no project: the firm's default";
        EXPECT_EQ(data["start_date"].toString(), QStringLiteral("2026-03-03"));
        EXPECT_EQ(data["start_hour"].toString(), QStringLiteral("14:00"));
        EXPECT_EQ(data["end_hour"].toString(), QStringLiteral("17:00"));
        EXPECT_FALSE(data.contains("id"));
    }
    EXPECT_EQ(results, 1);
    EXPECT_EQ(cancels + removes, 0);
    EXPECT_TRUE(std::any_of(printed.cbegin(), printed.cend(), [](const QString &l) {
        return l.startsWith("sprintSave {") && l.contains("\"id\":\"x\"");
    }));
    EXPECT_EQ(fake.collection("Sprint").size(), 3);
}

TEST_F(EditorWritesTest, EditRemovingOnePersonAndAddingAnother)
{
    loadWeek({sprintJson("111", "lea"), sprintJson("112", "hugo")});
    const auto merged = displayed("111");
    ASSERT_TRUE(merged.has_value());
    ASSERT_EQ(merged->_users, (QStringList{"lea", "hugo"}));
    open(*merged, SprintViewType::edition);
    EXPECT_EQ(state().selectPeople(), (QSet<User>{hugo, lea}));
    EXPECT_EQ(saveButton()->text(), QStringLiteral("Modifier"));

    typeTitle("Atelier logo");
    tap("hugo");
    tap("ines");
    QTest::keyClick(section<SectionTitleView>(Section::title)->titleField(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));

    // All deletes first, then the new people in pseudo order: ines is created, lea updated.
    EXPECT_EQ(writeSummary(fake), (QStringList{"DELETE delete 112", "POST create ines", "PUT update lea"}));
    const QList<QJsonObject> data = writeData();
    ASSERT_EQ(data.size(), 3);
    EXPECT_EQ(data[2]["id"].toString(), QStringLiteral("111"));
    EXPECT_EQ(data[1]["sprint_name"].toString(), QStringLiteral("Atelier logo"));
    EXPECT_EQ(data[2]["sprint_name"].toString(), QStringLiteral("Atelier logo"));
    QStringList stored;
    for (const auto &v : fake.collection("Sprint"))
        stored.append(v.toObject()["assigned_people"].toString() + " " + v.toObject()["title"].toString());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (QStringList{"ines Atelier logo", "lea Atelier logo"}));
}

TEST_F(EditorWritesTest, RefusedSaveLeavesTheSheetOpenWithItsValues)
{
    fake.script("POST", "/sprint/", "create",
                FakeBackend::Script().withBody(R"({"success":false,"message":{"error":"Projet fermé"}})"));
    open(draftSprint(), SprintViewType::creation);
    typeTitle("Revue");
    const Sprint edited = state().sprint();
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForSaveEnd());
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
    EXPECT_EQ(writeSummary(fake), QStringList{"POST create lea"});
    EXPECT_FALSE(state().message().has_value());
}

TEST_F(EditorWritesTest, FailedEditStaysOpen)
{
    loadWeek({sprintJson("111", "lea")});
    open(*displayed("111"), SprintViewType::edition);
    typeTitle("Atelier logo");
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
    fake.script("POST", "/sprint/", "create", FakeBackend::Script().held());
    open(draftSprint(), SprintViewType::creation);
    typeTitle("Revue");
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    EXPECT_FALSE(saveButton()->isEnabled()) << "disabled while its write runs";
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QTest::keyClick(section<SectionTitleView>(Section::title)->titleField(), Qt::Key_End, Qt::ControlModifier);
    sheet->footer()->save();
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    pumpEvents(100ms);
    EXPECT_EQ(fake.requestCount("/sprint/", "POST"), 1);
    fake.releaseHeld();
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    pumpEvents(50ms);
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
        loadEquipments({{"7", "Kangoo", "Utilitaire"}, {"8", "Clio", "Citadine"}});
    }
    void pickEquipment(const QString &label)
    {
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
    EXPECT_EQ(data[0], (QJsonObject{{"equipment_room_id", 8},
                                    {"title", "Livraison salon"},
                                    {"start_date", "2026-03-03"},
                                    {"end_date", "2026-03-03"},
                                    {"start_hour", "14:00"},
                                    {"end_hour", "17:00"},
                                    {"assign_to", "4"}}));
    EXPECT_TRUE(data[0]["equipment_room_id"].isDouble()) << "a number";
    EXPECT_EQ(fake.requests().last().path, QByteArray("/api/v2/equipment-room-booking/"));
    EXPECT_EQ(fake.requests().last().action(), QStringLiteral("create"));
    const QJsonArray bookings = fake.collection("EquipmentRoomBooking");
    ASSERT_EQ(bookings.size(), 1);
    EXPECT_EQ(state().sprint().id, bookings.first().toObject()["id"].toString()) << "the new id";
    EXPECT_EQ(openerSprint.id, state().sprint().id);
    EXPECT_TRUE(printed.contains("OK création Resa"));
}

TEST_F(BookingWritesTest, AbsentHoursAndNobodyAreLeftOut)
{
    Sprint s = draftSprint();
    s.start_hour.reset();
    s.end_hour.reset();
    open(s, SprintViewType::reservation);
    state().chooseTeam({});
    QTest::mouseClick(addButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    const QList<QJsonObject> data = writeData();
    ASSERT_EQ(data.size(), 1);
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
    const QList<Case> cases{{R"({"success":false})", "❌ Erreur création Resa : Réponse invalide", "Réponse invalide"},
                            {R"({"success":false,"message":"Véhicule indisponible"})",
                             "❌ Erreur création Resa : Véhicule indisponible", "Véhicule indisponible"}};
    for (const Case &c : cases) {
        fake.script("POST", "/equipment-room-booking/", FakeBackend::Script().withBody(c.reply));
        open(draftSprint(), SprintViewType::reservation);
        typeTitle("Livraison");
        QTest::mouseClick(addButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForBookingEnd());
        pumpEvents(50ms);
        EXPECT_TRUE(printed.contains(c.line)) << printed.join('\n').toStdString();
        EXPECT_EQ(results, 0);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(state().sprint().id, QStringLiteral("x"));
        EXPECT_EQ(state().message(), c.shown);
        EXPECT_TRUE(addButton()->isEnabled());
        delete sheet.data();
    }
}

TEST_F(BookingWritesTest, FailedBookingShowsWhyAndStaysOpen)
{
    fake.script("POST", "/equipment-room-booking/", FakeBackend::Script().withStatus(500));
    open(draftSprint(), SprintViewType::reservation);
    QTest::mouseClick(addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForBookingEnd());
    EXPECT_EQ(results, 0);
    EXPECT_TRUE(state().message().has_value());
    EXPECT_FALSE(printed.join('\n').contains("Erreur création Resa")) << "not a refusal";
    // The next booking clears the line.
    QTest::mouseClick(addButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    EXPECT_FALSE(state().message().has_value());
}

TEST_F(BookingWritesTest, DoublePressBooksOnce)
{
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
