#pragma once
// A week of sprints loaded from the loopback fake back end into a real store and shown in a
// real week grid (columns 200 points wide, one hour 60 points high, 08:00 to 18:30 visible),
// with pointer helpers in the rows' coordinates and the writes the fake received.

#include "daysgrid.h"
#include "eventview.h"
#include "mainviewstate.h"
#include "schedulechanges.h"
#include "sprintactions.h"
#include "storefixture.h"
#include "timegrid.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

class SprintWeekTest : public StoreTest {
protected:
    static constexpr double columnWidth = 200;
    static constexpr double hourHeight = 60; // 2 × 660 ÷ 22 rows

    void SetUp() override
    {
        StoreTest::SetUp();
        clock.emplace(local(2026, 3, 4, 10, 30)); // a Wednesday
        captured.emplace();
        signIn(utc(2030, 1, 1));
        settings->setValue(QStringLiteral("userName"), QStringLiteral("lea"));
        settings->setValue(QStringLiteral("calHours"), QStringLiteral("16,37"));
        fake.seedHolidays(
            2026,
            QJsonArray{QJsonObject{
                {"date", "2026-03-05"}, {"localName", "Fête locale"}, {"name", "Local Day"}, {"countryCode", "FR"}}});
        fake.seed("Project",
                  QJsonArray{QJsonObject{
                      {"id", "12"}, {"title", "Site vitrine"}, {"is_internal", "0"}, {"is_rate_card_project", "0"}}});
    }
    void TearDown() override
    {
        grid.reset();
        state.reset();
        StoreTest::TearDown();
        captured.reset();
        clock.reset();
    }

    static QJsonObject sprintJson(const char *id, const char *person, const char *day, const char *start,
                                  const char *end, const char *title = "Maquette")
    {
        return QJsonObject{{"id", id},
                           {"title", title},
                           {"time", 0.25},
                           {"start_date", day},
                           {"start_hour", start},
                           {"end_date", day},
                           {"end_hour", end},
                           {"assigned_people", person},
                           {"project_id", "12"},
                           {"proposal_id", "0"},
                           {"last_update", "2026-02-27 10:12:00"}};
    }
    static QJsonObject absenceJson(const char *id, const char *person, const char *day)
    {
        return QJsonObject{{"id", id},      {"pseudo", person},      {"start_date", day},      {"end_date", day},
                           {"half_day", 0}, {"hr_detail", "détail"}, {"type", "conges_payes"}, {"status", "waiting"}};
    }

    // Seeds the sprints and absences, loads the week for everybody and shows the grid.
    void showWeek(const QJsonArray &sprints, const QJsonArray &absences = {})
    {
        fake.seed("Sprint", sprints);
        fake.seed("Absence", absences);
        DadudedAPI &api = store();
        const QList<records::User> people{{"1", "hugo", "7_tisserans", "3498DB"},
                                          {"2", "ines", "7_tisserans", "F1C40F"},
                                          {"3", "lea", "7_tisserans", "2ECC71"}};
        loadPeople(people);
        runTask(api.changes().setSelectPeople(QSet<records::User>(people.cbegin(), people.cend())));
        runTask(api.fetchWeekSprints({"hugo", "ines", "lea"}, clock->now(), false));
        showGrid(false);
    }

    // Shows the grid of the store's week (in vehicle mode: its bookings); what was sent and
    // printed so far is forgotten.
    void showGrid(bool carEnable)
    {
        state = std::make_unique<MainViewState>();
        state->setCarEnable(carEnable);
        grid = std::make_unique<DaysGrid>(store(), *state);
        grid->setGeometryValues(columnWidth, 660);
        grid->resize(grid->sizeHint());
        grid->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        pumpEvents(20ms);
        fake.clearLog();
        captured->clear();
        clearLines();
    }

    // What the grid's editing works on: its slots, the editor's mode, the confirmations' flags.
    GridEditSession &session() const { return grid->editSession(); }

    // The block drawing the sprint with that id, if any.
    EventView *block(const QString &id) const
    {
        for (EventView *b : grid->sprintBlocks()) {
            if (b->sprint().id == id)
                return b;
        }
        return nullptr;
    }
    // A point inside the block's content, `dy` points below its top.
    static QPoint inside(const EventView *b, double dy = 10)
    {
        return (b->contentRect().topLeft() + QPointF(20, dy)).toPoint();
    }

    // Pointer events at points of the rows, delivered as the window would: a press goes to
    // the widget under the pointer, which then gets every move and the release (the implicit
    // grab), in its own coordinates, however it moves meanwhile.
    void press(QPoint at)
    {
        QWidget *rows = grid->timeGrid();
        QWidget *under = rows->childAt(at);
        m_grab = under ? under : rows;
        QTest::mousePress(m_grab, Qt::LeftButton, Qt::NoModifier, m_grab->mapFrom(rows, at));
    }
    void moveTo(QPoint at)
    {
        if (m_grab)
            QTest::mouseMove(m_grab, m_grab->mapFrom(grid->timeGrid(), at));
    }
    void release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (m_grab)
            QTest::mouseRelease(m_grab, Qt::LeftButton, modifiers, m_grab->mapFrom(grid->timeGrid(), at));
        else // the pressed widget went away: the button still comes up
            QTest::mouseRelease(grid->timeGrid(), Qt::LeftButton, modifiers, at);
        m_grab.clear();
    }
    // A whole drag in steps of at most 10 points.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers atRelease = Qt::NoModifier)
    {
        press(from);
        const QPoint delta = to - from;
        const int steps = std::max(1, int(std::ceil(std::hypot(delta.x(), delta.y()) / 10.0)));
        for (int i = 1; i <= steps; ++i)
            moveTo(from + delta * i / steps);
        release(to, atRelease);
    }

    QStringList writes() const { return writeSummary(fake); }
    // The "data" of the n-th write.
    QJsonObject writeData(int n) const
    {
        int seen = 0;
        for (const auto &r : fake.requests()) {
            if (r.method == "GET")
                continue;
            if (seen++ == n)
                return r.json.toObject()["data"].toObject();
        }
        return {};
    }
    // Waits until `quiet` has held for a while, then lets the store publish what follows: a
    // write or a rebuild (published empty, then full) may still be on its way when the blocks
    // first look settled, all the more under a sanitizer.
    bool settleUntil(const std::function<bool()> &quiet)
    {
        QElapsedTimer calm;
        calm.start();
        const bool done = testing_support::spinUntil(
            [&] {
                const bool now = quiet();
                if (!now)
                    calm.restart();
                return now && calm.elapsed() >= 250;
            },
            10s);
        pumpEvents(30ms);
        return done;
    }
    // Waits until no block is committing and the store has published its rebuilt week.
    bool settle()
    {
        return settleUntil([&] {
            bool quiet = !grid->sprintBlocks().isEmpty();
            for (EventView *b : grid->sprintBlocks())
                quiet = quiet && !b->isUpdating();
            return quiet;
        });
    }

    std::optional<FixedClock> clock;
    std::optional<CapturedLines> captured;
    std::unique_ptr<MainViewState> state;
    std::unique_ptr<DaysGrid> grid;

private:
    QPointer<QWidget> m_grab;
};
