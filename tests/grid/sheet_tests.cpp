// The editor sheet on a sprint block and the delete confirmations, on a week from the
// loopback back end: the sheet's mode and slot, what saving and closing do, the
// confirmation each delete asks for with its exact texts, and the DELETE requests each
// answer sends.

#include "gridedittest.h"

namespace {

class SheetTest : public GridEditTest {
protected:
    // lea alone (1), hugo alone (2), lea and ines sharing "Atelier" (3 and 4).
    void showAgencyWeek()
    {
        showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"),
                            sprintJson("2", "hugo", "2026-03-03", "09:00", "10:30"),
                            sprintJson("3", "lea", "2026-03-04", "09:00", "10:30", "Atelier"),
                            sprintJson("4", "ines", "2026-03-04", "09:00", "10:30", "Atelier")});
    }
    void click(const char *id)
    {
        // ASSERT_NE inside a void helper returns only from click itself, so a missing block fails
        // the test while the caller carries on.
        EventView *b = block(QString::fromLatin1(id));
        ASSERT_NE(b, nullptr);
        press(inside(b));
        release(inside(b));
        // The 20 ms pump lets the press and release reach the grid, and the sheet open, before the
        // caller looks for it.
        pumpEvents(20ms);
    }
    QStringList sprintIdsAtTheBackEnd() const
    {
        QStringList ids;
        // The fake's "Sprint" collection is read anew on each call, so after a delete the list
        // shows only what the back end still holds.
        for (const QJsonValue &v : fake.collection("Sprint"))
            ids.append(v.toObject()["id"].toString());
        return ids;
    }
};

TEST_F(SheetTest, ABlockClickOpensTheEditSheetWhichSavesAndCloses)
{
    showAgencyWeek();
    click("1");
    ASSERT_NE(sheet(), nullptr);
    // An existing sprint opens in edition mode rather than as a new-sprint sheet, window-modal
    // over the grid's window.
    EXPECT_FALSE(grid->sheetOpener()->isNewSprintSheet());
    EXPECT_EQ(sheet()->sprintViewType(), records::SprintViewType::edition);
    EXPECT_EQ(sheet()->sprint().id, QLatin1String("1"));
    EXPECT_EQ(sheet()->parentWidget(), grid->window());
    EXPECT_EQ(sheet()->windowModality(), Qt::WindowModal);

    // The edit slot follows the editor; saving sends the update and closes the sheet.
    typeTitle(QStringLiteral("Maquette v2"));
    // Typing alone updates the session's edit slot, before anything is saved.
    EXPECT_EQ(session().sprintViewEventUpdate().title, QStringLiteral("Maquette v2"));
    ASSERT_TRUE(saveSheet());
    // The save is expected as exactly one PUT for lea's sprint, carrying the new title under
    // "sprint_name".
    EXPECT_EQ(writes(), QStringList{"PUT update lea"});
    EXPECT_EQ(writeData(0)["sprint_name"], "Maquette v2");
    EXPECT_TRUE(captured->lines().contains(QStringLiteral("create / resa")));
    // After saving, both the view type and the edit slot are back to their empty values, nullopt
    // and the placeholder.
    EXPECT_EQ(session().sprintViewType(), std::nullopt);
    EXPECT_EQ(session().sprintViewEventUpdate(), SprintKind::placeholder());
    // settle lets the reloaded week reach the blocks, so block 1 shows the new title only after
    // it.
    ASSERT_TRUE(settle());
    EXPECT_EQ(block("1")->sprint().title, QStringLiteral("Maquette v2"));

    // Closed unchanged: nothing is sent, nothing is printed, the slot is emptied.
    captured->clear();
    fake.clearLog();
    click("2");
    ASSERT_NE(sheet(), nullptr);
    closeSheet();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(session().sprintViewEventUpdate(), SprintKind::placeholder());
    // The 50 ms pump gives any late write time to appear before asserting that none was sent.
    pumpEvents(50ms);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_FALSE(captured->lines().contains(QStringLiteral("create / resa")));
}

TEST_F(SheetTest, EachConfirmationAndEachAnswerSendsItsDeletes)
{
    // One case per route and answer: the block, where "Supprimer" is pressed, the decision line
    // expected in the output, the dialog's buttons, the button answered and the ids expected
    // deleted.
    struct Case {
        const char *name;
        const char *id;
        bool fromSheet; // "Supprimer" in the sheet, else in the block's menu
        const char *line;
        QStringList buttons;
        const char *answer;
        QStringList deleted;
    };
    const QStringList ask{"Annuler", "Tous", "Seul"};
    const QStringList plain{"Annuler", "Supprimer"};
    // Only sprint 3 gets the three-button question; "Tous" on it removes 3 and 4, "Seul" only 3,
    // and "Annuler" in either dialog removes nothing.
    const Case cases[] = {
        {"own sprint from the sheet", "1", true, "SINGLE USER, user OK > DON'T ASK", plain, "Supprimer", {"1"}},
        {"own sprint from the menu", "1", false, "SINGLE USER, user OK > DON'T ASK", plain, "Supprimer", {"1"}},
        {"somebody else's", "2", true, "user NOT OK > DON'T ASK", plain, "Supprimer", {"2"}},
        {"shared, for everybody", "3", true, "MULTI USER, user OK > ASK", ask, "Tous", {"4", "3"}},
        {"shared, for me alone", "3", false, "MULTI USER, user OK > ASK", ask, "Seul", {"3"}},
        {"shared, cancelled", "3", true, "MULTI USER, user OK > ASK", ask, "Annuler", {}},
        {"plain, cancelled", "2", false, "user NOT OK > DON'T ASK", plain, "Annuler", {}},
    };
    for (const Case &c : cases) {
        // All cases run inside one test, so the trace labels each failure with its case name.
        SCOPED_TRACE(c.name);
        showAgencyWeek();
        const QString id = QString::fromLatin1(c.id);
        const QString title = block(id)->sprint().title;
        // Pressing the sheet's delete button must close the sheet before the confirmation opens;
        // the other route calls requestDelete directly, with no sheet.
        if (c.fromSheet) {
            click(c.id);
            ASSERT_NE(sheet(), nullptr);
            QTest::mouseClick(sheet()->footer()->deleteButton(), Qt::LeftButton);
            pumpEvents(20ms);
            EXPECT_EQ(sheet(), nullptr); // the sheet goes, the confirmation comes
        } else {
            grid->sprintActions()->requestDelete(block(id)->ref());
        }
        EXPECT_TRUE(captured->lines().contains(QString::fromLatin1(c.line)));
        AlertDialog *a = alert();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->title(), QStringLiteral("Confirmer la suppression"));
        QStringList buttons;
        for (const AlertButton &b : a->buttonSpecs())
            buttons.append(b.text);
        EXPECT_EQ(buttons, c.buttons);
        // Comparing a case's buttons with the three-button list picks the expected text.
        const QString message =
            c.buttons == ask
                ? QStringLiteral("Cette événement est partagé en vous et d'autres. Vous souhaitez la supprimer pour ? ")
                : QStringLiteral("Êtes-vous sûr de vouloir supprimer ce sprint ? ");
        // The message is the question, a blank line, the title read before the action, a blank
        // line, then the irreversibility note.
        EXPECT_EQ(a->message(),
                  message + QStringLiteral("\n\n") + title + QStringLiteral("\n\n Cette action est irréversible."));

        answer(QString::fromLatin1(c.answer));
        EXPECT_EQ(alert(), nullptr);
        // Both alert flags in the session must be cleared whatever the answer.
        EXPECT_FALSE(session().showAlertDeleteAll());
        EXPECT_FALSE(session().showAlertDeleteAskMulti());
        if (c.deleted.isEmpty()) {
            // After "Annuler" the 100 ms wait lets any stray request show up.
            pumpEvents(100ms);
            EXPECT_TRUE(writes().isEmpty());
            EXPECT_EQ(session().sprintViewEventUpdate().id, id); // "Annuler" leaves the sprint in the slot
        } else {
            // A confirmed delete empties the slot at once, before the DELETE requests complete.
            EXPECT_EQ(session().sprintViewEventUpdate(), SprintKind::placeholder()); // at once
            ASSERT_TRUE(testing_support::spinUntil([&] { return deletes().size() == c.deleted.size(); }, 5s));
            pumpEvents(50ms);
            // Sorting both sides makes the check order-free, since "Tous" lists "4" before "3".
            QStringList sorted = deletes();
            sorted.sort();
            QStringList expected = c.deleted;
            expected.sort();
            EXPECT_EQ(sorted, expected);
            for (const QString &gone : c.deleted)
                EXPECT_FALSE(sprintIdsAtTheBackEnd().contains(gone));
        }
        // Dropping the grid and the store lets every case start from the same fresh week.
        grid.reset();
        resetStore();
    }
}

// The user changed the title in the sheet, then pressed "Supprimer": the confirmation names
// the title as edited, and the deletion still finds the sprint's copies as they stand at the
// back end.
TEST_F(SheetTest, DeletingAfterEditingInTheSheetFindsTheCopiesAsTheyWere)
{
    showAgencyWeek();
    click("3");
    ASSERT_NE(sheet(), nullptr);
    typeTitle(QStringLiteral("Atelier v2"));
    // The edited title is never saved; the sheet's delete button is pressed straight after typing.
    QTest::mouseClick(sheet()->footer()->deleteButton(), Qt::LeftButton);
    pumpEvents(20ms);
    ASSERT_NE(alert(), nullptr);
    EXPECT_TRUE(alert()->message().contains(QStringLiteral("\n\nAtelier v2\n\n")));
    answer(QStringLiteral("Tous"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return deletes().size() == 2; }, 5s));
    ASSERT_TRUE(settle());
    // Sprints 3 and 4 are both gone even though the confirmation showed a title neither holds at
    // the back end.
    EXPECT_EQ(sprintIdsAtTheBackEnd(), (QStringList{"1", "2"}));
    EXPECT_EQ(block("3"), nullptr);
    EXPECT_EQ(block("4"), nullptr);
}

TEST_F(SheetTest, ARefusedDeletionIsPrintedAndTheSprintStays)
{
    showAgencyWeek();
    // Every DELETE under /sprint/ is answered with success false and an error message.
    fake.script("DELETE", "/sprint/",
                FakeBackend::Script{}.withBody(R"({"success":false,"id":[],"message":{"error":"verrouillé"}})"));
    grid->sprintActions()->requestDelete(block("1")->ref());
    answer(QStringLiteral("Supprimer"));
    // The refused request is still sent exactly once.
    ASSERT_TRUE(testing_support::spinUntil([&] { return deletes().size() == 1; }, 5s));
    ASSERT_TRUE(settle());
    EXPECT_NE(block("1"), nullptr);
    EXPECT_TRUE(sprintIdsAtTheBackEnd().contains(QStringLiteral("1")));
    bool printed = false;
    // Each printed line is scanned for the deletion error prefix; once one matches, the rest are
    // not checked.
    for (const QString &line : lines())
        printed = printed || line.startsWith(QStringLiteral("❌ Erreur de suppression : "));
    EXPECT_TRUE(printed);
}

} // namespace
