// Sprint blocks in a week loaded from the loopback back end, handled with real mouse and
// key events: what a block shows, the move, the copy with Alt, the resize, the question for
// a shared sprint and its answers, a refused write, and the read-only absences and holidays.

#include "alertdialog.h"
#include "busyindicator.h"
#include "fonts.h"
#include "linechecks.h"
#include "namedcolors.h"
#include "optionmonitor.h"
#include "recordingopener.h"
#include "serviceslots.h"
#include "sprintweektest.h"
#include "symbolbutton.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>

namespace {

using EventViewTest = SprintWeekTest;

std::optional<Qt::CursorShape> overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt;
}

TEST_F(EventViewTest, BlocksShowTheirSprintsAndOnlyTheShownOnes)
{
    QJsonObject link = sprintJson("3", "hugo", "2026-03-06", "11:00", "12:00", "Point client");
    link["description"] = "Visio : https://meet.example.com/abc-defg";
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"),
                        sprintJson("2", "hugo", "2026-03-02", "10:00", "11:00", "Revue"),
                        sprintJson("4", "ines", "2026-03-03", "14:00", "15:00", "Atelier"),
                        sprintJson("5", "lea", "2026-03-03", "14:00", "15:00", "Atelier"), link,
                        sprintJson("6", "lea", "2026-03-11", "09:00", "10:00", "La semaine suivante")},
             QJsonArray{absenceJson("a1", "ines", "2026-03-04")});
    // The shared Tuesday sprint is one block; the next week's sprint has none; the absence
    // day and Thursday's holiday have theirs.
    ASSERT_EQ(grid->sprintBlocks().size(), 6);
    EXPECT_EQ(block("6"), nullptr);

    EventView *mine = block("1");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->titleText(), QStringLiteral("Maquette"));
    EXPECT_EQ(mine->secondLineText(), QStringLiteral("Site vitrine"));
    EXPECT_EQ(mine->hoursText(), QStringLiteral("09:00 - 10:30"));
    EXPECT_EQ(mine->fillColors(), (QList<QColor>{QColor(0x2E, 0xCC, 0x71)}));
    EXPECT_TRUE(mine->hasResizeHandle());
    EXPECT_FALSE(mine->visioButton()->isVisible());
    // Two overlapping sprints side by side: (200 − 10) ÷ 2 − 5 = 90 points each.
    EXPECT_DOUBLE_EQ(mine->eventWidth(), 90);
    EXPECT_EQ(mine->eventPosition(), QPointF(40, 60));
    EXPECT_DOUBLE_EQ(mine->eventHeight(), 88);
    EXPECT_EQ(block("2")->eventPosition(), QPointF(40 + 95, 120));
    EXPECT_EQ(mine->geometry(), mine->contentRect().toAlignedRect());

    EventView *shared = block("4");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->fillColors(), (QList<QColor>{QColor(0xF1, 0xC4, 0x0F), QColor(0x2E, 0xCC, 0x71)}));

    EventView *meeting = block("3");
    ASSERT_NE(meeting, nullptr);
    EXPECT_TRUE(meeting->visioButton()->isVisible());
    EXPECT_EQ(meeting->meetingLink(), QUrl("https://meet.example.com/abc-defg"));
    EXPECT_EQ(meeting->visioButton()->symbolName(), QStringLiteral("person.crop.square.badge.video"));
    // Icon-only: a screen reader names it by its action, also shown as its tooltip.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(meeting->visioButton())->text(QAccessible::Name),
              QStringLiteral("Ouvrir la visio"));
    EXPECT_EQ(meeting->visioButton()->toolTip(), QStringLiteral("Ouvrir la visio"));
    // The button sits in the top-right corner of the block and opens the link, no edit.
    const QRect button = meeting->visioButton()->geometry().translated(meeting->pos());
    EXPECT_NEAR(button.right() + 1, meeting->contentRect().right(), 1);
    EXPECT_NEAR(button.top(), meeting->contentRect().top(), 1);
    QList<QUrl> opened;
    BrowserOpenerSlot::setShared(std::make_unique<RecordingOpener>(&opened));
    QSignalSpy edits(grid.get(), &DaysGrid::editRequested);
    QTest::mouseClick(meeting->visioButton(), Qt::LeftButton);
    BrowserOpenerSlot::setShared(nullptr);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://meet.example.com/abc-defg")}));
    EXPECT_EQ(edits.count(), 0);

    EventView *absence = nullptr;
    EventView *holiday = nullptr;
    for (EventView *b : grid->sprintBlocks()) {
        if (b->sprint().isAbsence)
            absence = b;
        if (b->sprint().assigned_people == QLatin1String("holiday"))
            holiday = b;
    }
    ASSERT_NE(absence, nullptr);
    ASSERT_NE(holiday, nullptr);
    EXPECT_EQ(absence->secondLineText(), QStringLiteral("Congés payés (en attente)"));
    EXPECT_FALSE(absence->hasResizeHandle());
    EXPECT_FALSE(holiday->hasResizeHandle());
    EXPECT_EQ(holiday->titleText(), QStringLiteral("Fête locale"));
    EXPECT_EQ(holiday->fillColors(), (QList<QColor>{NamedColors::gray()}));

    // Check mode: one colour by project kind, the texts unchanged.
    state->setCheckEnable(true);
    EXPECT_TRUE(mine->checkEnable());
    EXPECT_EQ(mine->checkColor(), NamedColors::blue());
    EXPECT_EQ(absence->checkColor(), NamedColors::green());

    // Hovering lowers an ordinary fill, never an absence's.
    QTest::mouseMove(grid->timeGrid(), inside(mine));
    ASSERT_TRUE(testing_support::spinUntil([&] { return mine->hoveredSprintID().has_value(); }, 2s));
    EXPECT_DOUBLE_EQ(mine->fillOpacity(), 0.8);
    absence->onHoverChanged(true);
    EXPECT_DOUBLE_EQ(absence->fillOpacity(), 1.0);

    // Deselecting hugo leaves his own blocks out; the shared one stays for ines and lea.
    runTask(store().changes().setSelectPeople({records::User{"3", "lea", "7_tisserans", "2ECC71"}}));
    EXPECT_EQ(block("2"), nullptr);
    EXPECT_NE(block("4"), nullptr);
    EXPECT_NE(block("1"), nullptr);
}

TEST_F(EventViewTest, NarrowBlocksShowWholeLinesAndTheirHoursWholeOrNot)
{
    QJsonObject meeting =
        sprintJson("9", "lea", "2026-03-03", "09:00", "12:00", "Point client Boulangerie Pétrin avec la direction");
    meeting["description"] = "Visio : https://meet.example.com/abc-defg";
    // Four side by side on Monday afternoon: (200 − 10) ÷ 4 − 5 = 42.5 points each.
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "14:00", "18:00", "Maquettes page d'accueil"),
                        sprintJson("2", "hugo", "2026-03-02", "14:00", "18:00", "Point client Boulangerie"),
                        sprintJson("3", "ines", "2026-03-02", "14:00", "18:00", "Revue hebdomadaire"),
                        sprintJson("4", "hugo", "2026-03-02", "14:00", "18:00", "Anticonstitutionnellement"), meeting});
    for (const char *id : {"1", "2", "3", "4"}) {
        EventView *narrow = block(QString::fromLatin1(id));
        ASSERT_NE(narrow, nullptr);
        SCOPED_TRACE(narrow->titleText().toStdString());
        EXPECT_DOUBLE_EQ(narrow->eventWidth(), 42.5);
        const EventView::TextLayout texts = narrow->textLayout();
        // "14:00 - 18:00" does not fit in 42.5 points: no part of it is drawn.
        EXPECT_FALSE(texts.hours.has_value());
        // Words too wide for the block end with an ellipsis instead of being clipped.
        ASSERT_FALSE(texts.title.isEmpty());
        EXPECT_TRUE(LineChecks::readAs(texts.title, narrow->titleText()));
        EXPECT_TRUE(LineChecks::wholeWithin(texts.title, Fonts().relative(0, QFont::Medium),
                                            QRectF(QPointF(0, 0), narrow->contentRect().size())));
    }

    // A wide block with a meeting link: the hours whole, and only the title's lines beside
    // the button make room for it.
    EventView *wide = block("9");
    ASSERT_NE(wide, nullptr);
    ASSERT_TRUE(wide->visioButton()->isVisible());
    const EventView::TextLayout texts = wide->textLayout();
    ASSERT_TRUE(texts.hours.has_value());
    EXPECT_EQ(texts.hours->text, QStringLiteral("09:00 - 12:00"));
    const double width = wide->contentRect().width();
    const double button = wide->visioButton()->width();
    ASSERT_GE(texts.title.size(), 2);
    bool belowButton = false;
    for (const BlockText::Line &line : texts.title + texts.secondLine) {
        SCOPED_TRACE(line.text.toStdString());
        const bool beside = line.box.top() < wide->visioButton()->height();
        belowButton = belowButton || !beside;
        EXPECT_DOUBLE_EQ(line.box.right(), width - 5 - (beside ? button : 0));
    }
    EXPECT_TRUE(belowButton);
}

TEST_F(EventViewTest, SecondLinesFollowQuoteAndProjectTitlesArrivingInTheCaches)
{
    fake.seed("Proposal", QJsonArray{QJsonObject{{"id", "15"}, {"client_id", "3"}, {"title", "Refonte du site"}}});
    QJsonObject quoted = sprintJson("1", "lea", "2026-03-02", "09:00", "10:00", "Maquette");
    quoted["proposal_id"] = "15";
    QJsonObject unknownProject = sprintJson("2", "lea", "2026-03-03", "09:00", "10:00", "Atelier");
    unknownProject["project_id"] = "33"; // the back end does not know it
    showWeek(QJsonArray{quoted, unknownProject});
    EventView *quote = block("1");
    EventView *project = block("2");
    ASSERT_NE(quote, nullptr);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->secondLineText(), QStringLiteral("Projet #33"));

    // The quote's title was not cached when the block was made: its fetch fills the copy, and
    // the block shows it without a rebuild of the week.
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return quote->secondLineText() == std::optional<QString>(QStringLiteral("Refonte du site")); }, 3s));
    const int quoteReads = fake.requestCount(QStringLiteral("/proposal/"));
    // A project that reaches a copy later (here the shared key-value one) shows as well.
    syncStore->setData(QStringLiteral("projectsData"),
                       json::encode(QList<records::Project>{
                           {"33", "Catalogue printemps", {}, {}, {}, {}, {}, {}, {}, QStringLiteral("0")}}));
    EXPECT_EQ(project->secondLineText(), QStringLiteral("Catalogue printemps"));
    EXPECT_EQ(quote, block("1")); // the same blocks: nothing was rebuilt
    EXPECT_FALSE(lines().contains(QStringLiteral("update week")));
    // Once the title is in, nothing asks for it again.
    pumpEvents(200ms);
    EXPECT_EQ(fake.requestCount(QStringLiteral("/proposal/")), quoteReads);
}

TEST_F(EventViewTest, AMoveToAnotherDayAndTimeSendsOneUpdateAndLandsSnapped)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    EventView *b = block("1");
    ASSERT_NE(b, nullptr);
    const QPoint from = inside(b);
    // Two columns right and 1 h 20 down: Wednesday, 1.25 hours later (quarter-hour snap).
    press(from);
    moveTo(from + QPoint(0, 6)); // under 10 points: nothing moves yet
    EXPECT_EQ(b->eventPosition(), QPointF(40, 60));
    for (int step = 1; step <= 10; ++step)
        moveTo(from + QPoint(40 * step, 8 * step));
    // The displayed week follows the pointer; nothing is sent while it moves.
    EXPECT_EQ(b->eventPosition(), QPointF(440, 135));
    EXPECT_EQ(store().sprints().first().start_date, QLatin1String("2026-03-04"));
    EXPECT_EQ(store().sprints().first().start_hour, QLatin1String("10:15"));
    EXPECT_EQ(store().week().origSprints().first().start_hour, QLatin1String("09:00"));
    EXPECT_EQ(overrideShape(), Qt::ArrowCursor);
    EXPECT_TRUE(writes().isEmpty());

    release(from + QPoint(400, 80));
    EXPECT_EQ(overrideShape(), std::nullopt);
    EXPECT_TRUE(b->isUpdating());
    EXPECT_TRUE(b->progressIndicator()->isVisible());
    ASSERT_TRUE(settle());

    EXPECT_EQ(writes(), (QStringList{"PUT update lea"}));
    const QJsonObject sent = writeData(0);
    EXPECT_EQ(sent["id"], "1");
    EXPECT_EQ(sent["start_date"], "2026-03-04");
    EXPECT_EQ(sent["start_hour"], "10:15");
    EXPECT_EQ(sent["end_date"], "2026-03-04");
    EXPECT_EQ(sent["end_hour"], "11:45");
    EXPECT_TRUE(captured->lines().contains("SINGLE USER, user OK > DON'T ASK"));
    // The rebuilt week draws the sprint where it was dropped, from the loaded values.
    EventView *moved = block("1");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->eventPosition(), QPointF(440, 135));
    EXPECT_EQ(moved->origSprint().start_hour, QLatin1String("10:15"));
    EXPECT_EQ(store().week().origSprints().first().start_date, QLatin1String("2026-03-04"));
    EXPECT_FALSE(moved->isUpdating());
}

TEST_F(EventViewTest, AltAtTheReleaseCopiesAndTheCursorFollowsAltDuringTheMove)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    EventView *b = block("1");
    ASSERT_NE(b, nullptr);
    const QPoint from = inside(b);
    press(from);
    moveTo(from + QPoint(100, 0));
    moveTo(from + QPoint(200, 60));
    ASSERT_TRUE(b->optionMonitor()->isInstalled());
    QTest::keyPress(grid.get(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(overrideShape(), Qt::DragCopyCursor);
    QTest::keyRelease(grid.get(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(overrideShape(), Qt::ArrowCursor);
    release(from + QPoint(200, 60), Qt::AltModifier);
    // After the drag, Alt changes nothing.
    EXPECT_EQ(overrideShape(), std::nullopt);
    QTest::keyPress(grid.get(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(overrideShape(), std::nullopt);
    QTest::keyRelease(grid.get(), Qt::Key_Alt, Qt::NoModifier);
    // The block went back before the store was called.
    EXPECT_EQ(b->eventPosition(), QPointF(40, 60));
    ASSERT_TRUE(settle());

    EXPECT_EQ(writes(), (QStringList{"POST create lea"}));
    EXPECT_EQ(writeData(0)["start_date"], "2026-03-03");
    EXPECT_EQ(writeData(0)["start_hour"], "10:00");
    EXPECT_EQ(writeData(0)["end_hour"], "11:30");
    EXPECT_TRUE(captured->lines().contains("Option enfoncée : Duplication du sprint"));
    EXPECT_TRUE(captured->lines().contains("Duplication du sprint MONO 10:00"));
    // The sprint stays where it was with its id; the copy has a block of its own.
    ASSERT_EQ(grid->sprintBlocks().size(), 3); // with Thursday's holiday
    ASSERT_NE(block("1"), nullptr);
    EXPECT_EQ(block("1")->eventPosition(), QPointF(40, 60));
    EXPECT_EQ(fake.collection("Sprint").size(), 2);
    const QString copyId = fake.collection("Sprint").last().toObject()["id"].toString();
    ASSERT_NE(block(copyId), nullptr);
    EXPECT_EQ(block(copyId)->eventPosition(), QPointF(240, 120));
}

TEST_F(EventViewTest, AltPressedAndReleasedDuringTheDragGivesAMove)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    const QPoint from = inside(block("1"));
    press(from);
    moveTo(from + QPoint(0, 30));
    QTest::keyPress(grid.get(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(grid.get(), Qt::Key_Alt, Qt::NoModifier);
    release(from + QPoint(0, 30));
    ASSERT_TRUE(settle());
    EXPECT_EQ(writes(), (QStringList{"PUT update lea"}));
    EXPECT_EQ(writeData(0)["start_hour"], "09:30");
}

TEST_F(EventViewTest, AResizeChangesOnlyTheEnd)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    EventView *b = block("1");
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->eventHeight(), 88);
    // On the strip: 2 points above the content's bottom edge.
    const QPoint from = (b->contentRect().topLeft() + QPointF(30, b->eventHeight() - 2)).toPoint();
    press(from);
    moveTo(from + QPoint(0, 12));
    moveTo(from + QPoint(3, 38)); // 38 ÷ 60 = 0.633 hours → 0.75
    EXPECT_DOUBLE_EQ(b->dragOffset(), 45);
    EXPECT_EQ(b->eventPosition(), QPointF(40, 60));
    EXPECT_EQ(b->endHour(), QLatin1String("11:15"));
    EXPECT_DOUBLE_EQ(b->contentRect().height(), 133);
    release(from + QPoint(3, 38));
    EXPECT_DOUBLE_EQ(b->eventHeight(), 133);
    EXPECT_DOUBLE_EQ(b->dragOffset(), 0);
    ASSERT_TRUE(settle());

    EXPECT_EQ(writes(), (QStringList{"PUT update lea"}));
    const QJsonObject sent = writeData(0);
    EXPECT_EQ(sent["start_date"], "2026-03-02");
    EXPECT_EQ(sent["start_hour"], "09:00");
    EXPECT_EQ(sent["end_date"], "2026-03-02");
    EXPECT_EQ(sent["end_hour"], "11:15");
    ASSERT_NE(block("1"), nullptr);
    EXPECT_DOUBLE_EQ(block("1")->eventHeight(), 133);
    EXPECT_EQ(block("1")->eventPosition(), QPointF(40, 60));
}

TEST_F(EventViewTest, TheSharedSprintQuestionAndItsAnswers)
{
    enum Gesture { move, copy, resize };
    struct Case {
        const char *name;
        const char *userName;
        Gesture gesture;
        const char *answer; // nullptr: no question expected
        QStringList writes;
        const char *startHour; // of lea's first copy in the loaded week afterwards
        int sprintsAfter;      // on the back end
    };
    const QStringList everybody{"PUT update hugo", "PUT update ines", "PUT update lea"};
    const Case cases[] = {
        {"Annuler sends nothing and puts the block back", "lea", move, "Annuler", {}, "09:00", 3},
        {"Seul moves the current user's copy only", "lea", move, "Seul", {"PUT update lea"}, "10:00", 3},
        {"Tous moves everybody's copy", "lea", move, "Tous", everybody, "10:00", 3},
        {"Seul after a resize", "lea", resize, "Seul", {"PUT update lea"}, "09:00", 3},
        {"Tous after a resize", "lea", resize, "Tous", everybody, "09:00", 3},
        {"Seul with Alt copies for the current user", "lea", copy, "Seul", {"POST create lea"}, "09:00", 4},
        {"Tous with Alt copies for everybody",
         "lea",
         copy,
         "Tous",
         {"POST create hugo", "POST create ines", "POST create lea"},
         "09:00",
         6},
        {"not the user's sprint: everybody, no question", "noe", move, nullptr, everybody, "10:00", 3},
        {"no current user: everybody, no question", "", resize, nullptr, everybody, "09:00", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings->setValue(QStringLiteral("userName"), QString::fromLatin1(c.userName));
        showWeek(QJsonArray{sprintJson("1", "hugo", "2026-03-02", "09:00", "10:00"),
                            sprintJson("2", "ines", "2026-03-02", "09:00", "10:00"),
                            sprintJson("3", "lea", "2026-03-02", "09:00", "10:00")});
        EventView *b = block("1");
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->sprint()._users, (QStringList{"hugo", "ines", "lea"}));
        if (c.gesture == resize) {
            const QPoint strip = (b->contentRect().topLeft() + QPointF(30, b->eventHeight() - 2)).toPoint();
            drag(strip, strip + QPoint(0, 30));
        } else {
            drag(inside(b), inside(b) + QPoint(0, 60), c.gesture == copy ? Qt::AltModifier : Qt::NoModifier);
        }
        if (c.answer) {
            ASSERT_TRUE(b->isUpdating());
            AlertDialog *question = b->sharedEditAlert();
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(c.gesture == resize ? b->showAlertResize() : b->showAlertMove(), true);
            EXPECT_EQ(b->moveCopy(), c.gesture == copy);
            EXPECT_EQ(question->title(), QStringLiteral("Evenement à plusieurs"));
            EXPECT_EQ(question->message(),
                      QStringLiteral("Cette événement est partagé à plusieurs personnes. Voulez vous le modifier pour "
                                     "tous ou seulement pour vous-même ?"));
            QStringList buttons;
            for (QPushButton *button : question->buttons())
                buttons.append(button->text());
            EXPECT_EQ(buttons, (QStringList{"Annuler", "Seul", "Tous"}));
            EXPECT_TRUE(captured->lines().contains("MULTI USER, user OK > ASK"));
            EXPECT_TRUE(writes().isEmpty()); // nothing before the answer
            QTest::mouseClick(question->button(QString::fromLatin1(c.answer)), Qt::LeftButton);
        } else {
            EXPECT_EQ(b->sharedEditAlert(), nullptr);
            EXPECT_TRUE(captured->lines().contains("user NOT OK > DON'T ASK"));
        }
        ASSERT_TRUE(settle());
        EXPECT_EQ(writes(), c.writes);
        // The others' copies are never removed, whatever the answer.
        EXPECT_EQ(fake.collection("Sprint").size(), c.sprintsAfter);
        for (const records::Sprint &s : store().week().origSprints()) {
            if (s.assigned_people == QLatin1String("lea")) {
                EXPECT_EQ(s.start_hour, QLatin1String(c.startHour));
                break;
            }
        }
        if (c.answer && QLatin1String(c.answer) == QLatin1String("Annuler")) {
            ASSERT_EQ(grid->sprintBlocks().size(), 2); // with Thursday's holiday
            ASSERT_NE(block("1"), nullptr);
            EXPECT_EQ(block("1")->eventPosition(), QPointF(40, 60));
        }
        grid.reset();
        resetStore();
    }
}

TEST_F(EventViewTest, ARefusedWriteRestoresTheBlockAndASecondDragWaitsForTheCommit)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    fake.script("PUT", "/sprint/", FakeBackend::Script().withStatus(500).withBody("{}").held());
    EventView *b = block("1");
    drag(inside(b), inside(b) + QPoint(200, 0));
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    EXPECT_TRUE(b->isUpdating());
    EXPECT_TRUE(b->progressIndicator()->isVisible());
    EXPECT_EQ(b->eventPosition(), QPointF(240, 60));

    // A second drag while the commit runs is ignored.
    const records::Sprint during = store().sprints().first();
    drag(inside(b), inside(b) + QPoint(200, 60));
    EXPECT_EQ(store().sprints().first(), during);
    EXPECT_EQ(b->eventPosition(), QPointF(240, 60));

    fake.releaseHeld();
    ASSERT_TRUE(settle());
    EXPECT_EQ(writes(), (QStringList{"PUT update lea"}));
    EXPECT_EQ(fake.collection("Sprint").first().toObject()["start_date"], "2026-03-02");
    // The loaded values again, no spinner, and a line that says why.
    EventView *restored = block("1");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->eventPosition(), QPointF(40, 60));
    EXPECT_FALSE(restored->isUpdating());
    EXPECT_EQ(store().sprints().first().start_date, QLatin1String("2026-03-02"));
    bool reported = false; // by the store's change pipeline, on the store's diagnostics
    for (const QString &line : lines())
        reported = reported || line.startsWith(QStringLiteral("⚠️ Modification du sprint non enregistrée : "));
    EXPECT_TRUE(reported);
}

TEST_F(EventViewTest, AbsencesAndHolidaysNeitherMoveNorResize)
{
    showWeek(QJsonArray{}, QJsonArray{absenceJson("a1", "lea", "2026-03-03")});
    ASSERT_EQ(grid->sprintBlocks().size(), 2);
    for (EventView *b : grid->sprintBlocks()) {
        SCOPED_TRACE(b->sprint().title.toStdString());
        const records::Sprint before = b->sprint();
        const QPointF position = b->eventPosition();
        press(inside(b));
        moveTo(inside(b) + QPoint(0, 20));
        moveTo(inside(b) + QPoint(200, 60));
        EXPECT_EQ(overrideShape(), std::nullopt);
        release(inside(b) + QPoint(200, 60), Qt::AltModifier);
        const QPoint bottom = (b->contentRect().topLeft() + QPointF(30, b->eventHeight() - 2)).toPoint();
        drag(bottom, bottom + QPoint(0, 60));
        pumpEvents(50ms);
        EXPECT_EQ(b->sprint(), before);
        EXPECT_EQ(b->eventPosition(), position);
        EXPECT_FALSE(b->isUpdating());
        EXPECT_EQ(b->sharedEditAlert(), nullptr);
    }
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(EventViewTest, ABlockMadeAnewMidDragGivesTheCursorBack)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    QPointer<EventView> b = block("1");
    press(inside(b));
    moveTo(inside(b) + QPoint(0, 40));
    QTest::keyPress(grid.get(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_EQ(overrideShape(), Qt::DragCopyCursor);
    // Another block's commit (or a reload) rebuilds the week under the pointer.
    runTask(store().updateWeek());
    EXPECT_EQ(overrideShape(), std::nullopt);
    pumpEvents(20ms);
    EXPECT_TRUE(b.isNull());
    QTest::keyRelease(grid.get(), Qt::Key_Alt, Qt::NoModifier);
    release(QPoint(100, 100));
    pumpEvents(20ms);
    EXPECT_EQ(overrideShape(), std::nullopt);
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(EventViewTest, AnAnswerGivenAfterAnotherSprintChangedActsOnTheBlocksOwnSprint)
{
    showWeek(QJsonArray{sprintJson("1", "hugo", "2026-03-02", "09:00", "10:00"),
                        sprintJson("2", "lea", "2026-03-02", "09:00", "10:00"),
                        sprintJson("3", "lea", "2026-03-03", "09:00", "10:00", "Revue")});
    EventView *b = block("1");
    ASSERT_NE(b, nullptr);
    drag(inside(b), inside(b) + QPoint(0, 60));
    ASSERT_NE(b->sharedEditAlert(), nullptr);
    // While the question is open another entry of the displayed week changes in place.
    records::Sprint revue = block("3")->sprint();
    records::Sprint moved = revue;
    moved.start_hour = QStringLiteral("15:00");
    moved.end_hour = QStringLiteral("16:00");
    ASSERT_TRUE(store().changes().previewSprint(SprintRef::of(revue), moved));
    QTest::mouseClick(b->sharedEditAlert()->button(QStringLiteral("Tous")), Qt::LeftButton);
    ASSERT_TRUE(settle());
    // The block's own sprint, found by its id, for its two people; the other one untouched.
    EXPECT_EQ(writes(), (QStringList{"PUT update hugo", "PUT update lea"}));
    EXPECT_EQ(writeData(0)["id"], "1");
    EXPECT_EQ(writeData(1)["id"], "2");
    EXPECT_EQ(writeData(0)["start_hour"], "10:00");
    EXPECT_EQ(fake.collection("Sprint").last().toObject()["start_hour"].toString(), QStringLiteral("09:00"));
}

// A reload replaces the week while a block's write is held: the old block goes quietly, and
// the refused write restores what the reload brought, not the values from before it.
TEST_F(EventViewTest, AReloadDuringARefusedWriteNeitherCrashesNorRestoresStaleValues)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    fake.script("PUT", "/sprint/", FakeBackend::Script().withStatus(500).withBody("{}").held());
    QPointer<EventView> b = block("1");
    ASSERT_NE(b, nullptr);
    drag(inside(b), inside(b) + QPoint(200, 0));
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    EXPECT_TRUE(b->isUpdating());

    // Meanwhile somebody else moved the sprint to Wednesday afternoon, and the week is reloaded.
    fake.seed("Sprint", QJsonArray{sprintJson("1", "lea", "2026-03-04", "14:00", "15:30")});
    runTask(store().fetchWeekSprints({"hugo", "ines", "lea"}, clock->now(), false));
    pumpEvents(30ms);
    EXPECT_TRUE(b.isNull()); // the block was made anew
    ASSERT_NE(block("1"), nullptr);
    EXPECT_TRUE(block("1")->isUpdating()); // its write still runs

    fake.releaseHeld();
    ASSERT_TRUE(settle());
    EXPECT_EQ(writes(), (QStringList{"PUT update lea"}));
    EventView *shown = block("1");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isUpdating());
    EXPECT_EQ(store().sprints().first().start_date, QLatin1String("2026-03-04"));
    EXPECT_EQ(store().sprints().first().start_hour, QLatin1String("14:00"));
    EXPECT_EQ(store().week().origSprints().first().start_hour, QLatin1String("14:00"));
    EXPECT_EQ(shown->eventPosition(), QPointF(440, 360));
    bool reported = false; // by the store's change pipeline, on the store's diagnostics
    for (const QString &line : lines())
        reported = reported || line.startsWith(QStringLiteral("⚠️ Modification du sprint non enregistrée : "));
    EXPECT_TRUE(reported);
}

// A sprint from Monday 14:00 to Tuesday 10:00 beside two Monday sprints and one on Tuesday
// morning (the rows run from 08:00 to 19:00): drawn on both days within the rows, Tuesday's
// neighbour sharing Tuesday with it alone; a drag of either day moves the whole sprint, and
// the strip of its last day moves its end.
TEST_F(EventViewTest, ASprintOverTwoDaysIsDrawnOnEachDayAndMovesWhole)
{
    QJsonObject twoDays = sprintJson("1", "lea", "2026-03-02", "14:00", "10:00", "Atelier de positionnement");
    twoDays["end_date"] = "2026-03-03";
    showWeek(QJsonArray{twoDays, sprintJson("2", "hugo", "2026-03-02", "15:00", "16:00", "Revue"),
                        sprintJson("3", "ines", "2026-03-02", "15:00", "16:00", "Point client"),
                        sprintJson("4", "hugo", "2026-03-03", "09:00", "09:30", "Appel")});
    EventView *b = block("1");
    EventView *tuesday = block("4");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(tuesday, nullptr);
    QList<QRectF> pieces = b->pieceRects();
    ASSERT_EQ(pieces.size(), 2);
    const double third = 190.0 / 3 - 5;
    // Monday: column 0 of 3 from 14:00 to the end of the rows; Tuesday: column 0 of 2 from
    // the first row to 10:00.
    EXPECT_NEAR(pieces[0].left(), 45, 1e-9);
    EXPECT_NEAR(pieces[0].width(), third, 1e-9);
    EXPECT_NEAR(pieces[0].top(), 6 * 60 + 0.5, 1e-9);
    EXPECT_NEAR(pieces[0].bottom(), 658.5, 1e-9);
    EXPECT_NEAR(pieces[1].left(), 245, 1e-9);
    EXPECT_NEAR(pieces[1].width(), 90, 1e-9);
    EXPECT_NEAR(pieces[1].top(), 0.5, 1e-9);
    EXPECT_NEAR(pieces[1].bottom(), 2 * 60 - 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(tuesday->eventWidth(), 90);
    EXPECT_EQ(tuesday->eventPosition(), QPointF(240 + 95, 60));
    EXPECT_FALSE(tuesday->contentRect().intersects(pieces[1]));
    EXPECT_EQ(grid->timeGrid()->childAt(inside(block("2"))), block("2"));
    EXPECT_EQ(b->textLayout(1).title.first().text.left(7), QStringLiteral("Atelier"));
    EXPECT_TRUE(pieces[1].contains(b->resizeStripRect().translated(b->pos()).center()));

    // Tuesday's part one column right and half an hour down: Tuesday 14:30 to Wednesday 10:30.
    const QPoint onTuesday = (pieces[1].topLeft() + QPointF(20, 40)).toPoint();
    drag(onTuesday, onTuesday + QPoint(200, 30));
    ASSERT_TRUE(settle());
    EXPECT_EQ(writes(), (QStringList{"PUT update lea"}));
    QJsonObject sent = writeData(0);
    EXPECT_EQ(sent["start_date"], "2026-03-03");
    EXPECT_EQ(sent["start_hour"], "14:30");
    EXPECT_EQ(sent["end_date"], "2026-03-04");
    EXPECT_EQ(sent["end_hour"], "10:30");
    b = block("1");
    ASSERT_NE(b, nullptr);
    pieces = b->pieceRects();
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_NEAR(pieces[0].left(), 245, 1e-9);
    EXPECT_NEAR(pieces[1].left(), 445, 1e-9);
    // Monday's neighbours now share Monday between themselves only.
    EXPECT_DOUBLE_EQ(block("2")->eventWidth(), 90);

    // Wednesday's strip, an hour down: the end moves to Wednesday 11:30, the start stays.
    fake.clearLog();
    const QPoint strip = (QPointF(b->pos()) + b->resizeStripRect().center()).toPoint();
    drag(strip, strip + QPoint(0, 60));
    ASSERT_TRUE(settle());
    EXPECT_EQ(writes(), (QStringList{"PUT update lea"}));
    sent = writeData(0);
    EXPECT_EQ(sent["start_date"], "2026-03-03");
    EXPECT_EQ(sent["start_hour"], "14:30");
    EXPECT_EQ(sent["end_date"], "2026-03-04");
    EXPECT_EQ(sent["end_hour"], "11:30");
}

} // namespace
