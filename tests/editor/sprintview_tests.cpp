// The editor's sheet: its sections in each mode, the snapshot, the header's close rule
// (close button, Escape in a text field, Ctrl+Escape, the window's close box, the alert's
// exact texts), the time-tracking button, the error line and the accessible names.

#include "alertdialog.h"
#include "editorheader.h"
#include "editortest.h"
#include "namedcolors.h"
#include "sectiondescriptionview.h"
#include "sectiontitleview.h"
#include "sprintfooter.h"
#include "symbolbutton.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// Helpers for the sheet's title field and its unsaved-changes alert.
class SheetTest : public EditorTest {
protected:
    QLineEdit *titleField() { return section<SectionTitleView>(SprintView::Section::title)->titleField(); }
    AlertDialog *alert() { return sheet->header()->unsavedAlert(); }
    // Shown means the alert exists, is visible and holds no choice yet. An alert already answered
    // does not count.
    bool alertShown() { return alert() && alert()->isVisible() && !alert()->choice(); }
    // selectAll first, so the typed text replaces the whole title instead of being added to it.
    void typeTitle(const QString &text)
    {
        titleField()->setFocus();
        titleField()->selectAll();
        QTest::keyClicks(titleField(), text);
    }
};

TEST_F(SheetTest, SectionsOfEachModeInOrder)
{
    open(storedSprint(), SprintViewType::edition);
    // Edition and creation show the same four sections with the regular footer.
    EXPECT_EQ(sectionTitles(), (QStringList{"Événement", "Équipe", "Date et Heure", "Description"}));
    ASSERT_NE(sheet->footer(), nullptr);
    EXPECT_EQ(sheet->bookingFooter(), nullptr);
    delete sheet.data();

    open(draftSprint(), SprintViewType::creation);
    EXPECT_EQ(sectionTitles(), (QStringList{"Événement", "Équipe", "Date et Heure", "Description"}));
    EXPECT_NE(sheet->footer(), nullptr);
    delete sheet.data();

    open(draftSprint(), SprintViewType::reservation);
    // Reservation has its own title, an untitled second section, and the booking footer instead of
    // the regular one.
    EXPECT_EQ(sectionTitles(), (QStringList{"Réservation véhicule", "", "Équipe", "Date et Heure"}));
    EXPECT_EQ(sheet->footer(), nullptr);
    ASSERT_NE(sheet->bookingFooter(), nullptr);
    // In reservation the title section offers no project search.
    EXPECT_FALSE(section<SectionTitleView>(SprintView::Section::title)->isSearchable());
}

TEST_F(SheetTest, ListSizeAndHeaderOverTheList)
{
    open(storedSprint(), SprintViewType::edition);
    // Fixed layout: a list 500 wide at (20, 45), under a header that starts at the top and spans
    // the whole width.
    EXPECT_EQ(sheet->list()->width(), 500);
    EXPECT_GE(sheet->list()->height(), 500);
    EXPECT_EQ(sheet->list()->geometry().left(), 20);
    EXPECT_EQ(sheet->list()->geometry().top(), 45);
    EXPECT_EQ(sheet->header()->geometry().top(), 0);
    EXPECT_EQ(sheet->header()->width(), sheet->width());
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
}

TEST_F(SheetTest, TitleFieldTakesTheFocusShortlyAfterTheSheetAppears)
{
    open(draftSprint(), SprintViewType::creation);
    sheet->activateWindow();
    // The window must be active first. Focus moves to the title shortly after, hence the 1 s spin.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    EXPECT_TRUE(testing_support::spinUntil([&] { return titleField()->hasFocus(); }, 1s));
    // Typing into whatever widget has focus proves that focus really reached the title field.
    QTest::keyClicks(QApplication::focusWidget(), "Revue");
    EXPECT_EQ(state().sprint().title, QStringLiteral("Revue"));
}

TEST_F(SheetTest, ProjectSearchFlagKeepsTheOtherSectionsAndTheirState)
{
    open(storedSprint(), SprintViewType::edition);
    // The team widget is kept so that its identity can be compared after the flag changes.
    QWidget *team = sheet->section(SprintView::Section::team);
    auto *title = section<SectionTitleView>(SprintView::Section::title);
    EXPECT_TRUE(title->isSearchable());
    ASSERT_TRUE(title->searchButton()) << "the sprint layout's title section has the project search button";
    // Turning the flag on inserts projectSearch right after the title. Turning it off removes it
    // again, and the other sections stay the same objects.
    state().setChangeProject(true);
    EXPECT_EQ(sheet->shownSections(),
              (QList<SprintView::Section>{SprintView::Section::title, SprintView::Section::projectSearch,
                                          SprintView::Section::team, SprintView::Section::date,
                                          SprintView::Section::description}));
    EXPECT_EQ(sheet->section(SprintView::Section::team), team) << "the team section is not made anew";
    state().setChangeProject(false);
    EXPECT_EQ(sheet->section(SprintView::Section::team), team);
    EXPECT_EQ(sectionTitles(), (QStringList{"Événement", "Équipe", "Date et Heure", "Description"}));
}

TEST_F(SheetTest, SignedInAccountSwitchesTheDescriptionSectionAway)
{
    // The account is set before opening, so the sheet finds it when it appears.
    signInClient.account = GoogleUser{QStringLiteral("lea@velmarine.test")};
    open(storedSprint(), SprintViewType::edition);
    // The signed-in state arrives asynchronously, so the test spins until it does.
    ASSERT_TRUE(testing_support::spinUntil([&] { return state().isSignedIn(); }, 2s));
    EXPECT_EQ(state().googleUser(), signInClient.account);
    EXPECT_EQ(sheet->shownSections(),
              (QList<SprintView::Section>{SprintView::Section::title, SprintView::Section::team,
                                          SprintView::Section::descriptionVisio, SprintView::Section::date}));
    // The plain description section is not merely hidden: the sheet has no such section at all.
    EXPECT_EQ(sheet->section(SprintView::Section::description), nullptr);
}

TEST_F(SheetTest, TheApplicationsSignInClientReportsNobody)
{
    // The shared client reports no user, and restoring a previous sign-in yields no value.
    EXPECT_FALSE(SignInClient::shared().isSignedIn());
    EXPECT_FALSE(SignInClient::shared().googleUser().has_value());
    EXPECT_FALSE(runTask(SignInClient::shared().restorePreviousSignIn()).has_value());
}

TEST_F(SheetTest, SnapshotTakenWhenTheSheetAppears)
{
    Sprint merged = storedSprint();
    // Users set on the sprint are expected to come back as the selected people.
    merged._users = QStringList{"hugo", "lea"};
    open(merged, SprintViewType::edition);
    // The snapshot equals the sprint the sheet was opened with, so nothing counts as changed yet.
    EXPECT_EQ(state().sprintSave(), merged);
    EXPECT_EQ(state().selectPeople(), (QSet<User>{hugo, lea}));
    EXPECT_FALSE(state().hasUnsavedChanges());
    typeTitle("Atelier logo");
    EXPECT_EQ(state().sprint().title, QStringLiteral("Atelier logo"));
    EXPECT_EQ(openerSprint.title, QStringLiteral("Atelier logo"));
    // Edits reach the state and the opener but leave the snapshot as it was.
    EXPECT_EQ(state().sprintSave(), merged);
}

TEST_F(SheetTest, UnchangedSprintClosesAtOnceByButtonEscapeAndCtrlEscape)
{
    open(storedSprint(), SprintViewType::edition);
    QTest::mouseClick(sheet->header()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(alert(), nullptr);

    QTest::keyClick(titleField(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
    QTest::keyClick(titleField(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(cancels, 3) << "Ctrl+Escape runs the close rule once";
    // Shift+Escape on the footer also runs the close rule.
    QTest::keyClick(static_cast<QWidget *>(sheet->footer()), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(cancels, 4);
    // Closing the window goes through the same rule. The sheet stays visible, because only the
    // opener hides it.
    sheet->close(); // the window's close box
    EXPECT_EQ(cancels, 5);
    EXPECT_TRUE(sheet->isVisible()) << "only the opener closes the sheet";
    EXPECT_EQ(results + removes, 0);
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(SheetTest, ChangedSprintAsksWithTheExactAlert)
{
    open(storedSprint(), SprintViewType::edition);
    typeTitle("Atelier logo");
    QTest::mouseClick(sheet->header()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alert()->title(), QStringLiteral("Changements non sauvegardés"));
    EXPECT_EQ(alert()->message(),
              QStringLiteral("Des modifications ont été effectuées. Voulez-vous quitter sans les enregistrer ?"));
    ASSERT_EQ(alert()->buttonSpecs().size(), 2);
    EXPECT_EQ(alert()->buttonSpecs().at(0).text, QStringLiteral("Annuler"));
    EXPECT_EQ(alert()->buttonSpecs().at(0).role, AlertButton::Role::cancel);
    EXPECT_EQ(alert()->buttonSpecs().at(1).text, QStringLiteral("Quitter"));
    EXPECT_EQ(alert()->buttonSpecs().at(1).role, AlertButton::Role::destructive);
    EXPECT_EQ(alert()->parentWidget(), sheet.data());
    EXPECT_EQ(alert()->windowModality(), Qt::WindowModal);

    // Annuler only dismisses the alert: no cancel, and the edit is kept.
    QTest::mouseClick(alert()->button("Annuler"), Qt::LeftButton);
    pumpEvents(20ms);
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(state().sprint().title, QStringLiteral("Atelier logo")) << "the edits stay";

    QTest::mouseClick(sheet->header()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(alertShown());
    // Quitter reports a cancel asynchronously, hence the spin.
    QTest::mouseClick(alert()->button("Quitter"), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return cancels == 1; }, 1s));
    EXPECT_EQ(openerSprint.title, QStringLiteral("Atelier logo")) << "the opener keeps the edited sprint";
    EXPECT_EQ(results + removes, 0);
}

TEST_F(SheetTest, EscapeInATextFieldAppliesTheRuleAndStillReachesTheField)
{
    open(storedSprint(), SprintViewType::edition);
    typeTitle("Atelier logo");
    // Counts the Escape presses that reach the field itself, showing the close rule does not
    // swallow the key.
    KeyCounter counter(titleField(), Qt::Key_Escape);

    QTest::keyClick(titleField(), Qt::Key_Escape);
    EXPECT_EQ(counter.presses, 1) << "the field still gets the key";
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(cancels, 0);

    // Escape again while the question is shown dismisses it; the editor stays.
    QTest::keyClick(alert(), Qt::Key_Escape);
    pumpEvents(20ms);
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(sheet->isVisible());

    // In the description editor too.
    auto *description = section<SectionDescriptionView>(SprintView::Section::description)->editor();
    // The rule also applies in the description editor, and that editor still receives the key.
    KeyCounter descriptionCounter(description, Qt::Key_Escape);
    QTest::keyClick(description, Qt::Key_Escape);
    EXPECT_EQ(descriptionCounter.presses, 1);
    EXPECT_TRUE(alertShown());
}

TEST_F(SheetTest, CtrlEscapeOnAChangedSprintShowsTheAlertOnce)
{
    open(storedSprint(), SprintViewType::edition);
    typeTitle("Atelier logo");
    QTest::keyClick(titleField(), Qt::Key_Escape, Qt::ControlModifier);
    // Ctrl+Escape runs the rule only once. A second run would have dismissed the alert it had just
    // shown.
    EXPECT_TRUE(alertShown()) << "a second run would have dismissed it";
    EXPECT_EQ(cancels, 0);
}

TEST_F(SheetTest, TypingTheOldTitleBackMakesTheSprintUnchanged)
{
    open(storedSprint(), SprintViewType::edition);
    // Atelier marque is taken as the stored title. Once it is typed back the sprint equals the
    // snapshot, so Escape cancels without asking.
    typeTitle("Atelier logo");
    typeTitle("Atelier marque");
    QTest::keyClick(titleField(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(SheetTest, KeysOfAnotherWindowAndOfAClosedSheetAreNotWatched)
{
    open(storedSprint(), SprintViewType::edition);
    QLineEdit elsewhere;
    elsewhere.show();
    // An Escape in a window outside the sheet does not run the close rule.
    QTest::keyClick(&elsewhere, Qt::Key_Escape);
    EXPECT_EQ(cancels, 0);

    sheet->dismiss();
    EXPECT_FALSE(sheet->isVisible());
    // Flushing deferred deletes lets the sheet's own deleteLater run, so the QPointer goes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull()) << "the sheet deletes itself once the opener closed it";
    // After the sheet is gone, Escape elsewhere still counts nothing.
    QTest::keyClick(&elsewhere, Qt::Key_Escape);
    EXPECT_EQ(cancels, 0);
}

TEST_F(SheetTest, LogoOpensTheTimeTrackingPageOfTheErpHost)
{
    open(storedSprint(), SprintViewType::edition);
    QToolButton *logo = sheet->header()->logoButton();
    EXPECT_EQ(logo->accessibleName(), QStringLiteral("Ouvrir le suivi des temps"));
    QTest::mouseClick(logo, Qt::LeftButton);
    // The page is /suivi_temps.php on the erpWebURL host.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://erp.velmarine.test/suivi_temps.php")});

    // First with the setting removed, then with an address carrying a user and password. Neither
    // click opens anything.
    settings->remove(QStringLiteral("erpWebURL"));
    QTest::mouseClick(logo, Qt::LeftButton);
    settings->setValue(QStringLiteral("erpWebURL"), QStringLiteral("https://user:pw@erp.velmarine.test"));
    QTest::mouseClick(logo, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1) << "a missing or refused host opens nothing";
    // The password part of the refused setting must not show up in any printed line.
    EXPECT_FALSE(printed.join('\n').contains("pw@")) << "the refused setting is not printed";
}

TEST_F(SheetTest, ErrorLineShowsPlainTextInRed)
{
    open(storedSprint(), SprintViewType::edition);
    QLabel *line = sheet->header()->messageLabel();
    EXPECT_FALSE(line->isVisible());
    // Markup is shown as plain text, exactly as given.
    state().setMessage(QStringLiteral("<b>Aucune ligne</b> trouvée"));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    EXPECT_EQ(line->text(), QStringLiteral("<b>Aucune ligne</b> trouvée"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), NamedColors::red());
    EXPECT_EQ(line->height(), 40);
    // Setting no message hides the line again.
    state().setMessage(std::nullopt);
    EXPECT_FALSE(line->isVisible());
}

TEST_F(SheetTest, EveryControlHasAnAccessibleName)
{
    Sprint s = storedSprint();
    // The description carries a link, so the scan also covers the sheet in that state.
    s.description = QStringLiteral("Visio : https://zoom.us/j/123");
    for (SprintViewType type : {SprintViewType::edition, SprintViewType::reservation}) {
        open(s, type);
        QStringList unnamed;
        for (QWidget *w : sheet->findChildren<QWidget *>()) {
            // Controls are buttons, line edits, spin boxes and plain text editors.
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                                 qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w);
            // Widgets inside a spin box are skipped, since the spin box carries the name for them.
            if (!control || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                continue;
            if (w->accessibleName().isEmpty())
                unnamed.append(QString::fromLatin1(w->metaObject()->className()) + "/" + w->objectName());
        }
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
        EXPECT_EQ(sheet->header()->closeButton()->accessibleName(), QStringLiteral("Fermer"));
        EXPECT_EQ(sheet->header()->closeButton()->symbolName(), QStringLiteral("xmark"));
        // Deleted so the next mode opens on a fresh sheet.
        delete sheet.data();
    }
}
