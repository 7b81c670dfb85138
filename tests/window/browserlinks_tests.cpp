// Links opened from the window while no browser is chosen: each place that opens one says so
// in the same alert, naming where a browser is chosen with the window's own labels, and
// nothing starts.

#include "alertdialog.h"
#include "browserlink.h"
#include "daysgrid.h"
#include "eventview.h"
#include "inspectorpanel.h"
#include "prefview.h"
#include "sectionheader.h"
#include "symbolbutton.h"
#include "windowtest.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The system's opener, counting the browsers it started.
class CountingOpener : public SystemBrowserOpener {
public:
    // Keeps only a pointer to a counter it does not own; the fixture passes its own `starts`,
    // which lives as long as the test that installs this opener.
    CountingOpener(Settings &settings, int *starts)
        : SystemBrowserOpener(settings)
        , m_starts(starts)
    {
    }
    // Hands the URL to the system opener first, then counts one start only when that call reports
    // true, and returns the same answer so the window sees no difference from the plain opener.
    bool open(const QUrl &url) override
    {
        const bool started = SystemBrowserOpener::open(url);
        *m_starts += started ? 1 : 0;
        return started;
    }

private:
    int *m_starts;
};

// The labels in quotes, with no-break spaces inside them.
const QString noBrowserWords =
    QStringLiteral("Aucun navigateur n'est choisi pour ouvrir les liens. Choisissez-en un dans les préférences "
                   "(bouton «\u00A0Préférences\u00A0» de la barre d'outils), section «\u00A0CONFIGURATION\u00A0», "
                   "avec le bouton «\u00A0Choisir un navigateur\u00A0».");

QString quoted(const QString &label)
{
    return QStringLiteral("«\u00A0") + label + QStringLiteral("\u00A0»");
}

class BrowserLinksTest : public WindowTest {
protected:
    // The order matters: the chosen browser is removed before the window exists, so no link can
    // open. The counting opener replaces the shared one only after the first week has loaded, so
    // `starts` counts clicks made by the test alone.
    void SetUp() override
    {
        WindowTest::SetUp();
        settings->remove(QStringLiteral("selectedBrowser"));
        ASSERT_TRUE(fake.seed(QStringLiteral("Sprint"),
                              QJsonArray{QJsonObject{{"id", "51"},
                                                     {"title", "Point client"},
                                                     {"time", 0.25},
                                                     {"start_date", "2026-03-04"},
                                                     {"start_hour", "11:00"},
                                                     {"end_date", "2026-03-04"},
                                                     {"end_hour", "12:00"},
                                                     {"assigned_people", "lea"},
                                                     {"description", "Visio : https://meet.example.com/abc-defg"},
                                                     {"project_id", "0"},
                                                     {"proposal_id", "0"},
                                                     {"last_update", "2026-02-27 10:12:00"}}}));
        // lea is the person the seeded sprint is assigned to; with her chosen, the week holds the
        // block whose description carries the meeting link.
        settings->setValue(QStringLiteral("selectPeople"),
                           QByteArray(R"([{"id":"4","pseudo":"lea","entity":"7_tisserans","api_id":"2ECC71"}])"));
        makeWindow();
        EXPECT_TRUE(waitForWeekLoads(1));
        settle();
        BrowserOpenerSlot::setShared(std::make_unique<CountingOpener>(*settings, &starts));
    }

    // Returns the first sprint block with a meeting link, or nullptr when the week shows none; the
    // first case asserts against that nullptr before clicking.
    EventView *meetingBlock()
    {
        for (EventView *b : view().calendarView()->daysGrid()->sprintBlocks()) {
            if (b->meetingLink())
                return b;
        }
        return nullptr;
    }
    QPushButton *sidebarButton(const QString &text)
    {
        for (QPushButton *b : view().filterView()->linkButtons()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
    // The "Lien non ouvert" alerts open in the window.
    QList<AlertDialog *> linkAlerts() const
    {
        // Only dialogs titled with `BrowserLink::alertTitle()` count, so the check is about the
        // link alert and not any other alert open in the window.
        QList<AlertDialog *> out;
        for (AlertDialog *a : window->findChildren<AlertDialog *>()) {
            if (a->title() == BrowserLink::alertTitle())
                out.append(a);
        }
        return out;
    }

    // Raised by CountingOpener on each successful start; it must stay 0 in every case where no
    // browser is chosen.
    int starts = 0;
};

TEST_F(BrowserLinksTest, EveryPlaceThatOpensALinkSaysThatNoBrowserIsChosenAndWhere)
{
    struct Case {
        const char *place;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"the block's « Ouvrir la visio »",
         [&] {
             EventView *block = meetingBlock();
             ASSERT_NE(block, nullptr);
             ASSERT_TRUE(block->visioButton()->isVisible());
             EXPECT_EQ(block->visioButton()->accessibleName(), QStringLiteral("Ouvrir la visio"));
             click(block->visioButton());
         }},
        {"the update alert's « Ouvrir la page »",
         [&] {
             // The result is emitted straight through `checkFinished`, so the offer alert appears
             // with no real update check behind it.
             UpdateCheckResult result;
             result.outcome = UpdateCheckResult::Outcome::UpdateAvailable;
             result.releasePage = QUrl(QStringLiteral("https://velmarine.test/releases/1.2.0"));
             result.message = QStringLiteral("La version 1.2.0 de Velmarine est disponible.");
             Q_EMIT updates->checkFinished(result);
             // `findChild` returns the first AlertDialog it finds; this is the offer only because
             // each earlier case deletes every alert before the next case runs.
             AlertDialog *offer = window->findChild<AlertDialog *>();
             ASSERT_NE(offer, nullptr);
             ASSERT_NE(offer->button(QStringLiteral("Ouvrir la page")), nullptr);
             click(offer->button(QStringLiteral("Ouvrir la page")));
         }},
        {"the sidebar's ERP page",
         [&] {
             revealSidebar();
             click(sidebarButton(QStringLiteral("> Dashboard")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        c.ask();
        pumpEvents(50ms);
        const QList<AlertDialog *> alerts = linkAlerts();
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first()->message(), noBrowserWords);
        EXPECT_TRUE(alerts.first()->isVisible());
        EXPECT_EQ(starts, 0);
        EXPECT_TRUE(opened.isEmpty());
        // The alert is answered and then every AlertDialog is deleted, so each case starts with no
        // dialog open and `alerts.size()` of 1 means exactly one alert for that click.
        alerts.first()->choose(0);
        pumpEvents(50ms);
        qDeleteAll(window->findChildren<AlertDialog *>());
    }

    // The words are the window's own labels: the toolbar's button, the preferences' section
    // and its browser button.
    SymbolButton *preferences = view().toolbar()->button(MainToolbar::Item::preferences);
    EXPECT_TRUE(noBrowserWords.contains(quoted(preferences->accessibleName())));
    click(preferences);
    // Clicking the toolbar's preferences button puts a PrefView in the inspector; if the inspector
    // holds anything else, the cast gives nullptr and the test stops.
    auto *panel = qobject_cast<PrefView *>(view().inspector()->content());
    ASSERT_NE(panel, nullptr);
    QStringList sections;
    for (SectionHeader *header : panel->findChildren<SectionHeader *>())
        sections.append(header->title());
    EXPECT_TRUE(sections.contains(QStringLiteral("CONFIGURATION")));
    EXPECT_TRUE(noBrowserWords.contains(QStringLiteral("section ") + quoted(QStringLiteral("CONFIGURATION"))));
    EXPECT_TRUE(noBrowserWords.contains(quoted(panel->browserButton()->text())));

    // Once a browser is chosen, the block's button opens the link.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString browser = programs.filePath(QStringLiteral("navigateur"));
    // A shell script that exits with status 0, so starting it counts as a start for the opener.
    ASSERT_TRUE(testing_support::writeExecutable(browser, "#!/bin/sh\nexit 0\n"));
    // The opener was built on `*settings`, so a browser set after it was installed is seen on the
    // next click.
    settings->setValue(QStringLiteral("selectedBrowser"), browser);
    click(meetingBlock()->visioButton());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(linkAlerts().isEmpty());
}

} // namespace
