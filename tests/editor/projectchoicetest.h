#pragma once
// A store on the loopback fake back end with a firm's projects in the key-value copy of
// "projectsData" and the rate-card lines of two rate-card projects, and the sprint that the
// project choice edits.

#include "dadudedapi.h"
#include "projectchoice.h"
#include "storefixture.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace std::chrono_literals;

class ProjectChoiceTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        signIn(QDateTime::currentDateTimeUtc().addSecs(3600));
        const QJsonArray projects{
            projectJson("10", "Site vitrine", "7_tisserans", "0", "0"),
            projectJson("11", "Catalogue", "7_tisserans", "0", "1"),
            projectJson("12", "Charte graphique", "7_tisserans", "0", "1"),
            projectJson("20", "Intranet", "7_tisserans", "1", "0"),
            projectJson("30", "Boutique", "mira_solne", "0", "0"),
            projectJson("40", "Sans drapeau", "7_tisserans", std::nullopt, "0"),
        };
        fake.seed("Project", projects);
        syncStore->setData("projectsData", QJsonDocument(projects).toJson(QJsonDocument::Compact));
        fake.seed("ProjectRateCard", QJsonArray{lineJson("111", "11", "Maquettes", "Design", 2, "jour", "20"),
                                                lineJson("112", "11", "Unités de test", "Dev", 3, "unité", "95"),
                                                lineJson("121", "12", "Logo", "Identité", 1.5, "jour", "0"),
                                                lineJson("122", "12", "Déclinaisons", "Identité", 4, "jour", "50")});
    }

    void TearDown() override
    {
        m_choice.reset();
        StoreTest::TearDown();
    }

    static QJsonObject projectJson(const char *id, const char *title, const char *entity,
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
    static QJsonObject lineJson(const char *id, const char *project, const char *label, const char *category,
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

    // The project choice of an editor open on `sprint`.
    ProjectChoice &choice()
    {
        if (!m_choice)
            m_choice = std::make_unique<ProjectChoice>(store(), binding());
        return *m_choice;
    }
    SprintBinding binding()
    {
        return {[this] { return sprint; }, [this](const records::Sprint &s) { sprint = s; }};
    }

    static QStringList ids(const QList<records::Project> &projects)
    {
        QStringList out;
        for (const auto &p : projects)
            out.append(p.id);
        return out;
    }
    static QStringList ids(const QList<records::ProjectRateCard> &lines)
    {
        QStringList out;
        for (const auto &l : lines)
            out.append(l.id);
        return out;
    }
    // The next rate-card reply is held back until releaseRateCards().
    void holdRateCards() { fake.script("GET", "/project-rate-card/", FakeBackend::Script().held()); }
    // Waits for the held request to arrive, then sends its reply.
    bool releaseRateCards()
    {
        if (!testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s))
            return false;
        fake.releaseHeld();
        return true;
    }
    // Sends the held reply and lets it be handled.
    void deliverHeldReply()
    {
        fake.releaseHeld();
        pumpEvents(100ms);
    }
    bool rateCardRequestHeld()
    {
        return testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s);
    }
    // Waits until the lines shown are the given project's.
    bool linesOf(const char *projectId)
    {
        return testing_support::spinUntil([&] { return choice().rateCardsProject() == QString::fromLatin1(projectId); },
                                          5s);
    }

    records::Sprint sprint = newSprint();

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
    std::unique_ptr<ProjectChoice> m_choice;
};
