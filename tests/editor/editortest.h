#pragma once
// The sprint editor's sheet opened on a real store fed by the loopback fake back end, with
// its callbacks counted, the opener's copy of the sprint kept in step, a calendar sign-in
// client of the test's choice and the links the browser opener was asked to open.

#include "diagnostics.h"
#include "editorsection.h"
#include "editorstate.h"
#include "recordingopener.h"
#include "serviceslots.h"
#include "signinclient.h"
#include "sprintstamp.h"
#include "sprintview.h"
#include "storefixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTest>

using namespace std::chrono_literals;

// Counts the presses of one key that reach one widget.
class KeyCounter : public QObject {
public:
    KeyCounter(QWidget *widget, Qt::Key key)
        : m_key(key)
    {
        widget->installEventFilter(this);
    }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++presses;
        return false;
    }

private:
    Qt::Key m_key;
};

// A sign-in client that restores a given account (or nobody).
class TestSignInClient : public SignInClient {
public:
    std::optional<GoogleUser> account;
    bool isSignedIn() const override { return account.has_value(); }
    std::optional<GoogleUser> googleUser() const override { return account; }
    QCoro::Task<std::optional<GoogleUser>> restorePreviousSignIn() override
    {
        std::optional<GoogleUser> restored = account; // co_return moves from an lvalue
        co_return restored;
    }
};

class EditorTest : public StoreTest {
protected:
    using Sprint = records::Sprint;
    using User = records::User;
    using SprintViewType = records::SprintViewType;

    // The agency: two people of 7°tisserans, one of Mirasolene, one internal.
    const User hugo{"2", "hugo", "7_tisserans", "3498DB"};
    const User ines{"3", "ines", "7_tisserans", "#F1C40F"};
    const User lea{"4", "lea", "7_tisserans", "2ECC71"};
    const User maya{"6", "maya", "mira_solne", "9B59B6"};
    const User camille{"1", "camille", "interne", "E74C3C"};
    QList<User> agency() const { return {camille, hugo, ines, lea, maya}; }

    void SetUp() override
    {
        StoreTest::SetUp();
        clock.emplace(local(2026, 3, 4, 10, 30)); // a Wednesday
        settings->setValue(QStringLiteral("userName"), QStringLiteral("lea"));
        settings->setValue(QStringLiteral("erpWebURL"), QStringLiteral("https://erp.velmarine.test"));
        BrowserOpenerSlot::setShared(std::make_unique<RecordingOpener>(&opened));
        sink = Diagnostics::addSink([this](const QString &line) { printed.append(line); });
        // The people come from the back end, as at start-up.
        signIn(utc(2030, 1, 1));
        QJsonArray people;
        for (const User &u : agency())
            people.append(QJsonObject{{"id", u.id}, {"pseudo", u.pseudo}, {"entity", u.entity}, {"api_id", u.api_id}});
        fake.seed(QStringLiteral("User"), people);
        runTask(store().reference().fetchUsers());
        fake.clearLog();
    }
    // The equipment list as the back end gives it.
    void loadEquipments(const QList<records::Equipment> &equipments)
    {
        QJsonArray list;
        for (const records::Equipment &e : equipments)
            list.append(QJsonObject{{"id", e.id}, {"label", e.label}, {"description", e.description}});
        fake.seed(QStringLiteral("EquipmentRoom"), list);
        runTask(store().fetchEquipments());
        fake.clearLog();
    }
    void TearDown() override
    {
        delete sheet.data();
        BrowserOpenerSlot::setShared(nullptr);
        Diagnostics::removeSink(sink);
        StoreTest::TearDown();
        clock.reset();
    }

    // A stored sprint of lea, Tuesday 3 March 2026, 14:00 to 17:00.
    static Sprint storedSprint()
    {
        Sprint s;
        s.id = QStringLiteral("111");
        s.title = QStringLiteral("Atelier marque");
        s.project_id = QStringLiteral("12");
        s.proposal_id = QStringLiteral("0");
        s.time = 0.375f;
        s.start_date = QStringLiteral("2026-03-03");
        s.start_hour = QStringLiteral("14:00");
        s.end_date = QStringLiteral("2026-03-03");
        s.end_hour = QStringLiteral("17:00");
        s.assigned_people = QStringLiteral("lea");
        return withLastUpdate(s, QStringLiteral("2026-02-27 10:00:00"));
    }
    // A sprint drafted on the grid: id "x", no title, nobody.
    static Sprint draftSprint()
    {
        Sprint s = storedSprint();
        s.id = QStringLiteral("x");
        s.title.clear();
        s.assigned_people.clear();
        s = withLastUpdate(s, QString());
        s.project_id.reset();
        s.proposal_id.reset();
        return s;
    }

    // Opens the sheet like the grid does and waits until it is shown.
    SprintView &open(const Sprint &sprint, SprintViewType type)
    {
        openerSprint = sprint;
        sheet = new SprintView(
            store(), sprint, type,
            {.result = [this] { ++results; }, .remove = [this] { ++removes; }, .cancel = [this] { ++cancels; }},
            nullptr, &signInClient);
        QObject::connect(sheet, &SprintView::sprintChanged, [this](const Sprint &s) { openerSprint = s; });
        sheet->present();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        pumpEvents(20ms);
        return *sheet;
    }
    EditorState &state() { return sheet->state(); }
    // The "data" of each write the back end received, in order.
    QList<QJsonObject> writeData() const
    {
        QList<QJsonObject> out;
        for (const auto &r : fake.requests()) {
            if (r.method != "GET")
                out.append(r.json.toObject()["data"].toObject());
        }
        return out;
    }
    template <class T>
    T *section(SprintView::Section s)
    {
        return qobject_cast<T *>(sheet->section(s));
    }
    // The header texts of the sections on screen, top to bottom ("" for a section without).
    QStringList sectionTitles() const
    {
        QList<EditorSection *> shown;
        for (EditorSection *s : sheet->list()->widget()->findChildren<EditorSection *>(Qt::FindDirectChildrenOnly)) {
            if (s->isVisible())
                shown.append(s);
        }
        std::sort(shown.begin(), shown.end(),
                  [](EditorSection *a, EditorSection *b) { return a->geometry().y() < b->geometry().y(); });
        QStringList out;
        for (EditorSection *s : shown)
            out.append(s->title());
        return out;
    }

    std::optional<FixedClock> clock;
    TestSignInClient signInClient;
    QPointer<SprintView> sheet;
    Sprint openerSprint;
    int results = 0;
    int removes = 0;
    int cancels = 0;
    QList<QUrl> opened;
    QStringList printed;
    int sink = 0;
};
