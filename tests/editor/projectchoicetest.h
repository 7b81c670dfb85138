#pragma once
// The project search's data on the loopback fake back end — a firm's projects, also in the
// key-value copy of "projectsData" as a full project fetch leaves it, and the rate-card lines
// of two rate-card projects — with helpers to hold back a rate-card reply, and a fixture for
// the project choice of an editor opened on a new sprint.

#include "dadudedapi.h"
#include "editorstate.h"
#include "projectchoice.h"
#include "recordids.h"
#include "storefixture.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace projectsearch {

inline QJsonObject projectJson(const char *id, const char *title, const char *entity,
                               std::optional<const char *> internal, const char *rateCard)
{
    QJsonObject p{{"id", id},
                  {"title", QString::fromUtf8(title)},
                  {"legal_entity", entity},
                  {"actif", "1"},
                  {"is_rate_card_project", rateCard}};
    if (internal)
        p.insert("is_internal", *internal);
    return p;
}

inline QJsonObject lineJson(const char *id, const char *project, const char *label, const char *category,
                            double quantity, const char *unit, const char *advancement)
{
    return QJsonObject{{"id", id},
                       {"project_id", project},
                       {"rate_card_row_label", QString::fromUtf8(label)},
                       {"category", QString::fromUtf8(category)},
                       {"quantity", quantity},
                       {"unit_type", QString::fromUtf8(unit)},
                       {"advancement", advancement}};
}

// Projects 10 (plain), 11 and 12 (rate cards) of 7°tisserans, 20 internal, 30 of Mirasolene,
// 40 without "is_internal"; lines 111, 112 of project 11 and 121, 122 of project 12.
inline void seed(FakeBackend &fake, SyncStore &syncStore)
{
    const QJsonArray projects{
        projectJson("10", "Site vitrine", "7_tisserans", "0", "0"),
        projectJson("11", "Catalogue", "7_tisserans", "0", "1"),
        projectJson("12", "Charte graphique", "7_tisserans", "0", "1"),
        projectJson("20", "Intranet", "7_tisserans", "1", "0"),
        projectJson("30", "Boutique", "mira_solne", "0", "0"),
        projectJson("40", "Sans drapeau", "7_tisserans", std::nullopt, "0"),
    };
    fake.seed("Project", projects);
    syncStore.setData("projectsData", QJsonDocument(projects).toJson(QJsonDocument::Compact));
    fake.seed("ProjectRateCard", QJsonArray{lineJson("111", "11", "Maquettes", "Design", 2, "jour", "20"),
                                            lineJson("112", "11", "Unités de test", "Dev", 3, "unité", "95"),
                                            lineJson("121", "12", "Logo", "Identité", 1.5, "jour", "0"),
                                            lineJson("122", "12", "Déclinaisons", "Identité", 4, "jour", "50")});
}

// The next rate-card reply is held back.
inline void holdRateCards(FakeBackend &fake)
{
    fake.script("GET", "/project-rate-card/", FakeBackend::Script().held());
}
// Whether the held request has arrived.
inline bool rateCardRequestHeld(FakeBackend &fake)
{
    return testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s);
}
// Waits for the held request to arrive, then sends its reply.
inline bool releaseRateCards(FakeBackend &fake)
{
    if (!rateCardRequestHeld(fake))
        return false;
    fake.releaseHeld();
    return true;
}
// Sends the held reply and lets it be handled.
inline void deliverHeldReply(FakeBackend &fake)
{
    fake.releaseHeld();
    pumpEvents(100ms);
}

} // namespace projectsearch

using namespace projectsearch;

class ProjectChoiceTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        signIn(QDateTime::currentDateTimeUtc().addSecs(3600));
        seed(fake, *syncStore);
    }
    void TearDown() override
    {
        m_choice.reset();
        m_state.reset();
        StoreTest::TearDown();
    }

    // The editor's state, opened on a new sprint that refers to quote 15.
    EditorState &state()
    {
        if (!m_state)
            m_state = std::make_unique<EditorState>(newSprint(), records::SprintViewType::creation);
        return *m_state;
    }
    const records::Sprint &sprint() { return state().sprint(); }
    void editSprint(const std::function<void(records::Sprint &)> &change) { state().editSprint(change); }
    // The project choice of that editor.
    ProjectChoice &choice()
    {
        if (!m_choice)
            m_choice = std::make_unique<ProjectChoice>(store(), state());
        return *m_choice;
    }
    // Chooses a rate-card project whose reply is then held back; false if the request never came.
    bool chooseHeldBack(const char *projectId)
    {
        holdRateCards(fake);
        choice().selectProject(QString::fromLatin1(projectId));
        return rateCardRequestHeld(fake);
    }
    // Waits until the lines shown are the given project's.
    bool linesOf(const char *projectId)
    {
        return testing_support::spinUntil([&] { return choice().rateCardsProject() == QString::fromLatin1(projectId); },
                                          5s);
    }

    static records::Sprint newSprint()
    {
        records::Sprint s;
        s.id = QStringLiteral("x");
        s.start_date = s.end_date = QStringLiteral("2026-03-04");
        s.start_hour = QStringLiteral("10:00");
        s.end_hour = QStringLiteral("12:00");
        s.proposal_id = QStringLiteral("15");
        return s;
    }

private:
    std::unique_ptr<EditorState> m_state;
    std::unique_ptr<ProjectChoice> m_choice;
};
