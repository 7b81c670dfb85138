// Sheets and alerts open centred on the main window, placed by the application itself (the
// offscreen platform, like a bare X server, has no window manager to do it): the sprint
// editor, an alert, and "Visios du jour", which stays centred when its list arrives.

#include "alertdialog.h"
#include "mainview.h"
#include "signinclient.h"
#include "sprintview.h"
#include "storefixture.h"
#include "visiosview.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace std::chrono_literals;

namespace {

class SheetPlacementTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        clock.emplace(local(2026, 3, 4, 9, 30));
        view = std::make_unique<MainView>(store(), QSize(500, 360));
        // Low enough on the screen for the editor, the tallest, to be centred on it.
        view->move(150, 200);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        view.reset();
        StoreTest::TearDown();
        clock.reset();
    }
    QRect screen() const { return view->screen()->availableGeometry(); }
    // Centred on the main window, to the pixel, and on the screen.
    void expectCentred(const QWidget *sheet)
    {
        const QPoint offset = sheet->geometry().center() - view->geometry().center();
        EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
        EXPECT_TRUE(screen().contains(sheet->frameGeometry()));
    }

    std::optional<FixedClock> clock;
    std::unique_ptr<MainView> view;
};

TEST_F(SheetPlacementTest, TheEditorSheetOpensCentredOnTheWindow)
{
    SignedOutClient signIn;
    records::Sprint sprint;
    sprint.title = QStringLiteral("Atelier");
    sprint.start_date = QStringLiteral("2026-03-04");
    sprint.end_date = QStringLiteral("2026-03-04");
    QPointer<SprintView> sheet =
        new SprintView(store(), sprint, records::SprintViewType::creation, {}, view.get(), &signIn);
    sheet->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
    expectCentred(sheet);
    sheet->dismiss();
    pumpEvents(20ms);
}

TEST_F(SheetPlacementTest, AnAlertOpensCentredOnTheWindow)
{
    QPointer<AlertDialog> alert =
        AlertDialog::present(view.get(), QStringLiteral("Attention"), QStringLiteral("Un message."),
                             {{QStringLiteral("OK"), AlertButton::Role::cancel}});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.data()));
    expectCentred(alert);
    alert->choose(0);
    pumpEvents(20ms);
}

TEST_F(SheetPlacementTest, VisiosDuJourStaysCentredWhenItsListArrives)
{
    QJsonArray sprints;
    for (int i = 0; i < 3; ++i) {
        sprints.append(QJsonObject{{"id", QString::number(100 + i)},
                                   {"title", QStringLiteral("Point d'équipe numéro %1 avec le client").arg(i)},
                                   {"time", 0.125},
                                   {"start_date", "2026-03-04"},
                                   {"start_hour", QStringLiteral("1%1:00").arg(i)},
                                   {"end_date", "2026-03-04"},
                                   {"end_hour", QStringLiteral("1%1:30").arg(i)},
                                   {"assigned_people", "lea"},
                                   {"proposal_id", "0"},
                                   {"description", "https://meet.example.org/abc-defg-hij"},
                                   {"last_update", "2026-02-27 10:12:00"}});
    }
    fake.seed("Sprint", sprints);
    const QList<records::User> people{{"3", "lea", "7_tisserans", "2ECC71"}};
    loadPeople(people);
    runTask(store().changes().setSelectPeople(QSet<records::User>(people.cbegin(), people.cend())));
    runTask(store().fetchWeekSprints({"lea"}, clock->now(), false));

    view->presentVisios();
    QPointer<VisiosView> sheet = view->visiosView();
    ASSERT_TRUE(sheet);
    // Shown at once with its progress indicator; the list comes on a later turn.
    ASSERT_FALSE(sheet->visios());
    const QSize empty = sheet->size();
    expectCentred(sheet);
    ASSERT_TRUE(testing_support::spinUntil([&] { return sheet && sheet->visios(); }, 5s));
    ASSERT_EQ(sheet->rows().size(), 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
    pumpEvents(20ms);
    EXPECT_NE(sheet->size(), empty);
    expectCentred(sheet);
    sheet->close();
}

} // namespace
