// Alerts: the buttons in the exact given order, never blocking, answered by a click, a
// call or Escape, through a callback or an awaited task.

#include "alertdialog.h"
#include "tasks.h"
#include "testsupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Button indices follow list order: 0 is the cancel button "Annuler", 1 "Seul", 2 the destructive
// "Tous"; the tests below rely on these numbers for clicks, Escape and colour.
const QList<AlertButton> sharedQuestion{{"Annuler", AlertButton::Role::cancel},
                                        {"Seul", AlertButton::Role::normal},
                                        {"Tous", AlertButton::Role::destructive}};

// Texts in the order buttons() returns them, which the first test holds to the given list order.
QStringList buttonTexts(const AlertDialog &alert)
{
    QStringList texts;
    for (const QPushButton *b : alert.buttons())
        texts.append(b->text());
    return texts;
}

// Buttons from left to right, as they are laid out on screen.
QStringList buttonsOnScreen(const AlertDialog &alert)
{
    QList<QPushButton *> buttons = alert.buttons();
    // Sorting by x gives the order the layout actually placed the buttons in, so a layout that
    // reversed or regrouped them would fail here even when buttons() keeps the given order.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QPushButton *b : buttons)
        texts.append(b->text());
    return texts;
}

// The window is shown first so that the alert has a visible parent to open over; chosen starts at
// -1, which no button index can be, so any value read later comes from the callback.
TEST(AlertDialog, ShowsTitleMessageAndButtonsInTheGivenOrderWithoutBlocking)
{
    QWidget window;
    window.show();
    int chosen = -1;
    QPointer<AlertDialog> alert = AlertDialog::present(&window, "Evenement à plusieurs", "Pour tous ?", sharedQuestion,
                                                       [&](int index) { chosen = index; });
    // present() returned at once: the alert is open and unanswered.
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(alert->title(), "Evenement à plusieurs");
    EXPECT_EQ(alert->message(), "Pour tous ?");
    EXPECT_EQ(buttonTexts(*alert), (QStringList{"Annuler", "Seul", "Tous"}));
    EXPECT_EQ(buttonsOnScreen(*alert), (QStringList{"Annuler", "Seul", "Tous"}));

    QTest::mouseClick(alert->button("Seul"), Qt::LeftButton);
    // "Seul" is second in sharedQuestion, hence index 1 both in the callback and in choice().
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(alert->choice(), 1);
    EXPECT_FALSE(alert->isVisible());
    // Later presses change nothing.
    alert->choose(2);
    // The callback still holds 1 after choose(2), so an alert is answered at most once.
    EXPECT_EQ(chosen, 1);
    // Events are processed before the check, so a deletion posted to the event loop has run;
    // QPointer reads null once the alert is destroyed.
    pumpEvents(20ms);
    EXPECT_TRUE(alert.isNull()); // it deleted itself
}

TEST(AlertDialog, EscapeAnswersWithTheCancelButtonAndOnlyWhenThereIsOne)
{
    QWidget window;
    window.show();
    int chosen = -1;
    AlertDialog *withCancel = AlertDialog::present(&window, "Confirmer la suppression", "", sharedQuestion,
                                                   [&](int index) { chosen = index; });
    QTest::keyClick(withCancel, Qt::Key_Escape);
    // Escape gives index 0 because "Annuler", the button with the cancel role, is first in
    // sharedQuestion.
    EXPECT_EQ(chosen, 0);

    chosen = -1;
    QPointer<AlertDialog> noCancel = AlertDialog::present(&window, "Info", "", {{"OK", AlertButton::Role::normal}},
                                                          [&](int index) { chosen = index; });
    QTest::keyClick(noCancel, Qt::Key_Escape);
    noCancel->close();
    // With no cancel-role button, neither Escape nor close() answers or hides the alert; only a
    // choice ends it.
    EXPECT_EQ(chosen, -1);
    EXPECT_TRUE(noCancel->isVisible());
    noCancel->choose(0);
    EXPECT_EQ(chosen, 0);
}

TEST(AlertDialog, AnAwaitedAlertGivesThePressedButtonOrNothingWhenItGoesAway)
{
    QWidget window;
    window.show();
    // The outer optional is empty until the coroutine has resumed; an inner nullopt means the
    // alert went away unanswered, and an inner value is the pressed button's index.
    std::optional<std::optional<int>> answer;
    auto asking = [&]() -> QCoro::Task<void> {
        const QList<AlertButton> buttons{{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                                         {QStringLiteral("Supprimer"), AlertButton::Role::destructive}};
        answer = co_await AlertDialog::ask(&window, QStringLiteral("Confirmer la suppression"), QString(), buttons);
    };
    detach(asking(), QStringLiteral("test"));
    // The alert is expected as a child of window as soon as detach returns, so the coroutine has
    // already reached its co_await.
    auto *alert = window.findChild<AlertDialog *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(answer.has_value());
    QTest::mouseClick(alert->button("Supprimer"), Qt::LeftButton);
    // Waits at most two seconds for the awaiting coroutine to resume and store its answer.
    ASSERT_TRUE(testing_support::spinUntil([&] { return answer.has_value(); }, 2s));
    EXPECT_EQ(*answer, std::optional<int>(1));

    answer.reset();
    auto parent = std::make_unique<QWidget>();
    parent->show();
    auto askingGone = [&](QWidget *p) -> QCoro::Task<void> {
        QList<AlertButton> buttons;
        buttons.append(AlertButton{QStringLiteral("OK"), AlertButton::Role::normal});
        answer = co_await AlertDialog::ask(p, QStringLiteral("Q"), QString(), buttons);
    };
    detach(askingGone(parent.get()), QStringLiteral("test"));
    // Destroying the parent destroys the alert with it, and the awaiting task then resumes with
    // nullopt instead of staying suspended.
    parent.reset(); // the alert goes with its window, unanswered
    ASSERT_TRUE(testing_support::spinUntil([&] { return answer.has_value(); }, 2s));
    EXPECT_EQ(*answer, std::nullopt);
}

TEST(AlertDialog, AnyTitleAndMessageAreCutAndTheAlertStaysOnTheScreenWithItsButtons)
{
    // A title of 5,000 characters over two lines; a message of 20,000 short lines.
    const QString title = QStringLiteral("Réunion\n") + QString(5000, u'T');
    QStringList lines;
    for (int i = 0; i < 20'000; ++i)
        lines.append(QStringLiteral("byDayOfMonth: %1").arg(i % 28 + 1));
    const QString message = lines.join(u'\n');
    QWidget window;
    window.resize(300, 200);
    window.show();
    // The same alert is shown twice, once over a 300 × 200 window and once as a top-level window
    // with no parent; both must fit the screen.
    for (QWidget *parent : {&window, static_cast<QWidget *>(nullptr)}) {
        SCOPED_TRACE(parent ? "over a window" : "without a window");
        QPointer<AlertDialog> alert = AlertDialog::present(parent, title, message, sharedQuestion);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.data()));
        EXPECT_EQ(alert->title(), title.left(AlertDialog::titleCharacters));
        // 200 words: "byDayOfMonth" and a number are two.
        EXPECT_EQ(alert->message(), lines.mid(0, 100).join(u'\n'));
        // frameGeometry includes the window frame, so the whole alert, decorations too, must lie
        // inside the screen's available area.
        EXPECT_TRUE(alert->screen()->availableGeometry().contains(alert->frameGeometry()));
        for (QPushButton *button : alert->buttons())
            EXPECT_TRUE(alert->rect().contains(QRect(button->mapTo(alert.data(), QPoint()), button->size())));
        // The title on one line, elided to the alert's width.
        const QLabel *label = alert->titleLabel();
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("Réunion TTT")));
        EXPECT_TRUE(label->text().endsWith(QStringLiteral("…")));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_LE(label->height(), 2 * label->fontMetrics().height());
        // Answering with index 0 and pumping events disposes of this alert before the next pass
        // opens another.
        alert->choose(0);
        pumpEvents(20ms);
    }
}

TEST(AlertDialog, TheAlertTakesTheWidthItsTitleNeedsUpToAMaximumThenElides)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    struct Case {
        QString title;
        bool whole; // shown without elision
    };
    // From a title that fits, to one wider than the message needs, to the short "Point" where the
    // message sets the width, to 80 W's that no allowed width can hold.
    const QList<Case> cases{
        {QStringLiteral("Atelier moodboard – Gîtes du Vercors"), true},
        // Wider than the message would ask, narrower than the maximum.
        {QStringLiteral("Revue des maquettes – Packaging Atelier Linum, deuxième tour de table"), true},
        {QStringLiteral("Point"), true},
        {QString(40, u'W') + QStringLiteral(" Séminaire ") + QString(40, u'W'), false},
    };
    const QList<AlertButton> buttons{{QStringLiteral("Ajouter"), AlertButton::Role::normal},
                                     {QStringLiteral("Annuler"), AlertButton::Role::cancel}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QPointer<AlertDialog> alert = AlertDialog::present(
            &window, c.title, QStringLiteral("ines, theo, lea\n\n\n\nle mercredi 20 janvier 2027\nde 13:00 à 14:00"),
            buttons);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.data()));
        const QLabel *label = alert->titleLabel();
        if (c.whole)
            EXPECT_EQ(label->text(), c.title);
        else
            EXPECT_TRUE(label->text().endsWith(QStringLiteral("…"))) << label->text().toStdString();
        // Whether whole or elided, the title's drawn width never exceeds its label.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        // Never wider than about 600 points, nor than the screen.
        EXPECT_LE(alert->width(), AlertDialog::maximumWidth);
        EXPECT_TRUE(alert->screen()->availableGeometry().contains(alert->frameGeometry()));
        // Here index 1 is "Annuler", the second of this test's own buttons.
        alert->choose(1);
        pumpEvents(20ms);
    }
}

TEST(AlertDialog, DestructiveButtonsAreRed)
{
    // Constructed directly, without present(), so it is never shown; only the buttons' palettes
    // are read.
    AlertDialog alert("t", "m", sharedQuestion);
    const QColor destructive = alert.button("Tous")->palette().color(QPalette::ButtonText);
    const QColor plain = alert.button("Seul")->palette().color(QPalette::ButtonText);
    // The destructive button's text must be strongly red and differ from an ordinary button's text
    // colour.
    EXPECT_GT(destructive.red(), 200);
    EXPECT_NE(destructive, plain);
}

} // namespace
