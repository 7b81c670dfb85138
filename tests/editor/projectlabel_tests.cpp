// The label under a sprint's title, as the editor and the grid's blocks show it.

#include "projectlabel.h"
#include "storefixture.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace std::chrono_literals;
using records::Project;
using records::Sprint;

namespace {

Project project(const char *id, const char *title)
{
    Project p;
    p.id = QString::fromUtf8(id);
    p.title = QString::fromUtf8(title);
    p.is_rate_card_project = QStringLiteral("0");
    return p;
}

// Only the project and quote references are set, since these two alone choose the label.
Sprint sprint(std::optional<QString> projectId, std::optional<QString> proposalId)
{
    Sprint s;
    s.project_id = projectId;
    s.proposal_id = proposalId;
    return s;
}

} // namespace

class ProjectLabelTest : public StoreTest {
protected:
    // Publishes `projects` as the store's list the way the start-up load does, from the
    // preferences copy, then puts that copy back as it was.
    void publishProjects(const QList<Project> &projects)
    {
        // The test records whether a preferences copy existed, so that after the load the copy is
        // put back or removed and only the published list has changed.
        const bool had = settings->contains("projectsData");
        const QByteArray stored = settings->bytes("projectsData");
        settings->setValue("projectsData", json::encode(projects));
        // loadProjects reads the preferences copy, so the list to publish is placed there just for
        // this call.
        runTask(store().reference().loadProjects());
        if (had)
            settings->setValue("projectsData", stored);
        else
            settings->remove("projectsData");
    }
};

TEST_F(ProjectLabelTest, EveryBranch)
{
    // Each list knows other projects; 144 and 147 are in one list each.
    syncStore->setData("projectsData", json::encode(QList<Project>{project("3", "Site vitrine"),
                                                                   project("147", "Interne"), project("5", "")}));
    settings->setValue("projectsData",
                       json::encode(QList<Project>{project("4", "Catalogue"), project("3", "ancien titre"),
                                                   project("144", "Défaut")}));
    settings->setValue("proposalsData", QByteArray(R"({"15":"Devis refonte","16":""})"));
    DadudedAPI &api = store();
    publishProjects({project("8", "Publié"), project("3", "Titre publié"), project("144", "Défaut publié")});
    struct Case {
        const char *name;
        std::optional<QString> project, proposal;
        std::optional<QString> label;
    };
    const auto none = std::nullopt;
    // The label is chosen in this order: a non-empty cached quote title, then the published list,
    // then the key-value copy, then the preferences copy, and finally "Projet #id". An empty
    // project title is returned as it is, unlike an empty quote title. A quote of "0" or "" counts
    // as no quote. Ids 144 and 147 give "🥷" whatever their title.
    const Case cases[] = {
        {"cached quote title wins over the project", "3", "15", "Devis refonte"},
        {"empty quote title counts as none", "8", "16", "Publié"},
        {"published list first", "3", none, "Titre publié"},
        {"then the key-value copy", "147", none, "🥷"},
        {"key-value copy title", "5", none, ""},
        {"then the preferences copy", "4", "0", "Catalogue"},
        {"default project from the published list", "144", "", "🥷"},
        {"unknown project", "77", none, "Projet #77"},
        {"project ids compare exactly", "03", none, "Projet #03"},
        {"project \"0\": the quote reference", "0", "21", "Devis #21"},
        {"empty project: the quote reference", "", "21", "Devis #21"},
        {"absent project: the quote reference", none, "21", "Devis #21"},
        {"neither", "0", "0", none},
        {"both empty", "", "", none},
        {"nothing at all", none, none, none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(projectLabel(sprint(c.project, c.proposal), api), c.label);
    }

    // Each default project from the list that alone knows it.
    publishProjects({});
    // With an empty published list, 144 is found only in the preferences copy. Once that copy is
    // removed, 144 gets the plain reference.
    EXPECT_EQ(projectLabel(sprint("144", none), api), QStringLiteral("🥷")); // preferences copy
    settings->remove("projectsData");
    EXPECT_EQ(projectLabel(sprint("144", none), api), QStringLiteral("Projet #144"));
    EXPECT_EQ(projectLabel(sprint("147", none), api), QStringLiteral("🥷")); // key-value copy
    syncStore->setData("projectsData", "[{]");                                 // unreadable: skipped without a line
    EXPECT_EQ(projectLabel(sprint("147", none), api), QStringLiteral("Projet #147"));
    // The unreadable key-value copy must not be logged with the project id in it.
    EXPECT_FALSE(lines().join('\n').contains("147"));
}

TEST_F(ProjectLabelTest, SeesTheCopiesAsTheyAreStoredNow)
{
    DadudedAPI &api = store();
    const Sprint s = sprint("3", std::nullopt);
    // Nothing is published or copied yet, so only the plain reference is left.
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Projet #3"));
    settings->setValue("projectsData", json::encode(QList<Project>{project("3", "Catalogue")}));
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Catalogue"));
    syncStore->setData("projectsData", json::encode(QList<Project>{project("3", "Site vitrine")}));
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Site vitrine"));
    publishProjects({project("3", "Publié")});
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Publié"));
    publishProjects({project("4", "Autre")});
    // A published list that lacks project 3 falls back to the key-value copy. Each copy is read
    // again at every call, without a reload.
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Site vitrine"));
    syncStore->remove("projectsData");
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Catalogue"));
}

TEST_F(ProjectLabelTest, AQuoteTitleFetchedInTheBackgroundShowsAtALaterCall)
{
    signIn(QDateTime::currentDateTimeUtc().addSecs(3600));
    fake.seed("Proposal", QJsonArray{QJsonObject{{"id", "21"}, {"title", "Devis catalogue"}}});
    // The quote fetch is held so that the labels given before its reply can be checked.
    fake.script("GET", "/proposal/", FakeBackend::Script().held());
    DadudedAPI &api = store();
    int announced = 0;
    QObject::connect(&api, &DadudedAPI::localCopiesChanged, [&] { ++announced; });
    const Sprint s = sprint("0", "21");
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Devis #21"));
    // Until the reply arrives the quote reference is shown, and asking for the label again starts
    // no second fetch.
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Devis #21"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 3s));
    EXPECT_EQ(fake.requestCount("/proposal/"), 1); // one fetch however often the label is asked for
    // Nothing is announced while the fetch is pending.
    EXPECT_EQ(announced, 0);
    fake.releaseHeld();
    ASSERT_TRUE(testing_support::spinUntil([&] { return announced == 1; }, 3s));
    // One announcement after the reply; only the next call shows the fetched quote title.
    EXPECT_EQ(projectLabel(s, api), QStringLiteral("Devis catalogue"));
    EXPECT_EQ(fake.requestCount("/proposal/"), 1);
}
