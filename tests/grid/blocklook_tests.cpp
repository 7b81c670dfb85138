// What a sprint block shows and what its actions decide, as pure functions: people
// colours, check-mode colours, texts, the shared-sprint decision and the store call each
// answer makes, the context menu's items and titles, the split's halves.

#include "blocklook.h"
#include "namedcolors.h"
#include "sprintcommitplan.h"
#include "sprintkind.h"
#include "sprintmenu.h"
#include "sprintsplit.h"
#include "testsupport.h"

using records::AbsenceStatus;
using records::Project;
using records::Sprint;
using records::User;

namespace {

// A one-hour sprint on 2026-03-02 for lea, with id 7 and title Maquette. Only the project and
// proposal ids vary between calls.
Sprint sprint(std::optional<QString> projectId, std::optional<QString> proposalId)
{
    Sprint s;
    s.id = QStringLiteral("7");
    s.title = QStringLiteral("Maquette");
    s.start_date = QStringLiteral("2026-03-02");
    s.start_hour = QStringLiteral("09:00");
    s.end_date = QStringLiteral("2026-03-02");
    s.end_hour = QStringLiteral("10:00");
    s.assigned_people = QStringLiteral("lea");
    s.project_id = projectId;
    s.proposal_id = proposalId;
    return s;
}

// The title is "Projet " followed by the id. The is_internal flag is optional text, so the tests
// can leave it absent or give it an unexpected value.
Project project(const char *id, std::optional<QString> internal)
{
    Project p;
    p.id = QString::fromLatin1(id);
    p.title = QStringLiteral("Projet ") + p.id;
    p.is_internal = internal;
    return p;
}

// The check colour depends only on the project's is_internal text and the proposal id. With "0"
// the colour is blue. With "1" it is orange, except for projects 147 and 144, which keep the
// current colour. An absent flag or any other text also keeps the colour. An unknown project id
// (99) behaves like having no project: proposal "0" gives pink, and an absent or non-zero proposal
// gives green.
TEST(BlockLook, CheckModeColourTellsTheProjectKind)
{
    const QList<Project> projects{project("12", "0"),  project("31", "1"),          project("147", "1"),
                                  project("144", "1"), project("50", std::nullopt), project("51", "oui")};
    // This is passed as the block's current colour. The last check passes red to show that the
    // result is the argument itself, not a fixed grey.
    const QColor kept = NamedColors::gray();
    struct Case {
        const char *name;
        Sprint sprint;
        QColor colour;
    };
    const Case cases[] = {
        {"client project", sprint("12", "0"), NamedColors::blue()},
        {"internal project", sprint("31", std::nullopt), NamedColors::orange()},
        {"placeholder project 147 keeps the colour", sprint("147", "0"), kept},
        {"placeholder project 144 keeps the colour", sprint("144", "5"), kept},
        {"internal flag absent keeps the colour", sprint("50", "0"), kept},
        {"internal flag of another text keeps the colour", sprint("51", "0"), kept},
        {"unknown project, no quote", sprint("99", "0"), NamedColors::pink()},
        {"no project, no quote", sprint(std::nullopt, "0"), NamedColors::pink()},
        {"no project, quote absent", sprint(std::nullopt, std::nullopt), NamedColors::green()},
        {"no project, a quote", sprint(std::nullopt, "8"), NamedColors::green()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlockLook::checkColor(projects, c.sprint, kept), c.colour) << c.name;
    // "Unchanged" is whatever the block had.
    EXPECT_EQ(BlockLook::checkColor(projects, sprint("147", "0"), NamedColors::red()), NamedColors::red());
}

TEST(BlockLook, PeopleColoursInAscendingPseudoOrder)
{
    // The colour field is accepted with or without "#". An empty value or an unknown pseudo gives
    // gray. "#12AB", which is not six hex digits, gives black. Pseudo "aa" appears twice, and the
    // first entry (red) wins over the later green one.
    const QList<User> users{{"1", "bb", "interne", "#0000FF"},
                            {"2", "aa", "interne", "FF0000"},
                            {"3", "cc", "interne", ""},
                            {"4", "dd", "interne", "#12AB"},
                            {"5", "aa", "interne", "00FF00"}};
    EXPECT_EQ(BlockLook::personColor(users, "aa"), QColor(255, 0, 0)); // the first one with that pseudo
    EXPECT_EQ(BlockLook::personColor(users, "cc"), NamedColors::gray());
    EXPECT_EQ(BlockLook::personColor(users, "zz"), NamedColors::gray());
    EXPECT_EQ(BlockLook::personColor(users, "dd"), QColor(0, 0, 0));

    // The colours follow _users sorted by pseudo, not the list's order: {"bb", "aa"} gives red
    // (aa) before blue (bb). Without _users, assigned_people is used. An empty _users list gives
    // no colours, with no fallback to assigned_people.
    Sprint merged = sprint("12", "0");
    merged._users = QStringList{"bb", "aa"};
    EXPECT_EQ(BlockLook::peopleColors(users, merged), (QList<QColor>{QColor(255, 0, 0), QColor(0, 0, 255)}));
    Sprint alone = sprint("12", "0");
    alone.assigned_people = QStringLiteral("bb");
    EXPECT_EQ(BlockLook::peopleColors(users, alone), (QList<QColor>{QColor(0, 0, 255)}));
    merged._users = QStringList{};
    EXPECT_TRUE(BlockLook::peopleColors(users, merged).isEmpty());
}

// For work sprints, the second line is the given text, or none. For absences, project_id holds the
// absence label, a status suffix is added, and the given text is ignored. One user in _users keeps
// the line, two remove it, and no project leaves the suffix with its leading space.
TEST(BlockLook, SecondLineAndHours)
{
    Sprint work = sprint("12", "0");
    EXPECT_EQ(BlockLook::secondLine(work, QStringLiteral("Site")), QStringLiteral("Site"));
    EXPECT_EQ(BlockLook::secondLine(work, std::nullopt), std::nullopt);

    Sprint absence = sprint("Congés payés", std::nullopt);
    absence.title = QStringLiteral("ABSENCE");
    const std::pair<AbsenceStatus, const char *> states[] = {{AbsenceStatus::waiting, "Congés payés (en attente)"},
                                                             {AbsenceStatus::accepted, "Congés payés (accepté)"},
                                                             {AbsenceStatus::refused, "Congés payés (refusé)"}};
    for (const auto &[status, text] : states) {
        absence.isAbsence = status;
        EXPECT_EQ(BlockLook::secondLine(absence, QStringLiteral("ignored")), QString::fromUtf8(text));
    }
    absence._users = QStringList{"lea"};
    EXPECT_EQ(BlockLook::secondLine(absence, std::nullopt), QStringLiteral("Congés payés (refusé)"));
    absence._users = QStringList{"lea", "hugo"};
    EXPECT_EQ(BlockLook::secondLine(absence, std::nullopt), std::nullopt);
    absence._users.reset();
    absence.project_id.reset();
    EXPECT_EQ(BlockLook::secondLine(absence, std::nullopt), QStringLiteral(" (refusé)"));

    // The separator " - " is kept even when the end hour is empty.
    EXPECT_EQ(BlockLook::hoursText("09:00", ""), QStringLiteral("09:00 - "));
    EXPECT_EQ(BlockLook::hoursText("09:00", "10:30"), QStringLiteral("09:00 - 10:30"));
}

// A sprint is a holiday when assigned_people is "holiday" or its id reads like
// "holiday_2026-03-05". An accepted absence is read-only but is not a holiday.
TEST(SprintKind, HolidaysAndAbsencesAreReadOnly)
{
    Sprint s = sprint("12", "0");
    EXPECT_FALSE(SprintKind::isReadOnly(s));
    s.assigned_people = QStringLiteral("holiday");
    EXPECT_TRUE(SprintKind::isHoliday(s));
    s.assigned_people = QStringLiteral("lea");
    s.id = QStringLiteral("holiday_2026-03-05");
    EXPECT_TRUE(SprintKind::isHoliday(s));
    s.id = QStringLiteral("7");
    s.isAbsence = AbsenceStatus::accepted;
    EXPECT_TRUE(SprintKind::isReadOnly(s));
    EXPECT_FALSE(SprintKind::isHoliday(s));
}

// ---- the shared-sprint decision and the commits ----------------------------------------------------

TEST(SprintCommit, WhoIsAskedAndWhatEachAnswerSends)
{
    using SprintCommit::Change;
    using SprintCommit::Decision;
    using Call = SprintCommit::Plan::Call;
    // decide() asks when the user is one of several people and commits for the user alone when
    // they are the only one. The match is case-sensitive: "Lea" counts as absent, as does an empty
    // user, and both give forAll.
    const QStringList shared{"aa", "bb", "lea"};
    EXPECT_EQ(SprintCommit::decide(shared, "lea"), Decision::ask);
    EXPECT_EQ(SprintCommit::decide({"lea"}, "lea"), Decision::forMe);
    EXPECT_EQ(SprintCommit::decide(shared, "Lea"), Decision::forAll);
    EXPECT_EQ(SprintCommit::decide(shared, ""), Decision::forAll);
    EXPECT_EQ(SprintCommit::decisionLine(Decision::ask), QStringLiteral("MULTI USER, user OK > ASK"));
    EXPECT_EQ(SprintCommit::decisionLine(Decision::forMe), QStringLiteral("SINGLE USER, user OK > DON'T ASK"));
    EXPECT_EQ(SprintCommit::decisionLine(Decision::forAll), QStringLiteral("user NOT OK > DON'T ASK"));

    struct Case {
        const char *name;
        Change change;
        bool forAll;
        QStringList people;
        Call call;
        QStringList targets;
        bool keepUntargeted, restoreFirst, adoptEdited;
    };
    // A move or resize uses saveSprint. For me on a shared sprint, it targets only lea and keeps
    // the untargeted people. For me alone, nobody else is kept. A copy creates one sprint per
    // target, restores the original first and does not adopt the edited sprint.
    const Case cases[] = {
        {"move for all", Change::move, true, shared, Call::saveSprint, shared, false, false, true},
        {"move for me, shared", Change::move, false, shared, Call::saveSprint, {"lea"}, true, false, true},
        {"move for me alone", Change::move, false, {"lea"}, Call::saveSprint, {"lea"}, false, false, true},
        {"resize for all", Change::resize, true, shared, Call::saveSprint, shared, false, false, true},
        {"resize for me, shared", Change::resize, false, shared, Call::saveSprint, {"lea"}, true, false, true},
        {"copy for all", Change::copy, true, shared, Call::createSprintForTargets, shared, false, true, false},
        {"copy for me", Change::copy, false, shared, Call::createSprintForTargets, {"lea"}, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The current user is always lea, so "for me" targets {"lea"}.
        const SprintCommit::Plan plan = SprintCommit::plan(c.change, c.forAll, c.people, "lea");
        EXPECT_EQ(plan.call, c.call);
        EXPECT_EQ(plan.targets, c.targets);
        EXPECT_EQ(plan.keepUntargeted, c.keepUntargeted);
        EXPECT_EQ(plan.restoreFirst, c.restoreFirst);
        EXPECT_EQ(plan.adoptEdited, c.adoptEdited);
    }
}

// ---- the context menu and the split ----------------------------------------------------------------

TEST(SprintMenu, ItemsAndCalendarTitles)
{
    // Each item is flattened to text/symbol, with "/destructive" added only for delete. A holiday
    // keeps two items, and an absence has none.
    Sprint s = sprint("12", "0");
    QStringList texts;
    for (const SprintMenu::Item &item : SprintMenu::items(s))
        texts.append(item.text + u'/' + item.symbol + (item.destructive ? QStringLiteral("/destructive") : QString()));
    EXPECT_EQ(texts, (QStringList{"Ajouter à iCal/calendar.badge.plus", "Créer un rappel 10min avant/bell",
                                  "Splitter l'événement/square.split.1x2", "Supprimer/trash/destructive"}));
    Sprint holiday = s;
    holiday.assigned_people = QStringLiteral("holiday");
    EXPECT_EQ(SprintMenu::items(holiday).size(), 2);
    Sprint absence = s;
    absence.isAbsence = AbsenceStatus::waiting;
    EXPECT_TRUE(SprintMenu::items(absence).isEmpty());

    struct Case {
        std::optional<QString> proposal, project;
        const char *event, *reminder;
    };
    // A proposal that is present wins over the project, even when it is empty, which gives
    // "Maquette - ". Only an absent proposal falls back to the project, and with neither the title
    // stands alone. The reminder adds the start hour and " | " before the title.
    const Case cases[] = {
        {QStringLiteral("Devis Brume"), QStringLiteral("Site"), "Maquette - Devis Brume",
         "09:00 | Maquette - Devis Brume"},
        {QString(), QStringLiteral("Site"), "Maquette - ", "09:00 | Maquette - "},
        {std::nullopt, QStringLiteral("Site"), "Maquette - Site", "09:00 | Maquette - Site"},
        {std::nullopt, std::nullopt, "Maquette", "09:00 | Maquette"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SprintMenu::eventTitle(s, c.proposal, c.project), QString::fromUtf8(c.event));
        EXPECT_EQ(SprintMenu::reminderTitle(s, c.proposal, c.project), QString::fromUtf8(c.reminder));
    }
    // Without a start hour, the reminder keeps an empty hour before " | ".
    s.start_hour.reset();
    EXPECT_EQ(SprintMenu::reminderTitle(s, std::nullopt, std::nullopt), QStringLiteral(" | Maquette"));
}

// The middle minute rounds down. 09:00–09:45 lasts 45 minutes, so the middle is 22.5 minutes in,
// giving 09:22. 22:00–23:59 lasts 119 minutes, giving 22:59. The first half keeps the id, and the
// second keeps _users.
TEST(SprintSplit, HalvesMeetAtTheMiddleMinute)
{
    struct Case {
        const char *start, *end;
        const char *middleDay, *middle;
    };
    const Case cases[] = {{"09:00", "10:30", "2026-03-02", "09:45"},
                          {"09:00", "09:45", "2026-03-02", "09:22"},
                          {"22:00", "23:59", "2026-03-02", "22:59"}};
    for (const Case &c : cases) {
        Sprint s = sprint("12", "0");
        s.start_hour = QString::fromLatin1(c.start);
        s.end_hour = QString::fromLatin1(c.end);
        s._users = QStringList{"lea", "hugo"};
        const auto [first, second] = SprintSplit::halves(s);
        EXPECT_EQ(first.start_hour, s.start_hour);
        EXPECT_EQ(first.end_date, QLatin1String(c.middleDay));
        EXPECT_EQ(first.end_hour, QLatin1String(c.middle)) << c.start << "-" << c.end;
        EXPECT_EQ(second.start_date, QLatin1String(c.middleDay));
        EXPECT_EQ(second.start_hour, QLatin1String(c.middle));
        EXPECT_EQ(second.end_hour, s.end_hour);
        EXPECT_EQ(first.id, s.id);
        EXPECT_EQ(second._users, s._users);
    }
    // Across midnight: the middle's local day, not a UTC one.
    Sprint night = sprint("12", "0");
    // 22:00 to 02:00 the next day lasts four hours. The middle is 00:00 on 2026-03-03, the local
    // day, so both halves meet on the new date.
    night.start_hour = QStringLiteral("22:00");
    night.end_date = QStringLiteral("2026-03-03");
    night.end_hour = QStringLiteral("02:00");
    const auto [first, second] = SprintSplit::halves(night);
    EXPECT_EQ(first.end_date, QLatin1String("2026-03-03"));
    EXPECT_EQ(first.end_hour, QLatin1String("00:00"));
    EXPECT_EQ(second.start_date, QLatin1String("2026-03-03"));
}

} // namespace
