// The all-day band on a week from the loopback back end: post-its then chips in each day's
// column and in each display mode, the band's height under the header and over the rows,
// the post-it tick and "Mettre au planning" with what they send and how a refusal is undone,
// a chip's click and delete, and the limits on long texts.

#include "gridedittest.h"

#include "alldayrules.h"
#include "creationdrag.h"
#include "menulook.h"
#include "namedcolors.h"

#include "postitstatusbutton.h"
#include "settings.h"
#include "symbolbutton.h"
#include "symbolicon.h"

#include <QScrollBar>

namespace {

class AllDayBandTest : public GridEditTest {
protected:
    // Monday: lea's post-it (ticked); Tuesday: hugo and ines's post-it, then lea's all-day
    // sprint (4 hours); Wednesday: a shared all-day sprint of lea and ines; a timed sprint.
    void showBandWeek()
    {
        showWeek(QJsonArray{
            sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"), allDayJson("20", "lea", "2026-03-03", 0.5),
            allDayJson("21", "lea", "2026-03-04", 1, "Salon"), allDayJson("22", "ines", "2026-03-04", 1, "Salon")});
        loadPostits(QJsonArray{postitJson("401", "lea", "2026-03-02", "0", "Envoyer le <b>compte rendu</b>"),
                               postitJson("402", "hugo ines", "2026-03-03", "1"),
                               postitJson("403", "noe", "2026-03-03", "1")});
    }
    QStringList column(int day) const
    {
        QStringList out;
        for (PostItRow *r : band()->postItRows(day))
            out.append(QStringLiteral("postit ") + r->text());
        for (AllDayChip *c : band()->chips(day))
            out.append(QStringLiteral("chip ") + c->look().titleLine);
        return out;
    }
    // Every post-it row and chip of the band, column by column.
    QList<QPointer<QWidget>> items() const
    {
        QList<QPointer<QWidget>> out;
        for (int day = 0; day < 5; ++day) {
            for (PostItRow *r : band()->postItRows(day))
                out.append(r);
            for (AllDayChip *c : band()->chips(day))
                out.append(c);
        }
        return out;
    }
};

TEST_F(AllDayBandTest, PostItsThenChipsInTheirDaysAboveTheRows)
{
    showBandWeek();
    EXPECT_EQ(column(0), QStringList{"postit Envoyer le compte rendu"}); // plain text
    EXPECT_EQ(column(1), (QStringList{"postit Relancer le client", "chip 4h • Tournage"}));
    EXPECT_EQ(column(2), QStringList{"chip 8h • Salon"}); // the shared sprint, once
    EXPECT_TRUE(column(3).isEmpty());
    EXPECT_TRUE(column(4).isEmpty());
    EXPECT_TRUE(postItRow("401")->isTicked());
    EXPECT_FALSE(postItRow("402")->isTicked());
    EXPECT_EQ(SymbolIcon::nameOf(postItRow("401")->statusButton()), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(SymbolIcon::nameOf(postItRow("402")->statusButton()), QStringLiteral("circle"));
    // Colours: lea's own, pale; nobody's for two people; lea's chip at full strength.
    EXPECT_EQ(postItRow("401")->background().rgb(),
              AllDayRules::postItColor(store().users(), store().postits().first()).rgb());
    EXPECT_EQ(postItRow("402")->background().rgb(), AllDayRules::postItColor({}, store().postits().at(1)).rgb());
    EXPECT_EQ(chip("20")->look().background, QColor(0x2E, 0xCC, 0x71));
    EXPECT_EQ(chip("20")->look().projectLine, QStringLiteral("Site vitrine"));

    // The rows start under the band and share what is left of the height.
    pumpEvents(30ms);
    const double bandHeight = band()->height();
    EXPECT_GT(bandHeight, 20);
    EXPECT_EQ(grid->hStackHeight(), bandHeight);
    EXPECT_EQ(grid->timeGrid()->y(), int(bandHeight));
    EXPECT_DOUBLE_EQ(grid->hourHeight(), 2 * (660 - bandHeight) / 22);
    EXPECT_EQ(chip("20")->mapTo(grid.get(), QPoint(0, 0)).x(), 40 + 200 + 5);

    // Nobody chosen: the band empties and the rows take the whole height again.
    runTask(store().changes().setSelectPeople({}));
    pumpEvents(30ms);
    for (int day = 0; day < 5; ++day)
        EXPECT_TRUE(column(day).isEmpty());
    EXPECT_EQ(grid->hStackHeight(), 0);
    EXPECT_DOUBLE_EQ(grid->hourHeight(), 60);
}

TEST_F(AllDayBandTest, WhatEachDisplayModeShows)
{
    showBandWeek();
    state->setPostitEnable(false);
    EXPECT_EQ(column(1), QStringList{"chip 4h • Tournage"});
    state->setPostitEnable(true);
    state->setCheckEnable(true); // post-its hidden, every chip red
    EXPECT_EQ(column(0), QStringList{});
    EXPECT_EQ(column(1), QStringList{"chip 4h • Tournage"});
    EXPECT_EQ(chip("20")->look().background, NamedColors::red());
    state->setCheckEnable(false);
    state->setCarEnable(true); // vehicle mode: empty columns
    for (int day = 0; day < 5; ++day)
        EXPECT_TRUE(column(day).isEmpty());
    pumpEvents(30ms);
    EXPECT_EQ(grid->hStackHeight(), 0);
}

TEST_F(AllDayBandTest, ATickSendsOneUpdateWithEtatAndARefusalPutsTheBoxBack)
{
    showBandWeek();
    QTest::mouseClick(postItRow("402")->statusButton(), Qt::LeftButton);
    EXPECT_TRUE(postItRow("402")->isTicked()); // at once
    ASSERT_TRUE(testing_support::spinUntil([&] { return writes().size() == 1; }, 5s));
    pumpEvents(50ms);
    EXPECT_EQ(writes(), QStringList{"PUT update 402"});
    EXPECT_EQ(writeData(0), (QJsonObject{{"id", "402"}, {"etat", "0"}}));
    EXPECT_TRUE(captured->lines().contains(QStringLiteral("Postit toggle")));
    // A second click opens it again.
    fake.clearLog();
    QTest::mouseClick(postItRow("402")->statusButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return writes().size() == 1; }, 5s));
    EXPECT_EQ(writeData(0)["etat"], "1");
    pumpEvents(50ms);

    // Refused: the box shows its former state again and a line says why.
    fake.clearLog();
    fake.script("PUT", "/postit/", "update",
                FakeBackend::Script{}.withBody(R"({"success":false,"message":"postit verrouillé"})"));
    QTest::mouseClick(postItRow("401")->statusButton(), Qt::LeftButton);
    EXPECT_FALSE(postItRow("401")->isTicked());
    ASSERT_TRUE(testing_support::spinUntil([&] { return postItRow("401") && postItRow("401")->isTicked(); }, 5s));
    EXPECT_EQ(writes().size(), 1);
    EXPECT_TRUE(lines().contains(QStringLiteral("⚠️ Post-it non enregistré : postit verrouillé")));
    // Clicking the texts does nothing.
    fake.clearLog();
    QTest::mouseClick(postItRow("402"), Qt::LeftButton, Qt::NoModifier, QPoint(postItRow("402")->width() - 5, 5));
    pumpEvents(50ms);
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(AllDayBandTest, MettreAuPlanningGivesTheSprintItsHoursForEveryone)
{
    showBandWeek();
    chooseInChipMenu(chip("20"), QStringLiteral("Mettre au planning"));
    EXPECT_TRUE(captured->lines().contains(QStringLiteral("SPRINT >>> true")));
    ASSERT_TRUE(testing_support::spinUntil([&] { return writes().size() == 1; }, 5s));
    ASSERT_TRUE(settle());
    EXPECT_EQ(writes(), QStringList{"PUT update lea"});
    EXPECT_EQ(writeData(0)["start_hour"], "09:00");
    EXPECT_EQ(writeData(0)["end_hour"], "13:00");
    EXPECT_EQ(writeData(0)["end_date"], "2026-03-03");
    // It leaves the band for the rows, 09:00-13:00.
    EXPECT_EQ(chip("20"), nullptr);
    ASSERT_NE(block("20"), nullptr);
    EXPECT_EQ(block("20")->hoursText(), QStringLiteral("09:00 - 13:00"));

    // A sprint shared by lea and ines: each person's copy is written.
    fake.clearLog();
    chooseInChipMenu(chip("21"), QStringLiteral("Mettre au planning"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return writes().size() == 2; }, 5s));
    ASSERT_TRUE(settle());
    EXPECT_EQ(writes(), (QStringList{"PUT update ines", "PUT update lea"}));
    for (int n : {0, 1}) {
        EXPECT_EQ(writeData(n)["start_hour"], "09:00");
        EXPECT_EQ(writeData(n)["end_hour"], "17:00");
    }
    EXPECT_EQ(chip("21"), nullptr);
}

TEST_F(AllDayBandTest, ARefusedMettreAuPlanningPutsTheChipBackAndSaysSo)
{
    showBandWeek();
    fake.script("PUT", "/sprint/", "update",
                FakeBackend::Script{}.withBody(R"({"success":false,"message":{"error":"refusé"}})"));
    chooseInChipMenu(chip("20"), QStringLiteral("Mettre au planning"));
    ASSERT_TRUE(testing_support::spinUntil(
        [&] {
            return captured->lines().contains(
                QStringLiteral("⚠️ Mise au planning non enregistrée : [\"error\": \"refusé\"]"));
        },
        5s))
        << captured->lines().join(u'\n').toStdString();
    pumpEvents(50ms);
    ASSERT_NE(chip("20"), nullptr);
    EXPECT_EQ(block("20"), nullptr);
    EXPECT_TRUE(store().sprints().at(chip("20")->ref().indexIn(store().sprints())).isAllDay());
}

// The status symbol sits in its 10 × 10 frame, 10 points in, and darkens the post-it's
// colour beneath it: no pixel of it is lighter than the row, in any channel, even where the
// symbol's own colour is (an orange circle on hugo's pale blue).
TEST_F(AllDayBandTest, APostItsStatusSymbolIsTenByTenAndDarkensTheRow)
{
    showWeek(QJsonArray{});
    loadPostits(QJsonArray{postitJson("405", "hugo", "2026-03-02", "1"), postitJson("406", "lea", "2026-03-03", "0")});
    for (const char *id : {"405", "406"}) {
        SCOPED_TRACE(id);
        PostItRow *row = postItRow(QString::fromLatin1(id));
        ASSERT_NE(row, nullptr);
        PostItStatusButton *button = row->statusButton();
        const QRect frame = button->symbolRect().translated(button->pos());
        EXPECT_EQ(frame.size(), QSize(10, 10));
        EXPECT_EQ(frame.left(), 10);
        const QImage drawn = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), row->size());
        const QColor background = row->background();
        int darker = 0;
        for (int y = button->y(); y < button->y() + button->height(); ++y) {
            for (int x = button->x(); x < button->x() + button->width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                if (!frame.contains(x, y)) {
                    // Nothing of the symbol outside its frame.
                    EXPECT_LE(std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
                                  std::abs(pixel.blue() - background.blue()),
                              3)
                        << x << "," << y;
                    continue;
                }
                EXPECT_LE(pixel.red(), background.red() + 1) << x << "," << y;
                EXPECT_LE(pixel.green(), background.green() + 1) << x << "," << y;
                EXPECT_LE(pixel.blue(), background.blue() + 1) << x << "," << y;
                darker += pixel.red() + pixel.green() + pixel.blue() <
                                  background.red() + background.green() + background.blue() - 60
                              ? 1
                              : 0;
            }
        }
        EXPECT_GT(darker, 8); // the symbol is drawn
    }
}

// On a slow connection the sprint never vanishes: its block is drawn at its new hours while
// the write is on its way, and a refusal puts the chip back in its place.
TEST_F(AllDayBandTest, MettreAuPlanningDrawsTheBlockBeforeTheReply)
{
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        showBandWeek();
        const FakeBackend::Script held = FakeBackend::Script{}.held();
        fake.script("PUT", "/sprint/", "update",
                    accepted ? held : held.withBody(R"({"success":false,"message":{"error":"refusé"}})"));
        chooseInChipMenu(chip("20"), QStringLiteral("Mettre au planning"));
        ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
        pumpEvents(30ms);
        EXPECT_EQ(chip("20"), nullptr);
        EventView *drawn = block("20");
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(drawn->isVisible());
        EXPECT_EQ(drawn->hoursText(), QStringLiteral("09:00 - 13:00"));
        // Tuesday 09:00, four hours high.
        const double hour = grid->hourHeight();
        EXPECT_EQ(drawn->eventPosition(), QPointF(40 + 200, hour));
        EXPECT_DOUBLE_EQ(drawn->eventHeight(), 4 * hour - 2);

        fake.releaseHeld();
        ASSERT_TRUE(settleUntil([&] { return fake.heldCount() == 0; }));
        EXPECT_EQ(chip("20") != nullptr, !accepted);
        EXPECT_EQ(block("20") != nullptr, accepted);
    }
}

TEST_F(AllDayBandTest, AChipOpensTheEditorAndItsDeleteAsksFirst)
{
    showBandWeek();
    QTest::mouseClick(chip("20"), Qt::LeftButton);
    pumpEvents(20ms);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->sprintViewType(), records::SprintViewType::edition);
    EXPECT_EQ(sheet()->sprint().id, QLatin1String("20"));
    closeSheet();

    // The menu: "Mettre au planning", then "Supprimer" (destructive), which asks first.
    QMenu *menu = chipMenu(chip("21"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Mettre au planning"));
    EXPECT_EQ(SymbolIcon::nameOf(menu->actions()[0]), QStringLiteral("calendar"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Supprimer"));
    EXPECT_EQ(SymbolIcon::nameOf(menu->actions()[1]), QStringLiteral("trash"));
    EXPECT_TRUE(menu->actions()[1]->property("destructive").toBool());
    // "Supprimer" drawn in red, "Mettre au planning" not, as in a sprint block's menu.
    EXPECT_GT(menulook::redPixelsIn(menu, menu->actions()[1]), 20);
    EXPECT_EQ(menulook::redPixelsIn(menu, menu->actions()[0]), 0);
    menu->actions()[1]->trigger();
    menu->close();
    ASSERT_NE(alert(), nullptr);
    EXPECT_NE(grid->sheetOpener()->askMultiAlert(), nullptr); // shared by lea and ines
    answer(QStringLiteral("Seul"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return deletes().size() == 1; }, 5s));
    EXPECT_EQ(deletes(), QStringList{"21"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(column(2), QStringList{"chip 8h • Salon"}); // ines's copy stays
}

TEST_F(AllDayBandTest, APressHeldAndDraggedOnAChipDraftsNothing)
{
    showBandWeek();
    AllDayChip *c = chip("20");
    ASSERT_NE(c, nullptr);
    // Held longer than the creation gesture asks, dragged down over the rows and back onto
    // the chip: the chip's click, never a new sprint.
    const QPoint at(10, 5);
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(260);
    QTest::mouseMove(c, at + QPoint(0, 40));
    QTest::mouseMove(c, at + QPoint(0, 80));
    EXPECT_FALSE(ghost()->isVisible());
    EXPECT_EQ(session().sprintViewEvent(), SprintKind::placeholder());
    QTest::mouseMove(c, at);
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, at);
    pumpEvents(20ms);
    EXPECT_EQ(grid->creationDrag()->recognizer().state(), LongPressDragRecognizer::State::idle);
    EXPECT_FALSE(ghost()->isVisible());
    EXPECT_EQ(session().sprintViewEvent(), SprintKind::placeholder());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(session().sprintViewType(), records::SprintViewType::edition);
    EXPECT_EQ(sheet()->sprint().id, QLatin1String("20"));
    closeSheet();
}

TEST_F(AllDayBandTest, ChipsFollowTheProjectNamesOfTheLocalCopies)
{
    showBandWeek();
    ASSERT_EQ(chip("20")->look().projectLine, QStringLiteral("Site vitrine"));
    // The shared key-value copy learns the project's new name (another machine renamed it):
    // the chips read it at once, without a load of the week.
    syncStore->setData(QStringLiteral("projectsData"),
                       json::encode(QList<records::Project>{
                           {"12", "Site vitrine 2026", {}, {}, {}, {}, {}, {}, {}, QStringLiteral("0")}}));
    pumpEvents(20ms);
    ASSERT_NE(chip("20"), nullptr);
    EXPECT_EQ(chip("20")->look().projectLine, QStringLiteral("Site vitrine 2026"));
    EXPECT_EQ(chip("21")->look().projectLine, QStringLiteral("Site vitrine 2026"));
    EXPECT_FALSE(lines().contains(QStringLiteral("update week")));
}

// Of the settings, the band follows the text size only: a write of another key (the token's
// validity stamp a login writes) leaves every post-it row and chip as it was; a new text size
// makes them again, at that size.
TEST_F(AllDayBandTest, OnlyTheTextSizeOfTheSettingsMakesTheItemsAgain)
{
    struct Case {
        const char *what;
        std::function<void(Settings &)> write;
        bool kept; // the same widgets
        double fontSize;
    };
    const QList<Case> cases{
        {"the token's validity stamp",
         [](Settings &s) { s.set(SettingKeys::dadudedTokenValidUntil, QStringLiteral("2030-01-02T00:00:00Z")); }, true,
         12},
        {"the open hours", [](Settings &s) { s.set(SettingKeys::hoursOff, QStringLiteral("18,19,20")); }, true, 12},
        {"the text size", [](Settings &s) { s.set(SettingKeys::fontSize, 16.0); }, false, 16},
    };
    showBandWeek();
    pumpEvents(30ms);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QPointer<QWidget>> before = items();
        ASSERT_EQ(before.size(), 4);
        c.write(store().settings());
        pumpEvents(30ms);
        const QList<QPointer<QWidget>> after = items();
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i] == before[i], c.kept) << i;
        for (int day = 0; day < 5; ++day) {
            for (AllDayChip *chip : band()->chips(day))
                EXPECT_EQ(chip->look().fontSize, c.fontSize);
        }
    }
}

TEST_F(AllDayBandTest, AChangeOfOneSprintRedrawsOnlyItsChipWhileItKeepsItsColumn)
{
    struct Case {
        const char *what;
        const char *id;
        std::function<void(records::Sprint &)> edit;
        bool kept; // every row and chip of the band is the one it was
        QStringList tuesday;
        QStringList thursday;
    };
    const QList<Case> cases{
        {"a timed sprint dragged in the rows", "1",
         [](records::Sprint &s) {
             s.start_hour = QStringLiteral("11:00");
             s.end_hour = QStringLiteral("12:30");
         },
         true, QStringList{"postit Relancer le client", "chip 4h • Tournage"}, QStringList{}},
        {"the chip's title and length", "20",
         [](records::Sprint &s) {
             s.title = QStringLiteral("Montage et étalonnage de la vidéo du salon");
             s.time = 0.25;
         },
         true, QStringList{"postit Relancer le client", "chip 2h • Montage et étalonnage de la vidéo du salon"},
         QStringList{}},
        {"the chip to Thursday", "20",
         [](records::Sprint &s) {
             s.start_date.replace(QStringLiteral("03-03"), QStringLiteral("03-05"));
             s.end_date.replace(QStringLiteral("03-03"), QStringLiteral("03-05"));
         },
         false, QStringList{"postit Relancer le client"}, QStringList{"chip 4h • Tournage"}},
        {"the chip made a timed sprint", "20",
         [](records::Sprint &s) {
             s.start_hour = QStringLiteral("09:00");
             s.end_hour = QStringLiteral("13:00");
         },
         false, QStringList{"postit Relancer le client"}, QStringList{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        showBandWeek();
        pumpEvents(30ms);
        const QList<QPointer<QWidget>> before = items();
        const QList<records::Sprint> &sprints = store().sprints();
        const auto found = std::find_if(sprints.cbegin(), sprints.cend(),
                                        [&](const records::Sprint &s) { return s.id == QLatin1String(c.id); });
        ASSERT_NE(found, sprints.cend());
        records::Sprint edited = *found;
        c.edit(edited);
        ASSERT_TRUE(store().changes().previewSprint(SprintRef::of(*found), edited));
        pumpEvents(30ms);
        EXPECT_EQ(column(1), c.tuesday);
        EXPECT_EQ(column(3), c.thursday);
        EXPECT_EQ(column(2), QStringList{"chip 8h • Salon"});
        if (c.kept) {
            EXPECT_EQ(items(), before);
            EXPECT_FALSE(items().contains(nullptr));
        }
        // Drawn as the band made anew for the same week draws it, sizes and places included (the
        // columns' content: the band's own height follows the grid's layout on a later turn).
        const double height = band()->naturalHeight();
        const QImage drawn = band()->widget()->grab().toImage();
        band()->rebuild();
        pumpEvents(30ms);
        EXPECT_EQ(band()->naturalHeight(), height);
        EXPECT_EQ(band()->widget()->grab().toImage(), drawn);
        ASSERT_TRUE(settle());
    }
}

TEST_F(AllDayBandTest, LongTextsAreElidedAndTheBandNeverTakesMoreThanHalfTheGrid)
{
    showWeek(QJsonArray{allDayJson("20", "lea", "2026-03-03", 0.5, "<b>Pas du gras</b>")});
    QJsonArray postits{postitJson("401", "lea", "2026-03-02", "1",
                                  "Un très long post-it dont le texte ne tient jamais sur une seule ligne de la "
                                  "colonne du lundi, quelle que soit sa largeur")};
    for (int i = 0; i < 30; ++i)
        postits.append(postitJson(QByteArray::number(500 + i).constData(), "lea", "2026-03-04", "1"));
    loadPostits(postits);
    pumpEvents(30ms);
    PostItRow *longRow = postItRow("401");
    ASSERT_NE(longRow, nullptr);
    EXPECT_LE(longRow->width(), 200 - 5);
    EXPECT_TRUE(longRow->shownText().endsWith(QChar(0x2026))) << longRow->shownText().toStdString();
    EXPECT_EQ(longRow->toolTip(), longRow->text()); // the whole text on hover
    // A chip title is plain text, markup included.
    EXPECT_EQ(chip("20")->look().titleLine, QStringLiteral("4h • <b>Pas du gras</b>"));

    // Thirty post-its on Wednesday: the band stops at half the grid's height and scrolls.
    EXPECT_GT(band()->naturalHeight(), 330);
    EXPECT_EQ(grid->hStackHeight(), 330);
    EXPECT_DOUBLE_EQ(grid->hourHeight(), 2 * 330.0 / 22);
    EXPECT_GT(band()->verticalScrollBar()->maximum(), 0);
}

} // namespace
