// The label under a sprint's title is computed in every block paint. Its cost for the 250
// sprints of a displayed week, with 2,000 projects in the key-value copy and 250 in the
// preferences copy and the store's published list, is reported as x_floor: over one week
// assembly of 250 sprints measured in the same run (goal: below 0.1). A second benchmark gives, for information, the
// one-off decoding of the 2,000-project list after it changed, against the same floor.

#include "benchdata.h"
#include "dadudedapi.h"
#include "localcopies.h"
#include "projectlabel.h"
#include "ratio.h"
#include "secretstore.h"
#include "settings.h"
#include "storeenvironment.h"
#include "storeparts.h"
#include "storereference.h"
#include "syncstore.h"
#include "tasks.h"
#include "weekfloor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <random>

namespace {

QList<records::Project> storedProjects(int count)
{
    QList<records::Project> out;
    for (int i = 0; i < count; ++i) {
        records::Project p;
        p.id = QString::number(1000 + i);
        p.title = QStringLiteral("Projet client %1 - refonte").arg(i);
        p.legal_entity = QStringLiteral("7_tisserans");
        p.is_internal = QStringLiteral("0");
        p.actif = QStringLiteral("1");
        p.is_rate_card_project = QString::number(i % 3 == 0);
        out.append(p);
    }
    return out;
}

// The week's sprints with the references a real week holds: projects of the stored list, the
// default project, projects no list knows, quotes with a cached title, quotes cached empty.
QList<records::Sprint> labelledWeek()
{
    std::mt19937 rng(11);
    QList<records::Sprint> week = weekSprints(250);
    for (qsizetype i = 0; i < week.size(); ++i) {
        records::Sprint &s = week[i];
        s.proposal_id = QStringLiteral("0");
        switch (i % 10) {
        case 6:
            s.project_id = QStringLiteral("144");
            break;
        case 7:
            s.project_id = QString::number(9000 + rng() % 100);
            break;
        case 8:
            s.proposal_id = QString::number(rng() % 50);
            break;
        case 9:
            s.proposal_id = QStringLiteral("99"); // cached as an empty title
            [[fallthrough]];
        default:
            s.project_id = QString::number(1000 + rng() % 2000);
        }
    }
    return week;
}

struct LabelStore {
    QTemporaryDir dir;
    Settings settings{dir.path() + QStringLiteral("/settings.ini")};
    SyncStore syncStore{dir.path() + QStringLiteral("/sync-store.json")};
    MemorySecretStore secrets;
    std::unique_ptr<StoreParts> parts;
    std::unique_ptr<DadudedAPI> api;

    LabelStore()
    {
        // The key-value copy holds every active project; the preferences copy, from which the
        // start-up load publishes the store's list, those met in earlier weeks.
        const QList<records::Project> projects = storedProjects(2000);
        syncStore.setData(QStringLiteral("projectsData"), json::encode(projects));
        settings.setValue(QStringLiteral("projectsData"), json::encode(projects.mid(0, 250)));
        QMap<QString, QString> quotes;
        for (int i = 0; i < 50; ++i)
            quotes.insert(QString::number(i), QStringLiteral("Devis %1").arg(i));
        quotes.insert(QStringLiteral("99"), QString());
        settings.setValue(QStringLiteral("proposalsData"), json::encode(quotes));
        StoreEnvironment env;
        env.settings = &settings;
        env.syncStore = &syncStore;
        env.secrets = &secrets;
        env.baseURL = QString();
        env.holidaysBaseURL = QString();
        env.startTokenTimer = false;
        env.diagnostics = [](const QString &) {};
        parts = std::make_unique<StoreParts>(env);
        api = std::make_unique<DadudedAPI>(*parts);
        detach(parts->reference().loadProjects(), QStringLiteral("projects")); // ends at once: read from the copy
    }
};

void ProjectLabel250(benchmark::State &state)
{
    LabelStore store;
    const QList<records::Sprint> week = labelledWeek();
    const QList<records::Sprint> floorWeek = weekSprints(250);
    const auto bookings = weekBookings(20);
    runAgainstFloor(
        state,
        [&] {
            for (const records::Sprint &s : week)
                benchmark::DoNotOptimize(projectLabel(s, *store.api));
        },
        [&] { assembleWeek(floorWeek, bookings); });
}
BENCHMARK(ProjectLabel250)->UseManualTime()->Unit(benchmark::kMicrosecond);

void DecodeStoredProjects2000(benchmark::State &state)
{
    const QByteArray bytes = json::encode(storedProjects(2000));
    const LocalCopies::Reader read = [&](const SettingKey<QByteArray> &) { return bytes; };
    const QList<records::Sprint> floorWeek = weekSprints(250);
    const auto bookings = weekBookings(20);
    runAgainstFloor(
        state,
        [&] {
            LocalCopies copies(read, read);
            benchmark::DoNotOptimize(copies.syncedProjects().find(QStringLiteral("1999")));
        },
        [&] { assembleWeek(floorWeek, bookings); });
}
BENCHMARK(DecodeStoredProjects2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
