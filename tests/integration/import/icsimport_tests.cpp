// The import's rules on calendar files written for each case: which events are offered and
// in which order, who gets a sprint, what a sprint holds, the lines written, the questions'
// texts and limits, the files refused, failed writes, and one import at a time.

#include "alertdialog.h"
#include "alertquestions.h"
#include "diagnostics.h"
#include "importfixture.h"
#include "schedulechanges.h"
#include "tasks.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// An event of Tuesday 2 February 2027, 09:00-10:00 UTC, with the given extra lines.
QStringList event(const QString &uid, const QString &summary, const QStringList &more = {})
{
    // The extra lines come after DTEND, so a test can add attendees, a status, a description or a
    // rule while the dates stay fixed.
    return QStringList{"UID:" + uid, "SUMMARY:" + summary, "DTSTAMP:20270101T000000Z", "DTSTART:20270202T090000Z",
                       "DTEND:20270202T100000Z"} +
           more;
}

QString attendee(const QString &address)
{
    // Every attendee gets CN=x and PARTSTAT=ACCEPTED, so only the address after mailto: varies.
    return QStringLiteral("ATTENDEE;CN=x;PARTSTAT=ACCEPTED:mailto:") + address;
}

// Builds a fresh ICSParser on the fixture's store for each test; its questions are alert dialogs
// parented to the fixture window, where the fixture's responder answers them.
class ImportRulesTest : public ImportTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so store() and the window exist before the importer is
        // built on them.
        ImportTest::SetUp();
        importer = std::make_unique<ICSParser>(store());
        importer->setQuestions(std::make_shared<AlertQuestions>(&window));
    }
    void TearDown() override
    {
        // The importer is released before the base teardown, the reverse of SetUp, since it was
        // built on what the base fixture provides.
        importer.reset();
        ImportTest::TearDown();
    }
    // Writes calendar(events) to a file with the given name and runs one import on it. The result
    // is the accepted event's start, or nullopt when nothing was accepted.
    std::optional<QDateTime> importEvents(const QList<QStringList> &events, const QString &name = "invitation.ics")
    {
        // Every call reuses the same importer, so state kept between imports of one test would
        // show up here.
        return import(*importer, writeFile(name, calendar(events)));
    }
    // One event "<title>" in "Salle 4" with the link https://meet.example.org/ab, as asked about
    // and as written, once what the file hid in them is gone.
    void expectCleanedTexts(const QString &title)
    {
        // Exactly one question and one creation are expected. The message starts with the names
        // line 'lea', a blank line, the place and another blank line, and the sprint keeps only
        // the link as its description.
        ASSERT_EQ(responder.seen.size(), 1);
        EXPECT_EQ(responder.seen[0].title, title);
        EXPECT_TRUE(responder.seen[0].message.startsWith(QStringLiteral("lea\n\nSalle 4\n\n")))
            << responder.seen[0].message.toStdString();
        const QList<Creation> made = creations();
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made[0].data["sprint_name"].toString(), title);
        EXPECT_EQ(made[0].data["description"].toString(), QStringLiteral("https://meet.example.org/ab"));
    }
    std::unique_ptr<ICSParser> importer;
};

TEST_F(ImportRulesTest, LinesOfAnAcceptedEventInOrder)
{
    const auto start = importEvents(
        {event("1", "Revue",
               {attendee("malik@7tisserans.example"), "DESCRIPTION:Rejoindre https://meet.jit.si/Revue\\nMerci"})});
    EXPECT_EQ(start, utc(2027, 2, 2, 9));
    // The printed lines in their exact order: the attendee names found, then the accepted event's
    // lines, then the link and confirmation once for each created sprint, malik's first and lea's
    // second.
    EXPECT_EQ(printed.lines(), (QStringList{"STRING true", R"(["malik"])", "ADD/MODIFY", R"(attendees ["malik"])",
                                            R"(attendeesArray A ["malik"] lea)", R"(attendeesArray B ["malik", "lea"])",
                                            "URL visio: https://meet.jit.si/Revue", "OK création Sprint",
                                            "URL visio: https://meet.jit.si/Revue", "OK création Sprint"}));
    const QList<Creation> made = creations();
    // The current user lea comes after the file's attendees.
    ASSERT_EQ(people(made), (QStringList{"malik", "lea"}));
    // What one sprint holds: the title, the link, the default project of the firm, the local
    // day and hour texts and the length in working days.
    const QJsonObject data = made[0].data;
    EXPECT_EQ(data["sprint_name"].toString(), QStringLiteral("Revue"));
    // Only the link is kept from 'Rejoindre … \n Merci'; the rest of the description is dropped.
    EXPECT_EQ(data["description"].toString(), QStringLiteral("https://meet.jit.si/Revue"));
    // 144 is the default entity's project, as the next test's table shows.
    EXPECT_EQ(data["project_id"].toString(), QStringLiteral("144"));
    EXPECT_EQ(data["project_rate_card_id"].toString(), QString());
    // The date and hour texts are local: the 09:00Z start is converted to the device's zone before
    // formatting.
    const QDateTime s = utc(2027, 2, 2, 9).toLocalTime();
    EXPECT_EQ(data["start_date"].toString(), s.date().toString(Qt::ISODate));
    EXPECT_EQ(data["start_hour"].toString(), s.time().toString(QStringLiteral("HH:mm")));
    // num_days is the length over an eight-hour day, so one hour gives 1/8 = 0.125.
    EXPECT_DOUBLE_EQ(data["num_days"].toDouble(), 0.125);
}

TEST_F(ImportRulesTest, SprintRecordForOnePerson)
{
    // Parsed directly, without an import, so sprintFor can be called for one person on one event.
    // The escaped comma in the summary becomes 'Point , budget'.
    const auto calendarRead = iCalendarParser::ICParser::parseCalendar(
        QString::fromUtf8(calendar({{"UID:1", "SUMMARY:Point \\, budget", "DESCRIPTION:pas de lien",
                                     "DTSTART:20270202T090000Z", "DTEND:20270202T093000Z"}})));
    ASSERT_TRUE(calendarRead);
    const auto &ev = calendarRead->events.front();
    const auto dates = ICSParser::eventDateText(ev);
    ASSERT_TRUE(dates);
    // Each firm entity maps to a project: 7_tisserans and an unknown entity give 144, while
    // interne and mira_solne give 147.
    for (const auto &[entity, project] : {std::pair{"7_tisserans", "144"}, std::pair{"interne", "147"},
                                          std::pair{"mira_solne", "147"}, std::pair{"inconnue", "144"}}) {
        settings->setValue(QStringLiteral("userEntity"), QString::fromLatin1(entity));
        const records::Sprint sprint = importer->sprintFor(ev, *dates, QStringLiteral("ines"));
        EXPECT_EQ(sprint.project_id, QString::fromLatin1(project)) << entity;
        // The record's id is the fixed 'x' before any write; the failed-write test checks that
        // written sprints get ids of their own.
        EXPECT_EQ(sprint.id, QStringLiteral("x"));
        EXPECT_EQ(sprint.title, QStringLiteral("Point , budget"));
        EXPECT_EQ(sprint.description, std::nullopt); // a description without a meeting link
        EXPECT_EQ(sprint.assigned_people, QStringLiteral("ines"));
        // 30 minutes over an eight-hour day: 0.5 / 8 = 0.0625.
        EXPECT_FLOAT_EQ(sprint.time, 0.0625f); // 30 minutes
        EXPECT_EQ(sprint.project_rate_card_id, QString());
        EXPECT_EQ(sprint.last_update(), QString());
        // An imported sprint sets none of these optional fields.
        EXPECT_FALSE(sprint.tags || sprint.proposal_id || sprint.isAbsence || sprint._users || sprint._isAllDay);
    }
}

TEST_F(ImportRulesTest, WhoGetsASprint)
{
    struct Case {
        const char *name;
        QList<QStringList> events;
        QStringList people;
    };
    // Names follow the attendees' order, and lea, the current user, is appended only when she is
    // not already among them; in the third case she comes first because she is its first attendee.
    const QList<Case> cases{
        {"addresses: case, firm domains only, exactly one @ between two non-empty parts",
         {event("1", "a",
                {attendee("Malik@7Tisserans.EXAMPLE"), attendee("hugo@autre.example"),
                 attendee("ines@theo@7tisserans.example"), attendee("@7tisserans.example"),
                 attendee("theo@@mirasolene.example"), "ATTENDEE:MAILTO:sarah@mirasolene.example",
                 "ATTENDEE:camille@interne.example.org", attendee("jules@interne.example")})},
         {"malik", "theo", "sarah", "jules", "lea"}},
        {"a pseudo that is no user gives no sprint; kelvaro is kel",
         {event("1", "a", {attendee("KelVaro@interne.example"), attendee("nobody@interne.example")})},
         {"lea"}},
        {"the current user once; a person at two events once",
         {event("1", "a", {attendee("lea@7tisserans.example"), attendee("theo@mirasolene.example")}),
          event("2", "b",
                {"STATUS:CANCELLED", attendee("theo@mirasolene.example"), attendee("ines@7tisserans.example")})},
         {"lea", "theo", "ines"}},
        {"the store's spelling is used", {event("1", "a", {attendee("CAMILLE@interne.example")})}, {"camille", "lea"}},
    };
    // In the third case, ines is named only at the cancelled second event and theo at both, yet
    // each gets exactly one sprint, so people are gathered across the file's events.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The backend log is cleared, so creations() holds only this case's writes.
        fake.clearLog();
        importEvents(c.events);
        EXPECT_EQ(people(creations()), c.people);
    }
}

TEST_F(ImportRulesTest, WithoutUsersOrFirmDomainsOnlyTheCurrentUserAndNeverAnEmptyName)
{
    const QList<QStringList> events{event("1", "a", {attendee("malik@7tisserans.example")})};
    // With no firm domains, no attendee qualifies and only the current user gets a sprint.
    settings->remove(QStringLiteral("firmMailDomains"));
    importEvents(events);
    EXPECT_EQ(people(creations()), QStringList{"lea"});

    // Domains are trimmed of blanks, compared without letter case, and the empty entry between the
    // two commas is skipped, so malik at 7tisserans.example counts again.
    settings->setValue(QStringLiteral("firmMailDomains"), QStringLiteral(" 7Tisserans.example ,, autre.example"));
    fake.clearLog();
    importEvents(events);
    EXPECT_EQ(people(creations()), (QStringList{"malik", "lea"}));

    // A store that has not loaded its people yet.
    importer.reset();
    // A new store with no users loaded; the importer is rebuilt on it, because the old one was
    // built on the previous store.
    resetStore();
    importer = std::make_unique<ICSParser>(store());
    importer->setQuestions(std::make_shared<AlertQuestions>(&window));
    ASSERT_TRUE(store().users().isEmpty());
    fake.clearLog();
    importEvents(events);
    // With no users to match, file attendees are dropped even though their domain is a firm one.
    EXPECT_EQ(people(creations()), QStringList{"lea"});

    // An empty current user is no person: with nobody else, nothing is written.
    settings->setValue(QStringLiteral("userName"), QString());
    fake.clearLog();
    printed.clear();
    // With an empty user name and nobody else, the event is still accepted and its start returned.
    // The printed people list is empty, nothing is written, and the empty names line makes the
    // message start with a blank line.
    EXPECT_EQ(importEvents(events), utc(2027, 2, 2, 9));
    EXPECT_TRUE(creations().isEmpty());
    EXPECT_TRUE(printed.lines().contains(R"(attendeesArray B [])"));
    EXPECT_EQ(responder.withButton("Ajouter").last().message.left(2), QStringLiteral("\n\n"));
}

TEST_F(ImportRulesTest, EventsAreOfferedInOrderUntilOneIsAccepted)
{
    // Only the exact upper-case CANCELLED skips an event: 'Premier' is passed over with one
    // CANCELLED line, while 'Deuxième' with 'Cancelled' is offered.
    const QList<QStringList> events{event("1", "Premier", {"STATUS:CANCELLED"}),
                                    event("2", "Deuxième", {"STATUS:Cancelled"}), event("3", "Troisième"),
                                    event("4", "Quatrième")};
    // The second is refused, the third accepted: the fourth is never offered.
    responder.answerQuestions({"Annuler", "Ajouter"});
    // The first answer refuses Deuxième and the second accepts Troisième. Accepting ends the loop,
    // so Quatrième gets no question and only two ADD/MODIFY lines are printed.
    EXPECT_EQ(importEvents(events), utc(2027, 2, 2, 9));
    QStringList titles;
    for (const SeenAlert &a : responder.withButton("Ajouter"))
        titles.append(a.title);
    EXPECT_EQ(titles, (QStringList{"Deuxième", "Troisième"}));
    EXPECT_EQ(printed.lines().count("CANCELLED"), 1);
    EXPECT_EQ(printed.lines().count("ADD/MODIFY"), 2);
    EXPECT_EQ(printed.lines().count("Annuler"), 1);
    // Only lea, because these events carry no attendees.
    EXPECT_EQ(people(creations()), QStringList{"lea"});

    // Everything refused, or only cancelled events: nothing is written and nothing comes back.
    fake.clearLog();
    responder.answerQuestions({"Annuler", "Annuler", "Annuler"});
    // The three offered events are all refused, so the result is nullopt.
    EXPECT_EQ(importEvents(events), std::nullopt);
    fake.clearLog();
    responder.seen.clear();
    // A file of only cancelled events asks nothing at all.
    EXPECT_EQ(importEvents({event("1", "Annulé", {"STATUS:CANCELLED"})}), std::nullopt);
    EXPECT_TRUE(responder.seen.isEmpty());
    EXPECT_EQ(importEvents({}), std::nullopt);
    EXPECT_TRUE(creations().isEmpty());
}

TEST_F(ImportRulesTest, AnEventWithoutReadableDatesIsPassedOverWithAWarning)
{
    // The first event's times carry neither Z nor TZID. The second has a start but no end,
    // duration or summary. Both get an OK alert with the warning, the second titled 'sans titre',
    // and the third is offered as usual.
    const QList<QStringList> events{
        {"UID:1", "SUMMARY:Flot\\ntant", "DTSTART:20270202T090000", "DTEND:20270202T100000"},
        {"UID:2", "DTSTART:20270202T090000Z"},
        event("3", "Daté")};
    EXPECT_EQ(importEvents(events), utc(2027, 2, 2, 9));
    ASSERT_EQ(responder.seen.size(), 3);
    const QString warning = QStringLiteral("Cet événement n'a pas de date lisible ; il est ignoré.");
    // The escaped line break in the summary becomes a blank in the alert title.
    EXPECT_EQ(responder.seen[0].title, QStringLiteral("Flot tant"));
    EXPECT_EQ(responder.seen[0].message, warning);
    EXPECT_EQ(responder.seen[1].title, QStringLiteral("sans titre"));
    EXPECT_EQ(responder.seen[1].message, warning);
    EXPECT_EQ(responder.seen[2].title, QStringLiteral("Daté"));
    // The title from the file stays on its line.
    EXPECT_TRUE(printed.lines().contains(QStringLiteral("⚠️ Événement sans date lisible, ignoré : Flot tant")));
    EXPECT_EQ(people(creations()), QStringList{"lea"});
}

TEST_F(ImportRulesTest, AnEventEndingBeforeItStartsIsPassedOverLikeOneWithoutDates)
{
    // An end before the start counts as undated. An end equal to the start is kept, giving a
    // sprint of zero length.
    const QList<QStringList> events{
        {"UID:1", "SUMMARY:À rebours", "DTSTART:20270202T110000Z", "DTEND:20270202T100000Z"},
        // Ending as it starts is a meeting of no length, still offered.
        {"UID:2", "SUMMARY:Instant", "DTSTART:20270202T090000Z", "DTEND:20270202T090000Z"}};
    EXPECT_EQ(importEvents(events), utc(2027, 2, 2, 9));
    ASSERT_EQ(responder.seen.size(), 2);
    EXPECT_EQ(responder.seen[0].title, QStringLiteral("À rebours"));
    EXPECT_EQ(responder.seen[0].message, QStringLiteral("Cet événement n'a pas de date lisible ; il est ignoré."));
    EXPECT_TRUE(printed.lines().contains(QStringLiteral("⚠️ Événement sans date lisible, ignoré : À rebours")));
    EXPECT_EQ(responder.seen[1].title, QStringLiteral("Instant"));
    const QList<Creation> made = creations();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].data["sprint_name"].toString(), QStringLiteral("Instant"));
}

TEST_F(ImportRulesTest, AnEventWithADurationInsteadOfAnEndBecomesItsSprint)
{
    // As a booking tool writes it.
    const auto start = importEvents(
        {{"UID:booking-1", "SUMMARY:Rendez-vous conseil", "DTSTAMP:20260301T000000Z",
          "DTSTART;TZID=Europe/Paris:20260305T141500", "DURATION:PT1H30M", attendee("malik@7tisserans.example")}});
    // 14:15 in Paris on 5 March 2026 is winter time, +01:00, so 13:15Z; adding PT1H30M gives
    // 14:45Z.
    EXPECT_EQ(start, utc(2026, 3, 5, 13, 15));
    const QDateTime s = utc(2026, 3, 5, 13, 15).toLocalTime();
    const QDateTime e = utc(2026, 3, 5, 14, 45).toLocalTime();
    const auto hour = [](const QDateTime &t) { return t.time().toString(QStringLiteral("HH:mm")); };
    ASSERT_EQ(responder.withButton("Ajouter").size(), 1);
    // The message holds the names, an empty place paragraph between blank lines, then the French
    // date and the local hour range.
    EXPECT_EQ(responder.withButton("Ajouter").first().message,
              QStringLiteral("malik, lea\n\n\n\nle jeudi 5 mars 2026\nde %1 à %2").arg(hour(s), hour(e)));
    const QList<Creation> made = creations();
    ASSERT_EQ(people(made), (QStringList{"malik", "lea"}));
    for (const Creation &m : made) {
        EXPECT_EQ(m.data["start_date"].toString(), s.date().toString(Qt::ISODate));
        EXPECT_EQ(m.data["start_hour"].toString(), hour(s));
        // The end comes from the duration, since the event has no DTEND.
        EXPECT_EQ(m.data["end_date"].toString(), e.date().toString(Qt::ISODate));
        EXPECT_EQ(m.data["end_hour"].toString(), hour(e));
        EXPECT_DOUBLE_EQ(m.data["num_days"].toDouble(), 0.1875); // 90 minutes of an 8-hour day
    }
}

TEST_F(ImportRulesTest, AnEventWhoseDatesCannotBeReadOrWrittenIsPassedOverWithItsReason)
{
    const QString undated = QStringLiteral("Cet événement n'a pas de date lisible ; il est ignoré.\n\n");
    const QString outside =
        QStringLiteral("Ses dates tombent hors des années 1 à 9999 : le planning ne peut pas les enregistrer.");
    // Four events cannot be written: a duration with a comma, a negative duration, a Los Angeles
    // time that is 10000-01-01 07:00 in UTC, and a date plus two days that runs past the last day
    // of 9999.
    const QList<QStringList> events{{"UID:1", "SUMMARY:Durée illisible", "DTSTART:20270202T090000Z", "DURATION:PT1,5H"},
                                    {"UID:2", "SUMMARY:Durée négative", "DTSTART:20270202T090000Z", "DURATION:-PT15M"},
                                    // 1 January 10000 on the device's clocks (Paris, New York or Tokyo).
                                    {"UID:3", "SUMMARY:An 10000", "DTSTART;TZID=America/Los_Angeles:99991231T230000",
                                     "DTEND;TZID=America/Los_Angeles:99991231T233000"},
                                    {"UID:4", "SUMMARY:Sans fin", "DTSTART;VALUE=DATE:99991231", "DURATION:P2D"},
                                    event("5", "Daté")};
    EXPECT_EQ(importEvents(events), utc(2027, 2, 2, 9));
    // The reasons follow the events' order, and the last two share the out-of-range text.
    const QStringList reasons{"Sa durée « PT1,5H » n'est pas lisible.", "Sa durée « -PT15M » est négative.", outside,
                              outside};
    ASSERT_EQ(responder.seen.size(), 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each undated event gets an OK-only alert: the shared sentence, a blank line, then its
        // reason. The printed line joins title and reason with a dash.
        EXPECT_EQ(responder.seen[i].buttons, QStringList{"OK"});
        EXPECT_EQ(responder.seen[i].message, undated + reasons[i]);
        EXPECT_TRUE(printed.lines().contains(QStringLiteral("⚠️ Événement sans date lisible, ignoré : ") +
                                             responder.seen[i].title + QStringLiteral(" — ") + reasons[i]))
            << printed.lines().join(u'\n').toStdString();
    }
    EXPECT_EQ(responder.seen[2].title, QStringLiteral("An 10000"));
    // Only the event that can be written is asked about, and written.
    EXPECT_EQ(responder.seen[4].title, QStringLiteral("Daté"));
    EXPECT_EQ(responder.withButton("Ajouter").size(), 1);
    const QList<Creation> made = creations();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].data["sprint_name"].toString(), QStringLiteral("Daté"));
    // No 'Import incomplet' summary appears, because passing over an undated event is not a failed
    // write.
    for (const SeenAlert &a : responder.seen)
        EXPECT_NE(a.title, QStringLiteral("Import incomplet"));
}

TEST_F(ImportRulesTest, ControlCharactersAreRemovedFromTheImportedTexts)
{
    const QChar nul(u'\0');
    // NUL, BEL and ESC go from the summary, but the printable '[2J' after ESC stays. DEL, U+0085
    // and U+009B go from the place. The NUL inside the link goes, rejoining 'ab'.
    importEvents({{"UID:1", QStringLiteral("SUMMARY:Ré") + nul + QStringLiteral("union\x07\x1b[2J\tfin\\nsuite"),
                   QStringLiteral("LOCATION:Salle\x7f 4\u0085\u009b"),
                   QStringLiteral("DESCRIPTION:https://meet.example.org/a") + nul + QStringLiteral("b"),
                   "DTSTART:20270202T090000Z", "DTEND:20270202T100000Z"}});
    // A title keeps to one line: tabs and line breaks become blanks.
    const QString title = QStringLiteral("Réunion[2J fin suite");
    expectCleanedTexts(title);
}

TEST_F(ImportRulesTest, DirectionalControlsAndSeparatorsAreRemovedAndATitleOrPlaceKeepsToOneLine)
{
    // Each would reorder or break what the question shows around it ("U+202E" turns the date
    // line around).
    const char16_t unwanted[] = {0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E,
                                 0x2066, 0x2067, 0x2068, 0x2069, 0x2028, 0x2029, 0x061C};
    // The expected date line uses the device's local hours for 09:00Z and 10:00Z, as the question
    // shows them.
    const QString date = QStringLiteral("le mardi 2 février 2027\nde %1 à %2")
                             .arg(utc(2027, 2, 2, 9).toLocalTime().time().toString(QStringLiteral("HH:mm")),
                                  utc(2027, 2, 2, 10).toLocalTime().time().toString(QStringLiteral("HH:mm")));
    // Each character is put inside the title, around the place and at both ends of the
    // description, and must vanish from all three.
    for (const char16_t c : unwanted) {
        const QString ch(QChar{c});
        SCOPED_TRACE(QString::number(c, 16).toStdString());
        // Both logs are cleared for each character, so each round checks only its own question and
        // creation.
        fake.clearLog();
        responder.seen.clear();
        importEvents(
            {event("1", QStringLiteral("Ré") + ch + QStringLiteral("union"),
                   {QStringLiteral("LOCATION:") + ch + QStringLiteral("Salle ") + ch + QStringLiteral("4"),
                    QStringLiteral("DESCRIPTION:") + ch + QStringLiteral("https://meet.example.org/ab") + ch})});
        ASSERT_EQ(responder.seen.size(), 1);
        EXPECT_EQ(responder.seen[0].title, QStringLiteral("Réunion"));
        EXPECT_EQ(responder.seen[0].message, QStringLiteral("lea\n\nSalle 4\n\n") + date);
        const QList<Creation> made = creations();
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made[0].data["sprint_name"].toString(), QStringLiteral("Réunion"));
        EXPECT_EQ(made[0].data["description"].toString(), QStringLiteral("https://meet.example.org/ab"));
    }
    // Line breaks and tabs in a title or a place become blanks.
    fake.clearLog();
    responder.seen.clear();
    // The escaped \n and the raw tab in both the title and the place must each become a single
    // blank.
    importEvents({event("1", QStringLiteral("Brief\\nshooting\tstudio"),
                        {QStringLiteral("LOCATION:Studio photo\\nrez-de-chaussée\tporte B")})});
    ASSERT_EQ(responder.seen.size(), 1);
    EXPECT_EQ(responder.seen[0].title, QStringLiteral("Brief shooting studio"));
    EXPECT_EQ(responder.seen[0].message, QStringLiteral("lea\n\nStudio photo rez-de-chaussée porte B\n\n") + date);
    ASSERT_EQ(creations().size(), 1);
    EXPECT_EQ(creations()[0].data["sprint_name"].toString(), QStringLiteral("Brief shooting studio"));
}

TEST_F(ImportRulesTest, InvisibleCharactersReachNeitherTheQuestionNorTheSprint)
{
    // Zero-width spaces and joiners, a byte order mark, a soft hyphen, invisible operators,
    // interlinear annotation marks, and tag characters that spell "AB" out of sight.
    const QString hidden = QStringLiteral("\u200B\uFEFF\u00AD\u2060\u2061\u2062\u2063\u2064\uFFF9\uFFFA\uFFFB"
                                          "\U000E0001\U000E0041\U000E0042\U000E007F\u200C\u180E");
    // A family emoji keeps its joiners.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The hidden run goes inside the title, the place and the link. The family emoji's U+200D
    // joiners must survive, while the U+200C in the run is removed.
    importEvents({event("1", QStringLiteral("Ré") + hidden + QStringLiteral("union ") + family,
                        {QStringLiteral("LOCATION:Salle") + hidden + QStringLiteral(" 4"),
                         QStringLiteral("DESCRIPTION:https://meet.example.org/a") + hidden + QStringLiteral("b")})});
    const QString title = QStringLiteral("Réunion ") + family;
    expectCleanedTexts(title);
}

TEST_F(ImportRulesTest, AttendeesWhoseQuotedNameHoldsColonsSemicolonsAndCommasGetTheirSprint)
{
    struct Case {
        const char *line;
        const char *person;
    };
    // Each quoted CN holds characters that also separate parameters and values, yet the address
    // after mailto:, in either letter case, still gives the expected person.
    const Case cases[] = {
        {"ATTENDEE;CN=\"Martin, Élise: RH; Paris\";RSVP=TRUE:mailto:malik@7tisserans.example", "malik"},
        {"ATTENDEE;ROLE=REQ-PARTICIPANT;CN=\"Ines; Studio\";PARTSTAT=ACCEPTED:MAILTO:ines@7tisserans.example", "ines"},
        {"ATTENDEE;CN=\"a:b:c\";EMAIL=\"theo@mirasolene.example\":mailto:theo@mirasolene.example", "theo"},
        {"ATTENDEE;CN=\"Roux, Camille\":mailto:camille@interne.example", "camille"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        fake.clearLog();
        // Each line is the event's only attendee, so the sprints go to that person and then lea.
        importEvents({event("1", "Atelier", {QString::fromUtf8(c.line)})});
        EXPECT_EQ(people(creations()), (QStringList{QString::fromUtf8(c.person), "lea"}));
    }
}

TEST_F(ImportRulesTest, TimesInZonesTheSystemDoesNotKnowAreWrittenAtTheirRealHours)
{
    struct Case {
        const char *name;
        QStringList lines; // the file's time zones, then the event's dates
        QDateTime start, end;
    };
    // A VTIMEZONE under a TZID no database lists, with Pacific offsets: -0800 in winter and -0700
    // from the second Sunday of March.
    const QStringList pacific{"BEGIN:VTIMEZONE",
                              "TZID:Customized Time Zone",
                              "BEGIN:STANDARD",
                              "DTSTART:16010101T020000",
                              "TZOFFSETFROM:-0700",
                              "TZOFFSETTO:-0800",
                              "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11",
                              "END:STANDARD",
                              "BEGIN:DAYLIGHT",
                              "DTSTART:16010101T020000",
                              "TZOFFSETFROM:-0800",
                              "TZOFFSETTO:-0700",
                              "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3",
                              "END:DAYLIGHT",
                              "END:VTIMEZONE"};
    const QList<Case> cases{
        // 05:00 Pacific standard time is 13:00 UTC.
        {"the sender's edited zone, by its VTIMEZONE",
         pacific + QStringList{"BEGIN:VEVENT", "UID:1", "SUMMARY:Revue",
                               "DTSTART;TZID=Customized Time Zone:20260306T050000",
                               "DTEND;TZID=Customized Time Zone:20260306T060000", "END:VEVENT"},
         utc(2026, 3, 6, 13), utc(2026, 3, 6, 14)},
        // 02:30 in New York on the night Paris changes its clocks: 06:30 UTC.
        {"a quoted Windows name",
         {"BEGIN:VEVENT", "UID:1", "SUMMARY:Revue", "DTSTART;TZID=\"Eastern Standard Time\":20260329T023000",
          "DTEND;TZID=\"Eastern Standard Time\":20260329T033000", "END:VEVENT"},
         utc(2026, 3, 29, 6, 30),
         utc(2026, 3, 29, 7, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearLog();
        QStringList lines{"BEGIN:VCALENDAR", "PRODID:-//Velmarine//Tests//FR"};
        lines += c.lines;
        lines.append("END:VCALENDAR");
        // The file is joined with CRLF plus a final line break, and the import must return the
        // case's UTC start.
        EXPECT_EQ(import(*importer, writeFile("zone.ics", (lines.join("\r\n") + "\r\n").toUtf8())), c.start);
        const QList<Creation> made = creations();
        ASSERT_EQ(made.size(), 1);
        // The sprint's texts are compared in the device's local time, so the check holds whichever
        // zone the device uses.
        const QDateTime start = c.start.toLocalTime();
        const QDateTime end = c.end.toLocalTime();
        EXPECT_EQ(made[0].data["start_date"].toString(), start.date().toString(Qt::ISODate));
        EXPECT_EQ(made[0].data["start_hour"].toString(), start.time().toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(made[0].data["end_date"].toString(), end.date().toString(Qt::ISODate));
        EXPECT_EQ(made[0].data["end_hour"].toString(), end.time().toString(QStringLiteral("HH:mm")));
        // Each case lasts one hour, which is 0.125 of an eight-hour day.
        EXPECT_DOUBLE_EQ(made[0].data["num_days"].toDouble(), 0.125);
    }
}

TEST_F(ImportRulesTest, AZoneThatPlacesNoTimeIsSaidInTheQuestion)
{
    struct Case {
        const char *name;
        QStringList lines; // the file's time zones, then the event's dates
        QString warning;   // the question's last paragraph, or nothing
    };
    // BYDAY=60SU asks for a sixtieth Sunday in March, which no year has, so the rule never places
    // a transition.
    const QStringList broken{"BEGIN:VTIMEZONE",
                             "TZID:Broken",
                             "BEGIN:DAYLIGHT",
                             "DTSTART:20000308T020000",
                             "TZOFFSETFROM:-0500",
                             "TZOFFSETTO:-0400",
                             "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=60SU",
                             "END:DAYLIGHT",
                             "END:VTIMEZONE"};
    const QString unknown = QStringLiteral(" inconnu : heures lues dans le fuseau de cet ordinateur.");
    // A warning is expected whenever either date's zone is unknown. The last three cases place
    // their start through the database, a Windows name and a POSIX text, and their question names
    // no zone.
    const QList<Case> cases{
        {"a word no zone database lists, without a zone in the file",
         {"DTSTART;TZID=Eastern:20270202T090000", "DTEND;TZID=Eastern:20270202T100000"},
         QStringLiteral("Fuseau horaire « Eastern »") + unknown},
        {"a file's zone whose rule cannot be followed",
         broken + QStringList{"DTSTART;TZID=Broken:20270202T090000", "DTEND;TZID=Broken:20270202T100000"},
         QStringLiteral("Fuseau horaire « Broken »") + unknown},
        {"only the end's zone is unknown",
         {"DTSTART;TZID=Europe/Paris:20270202T090000", "DTEND;TZID=Nulle part:20270202T230000"},
         QStringLiteral("Fuseau horaire « Nulle part »") + unknown},
        {"a listed zone", {"DTSTART;TZID=America/New_York:20270202T090000", "DTEND:20270202T160000Z"}, {}},
        {"a Windows name", {"DTSTART;TZID=Romance Standard Time:20270202T090000", "DTEND:20270202T100000Z"}, {}},
        {"a POSIX rule", {"DTSTART;TZID=EST5EDT:20270202T090000", "DTEND:20270202T160000Z"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        responder.seen.clear();
        // Every question is refused, so nothing is written between cases.
        responder.answerQuestions({"Annuler"});
        QStringList lines{"BEGIN:VCALENDAR", "PRODID:-//Velmarine//Tests//FR"};
        // The last two lines of each case are the dates; everything before them is zone blocks,
        // placed ahead of the event.
        const qsizetype zoneLines = c.lines.size() - 2;
        lines += c.lines.first(zoneLines);
        lines += QStringList{"BEGIN:VEVENT", "UID:1", "SUMMARY:Revue"} + c.lines.sliced(zoneLines) +
                 QStringList{"END:VEVENT", "END:VCALENDAR"};
        import(*importer, writeFile("zone.ics", (lines.join("\r\n") + "\r\n").toUtf8()));
        ASSERT_EQ(responder.seen.size(), 1);
        const QString message = responder.seen[0].message;
        // The question keeps its two buttons whether or not a warning is added.
        EXPECT_EQ(responder.seen[0].buttons, (QStringList{"Ajouter", "Annuler"}));
        if (c.warning.isEmpty())
            EXPECT_FALSE(message.contains(QStringLiteral("Fuseau"))) << message.toStdString();
        else
            EXPECT_TRUE(message.endsWith(QStringLiteral("\n\n") + c.warning)) << message.toStdString();
    }
}

TEST_F(ImportRulesTest, ARepeatingEventIsAnnouncedFirstAndRefusingStillWritesNothing)
{
    responder.answerQuestions({"Annuler"});
    // The weekly rule is announced first in an OK-only alert that lists each of its parts on its
    // own line. The question follows, and refusing it returns nullopt with no write.
    EXPECT_EQ(importEvents({event("1", "Hebdo", {"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR"})}), std::nullopt);
    ASSERT_EQ(responder.seen.size(), 2);
    EXPECT_EQ(responder.seen[0].title, QStringLiteral("Attention"));
    EXPECT_EQ(responder.seen[0].message,
              QStringLiteral("Cet événement semble inclure une récurrence…\nIl faut la recréer manuellement.\n\n"
                             "byDay: dayOfWeek: monday\nbyDay: dayOfWeek: friday\nfrequency: weekly\ninterval: 2\n"));
    EXPECT_EQ(responder.seen[0].buttons, QStringList{"OK"});
    EXPECT_EQ(responder.seen[1].buttons, (QStringList{"Ajouter", "Annuler"}));
    EXPECT_TRUE(creations().isEmpty());
}

TEST_F(ImportRulesTest, TheQuestionIsCutAtTwoHundredWordsAndTwoThousandCharactersAndShownAsPlainText)
{
    QStringList words;
    for (int i = 1; i <= 300; ++i)
        words.append(QStringLiteral("salle%1").arg(i));
    // Joined with the escaped comma, the 300 words read as 'salle1, salle2, …'.
    importEvents({event("1", "<b>Titre</b>", {"LOCATION:" + words.join(QStringLiteral("\\, "))})});
    const QString shown = responder.withButton("Ajouter").last().message;
    // "lea", then 199 words of the place.
    EXPECT_TRUE(shown.endsWith(QStringLiteral(", salle199"))) << shown.right(30).toStdString();
    // The names line 'lea' counts as one word, leaving room for 199 place words within the 200.
    EXPECT_EQ(shown, QStringLiteral("lea\n\n") + words.mid(0, 199).join(QStringLiteral(", ")));

    QStringList longWords;
    for (int i = 0; i < 100; ++i)
        longWords.append(QString(40, QChar(u'a' + i % 26)));
    // A hundred 40-letter words joined by blanks make 4,099 characters, so the 2,000-character cut
    // applies before the word cut.
    importEvents({event("2", "Long", {"LOCATION:" + longWords.join(u' ')})});
    EXPECT_EQ(responder.withButton("Ajouter").last().message.size(), 2000);

    // Markup from the file is shown as it is written.
    responder.decide = [](const SeenAlert &) { return QString(); };
    auto pending =
        importer->importICS(QUrl::fromLocalFile(writeFile("markup.ics", calendar({event("3", "<b>Titre</b>")}))));
    AlertDialog *alert = openAlert(window);
    ASSERT_NE(alert, nullptr);
    for (QLabel *label : alert->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    EXPECT_EQ(alert->title(), QStringLiteral("<b>Titre</b>"));
    // Index 1 is Annuler, the second of the Ajouter and Annuler buttons, so the import ends with
    // nullopt.
    alert->choose(1);
    EXPECT_EQ(runTask(std::move(pending)), std::nullopt);
}

TEST_F(ImportRulesTest, FilesTheImportRefuses)
{
    const QByteArray valid = calendar({event("1", "a")});
    // Beyond 10 MiB: refused before reading.
    QByteArray big = valid;
    // Appending maxFileSize blanks puts the file over the limit by the size of the valid calendar.
    big.append(QByteArray(ICSParser::maxFileSize, ' '));
    const QString bigPath = writeFile("big.ics", big);
    const QString folder = files.filePath("folder.ics");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = files.filePath("pipe.ics");
    // A named pipe is expected to be refused as not a regular file.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    struct Case {
        QUrl url;
        QString line;
        QString alert; // what the alert says
    };
    // Each refusal prints one line, shows one OK alert titled 'Fichier non importé' and returns
    // nullopt. The name containing a line break shows a blank in its place in the alert.
    const QList<Case> cases{
        {QUrl("https://cal.example.test/agenda.ics"),
         QStringLiteral("❌ Import refusé : seul un fichier local est importé (https)"),
         QStringLiteral("Seul un fichier de cet ordinateur peut être importé.")},
        {QUrl::fromLocalFile(bigPath), QStringLiteral("❌ Import refusé : fichier de plus de 10 Mio : ") + bigPath,
         QStringLiteral("« big.ics » dépasse 10 Mio.")},
        {QUrl::fromLocalFile(folder), QStringLiteral("❌ Import refusé : pas un fichier ordinaire : ") + folder,
         QStringLiteral("« folder.ics » n'est pas un fichier ordinaire.")},
        {QUrl::fromLocalFile(fifo), QStringLiteral("❌ Import refusé : pas un fichier ordinaire : ") + fifo,
         QStringLiteral("« pipe.ics » n'est pas un fichier ordinaire.")},
        {QUrl::fromLocalFile(files.filePath("absent.ics")), QStringLiteral("No such file or directory"),
         QStringLiteral("« absent.ics » n'a pas pu être lu.")},
        {QUrl::fromLocalFile(files.filePath("bad\nname.ics")), QStringLiteral("No such file or directory"),
         QStringLiteral("« bad name.ics » n'a pas pu être lu.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        printed.clear();
        responder.seen.clear();
        EXPECT_EQ(runTask(importer->importICS(c.url)), std::nullopt);
        EXPECT_EQ(printed.lines(), QStringList{c.line});
        ASSERT_EQ(responder.seen.size(), 1);
        EXPECT_EQ(responder.seen[0].title, QStringLiteral("Fichier non importé"));
        EXPECT_EQ(responder.seen[0].message, c.alert);
        EXPECT_EQ(responder.seen[0].buttons, QStringList{"OK"});
    }
    // A file name with a line break is written escaped, on one line.
    const QString odd = writeFile("a\nb.ics", big);
    printed.clear();
    EXPECT_EQ(runTask(importer->importICS(QUrl::fromLocalFile(odd))), std::nullopt);
    EXPECT_EQ(printed.lines(), QStringList{QStringLiteral("❌ Import refusé : fichier de plus de 10 Mio : ") +
                                           files.filePath("a\\nb.ics")});
    // Exactly 10 MiB is read.
    responder.seen.clear();
    QByteArray limit = valid;
    // Line feeds pad the valid calendar to exactly maxFileSize bytes, which is still read and
    // gives one question and one sprint.
    limit.append(QByteArray(ICSParser::maxFileSize - valid.size(), '\n'));
    EXPECT_EQ(import(*importer, writeFile("limit.ics", limit)), utc(2027, 2, 2, 9));
    EXPECT_TRUE(responder.seen.size() == 1 && creations().size() == 1);
}

TEST_F(ImportRulesTest, AFileThatIsNoUsableCalendarIsPassedOverWithAnAlertThatSaysWhy)
{
    const QByteArray valid = calendar({event("1", "a")});
    QByteArray latin1 = valid;
    // The lone byte 0xE9 is é in Latin-1 but is not valid UTF-8.
    latin1.replace("SUMMARY:a", "SUMMARY:r\xe9union");
    struct Case {
        QByteArray bytes;
        QString line;  // the printed line, before the file's path
        QString alert; // after the file's name
    };
    // A bare BEGIN/END pair, events without a VCALENDAR around them, and empty bytes all read as
    // no readable calendar, while calendar({}) is read but holds no event.
    const QList<Case> cases{
        {latin1, QStringLiteral("❌ Import refusé : pas un texte UTF-8 : "),
         QStringLiteral(" n'est pas un texte UTF-8 : il ne peut pas être lu.")},
        {QByteArray("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"),
         QStringLiteral("❌ Import refusé : pas de calendrier lisible : "),
         QStringLiteral(" ne contient pas de calendrier lisible.")},
        {QByteArray("PRODID:-//-//\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\n"),
         QStringLiteral("❌ Import refusé : pas de calendrier lisible : "),
         QStringLiteral(" ne contient pas de calendrier lisible.")},
        {QByteArray(), QStringLiteral("❌ Import refusé : pas de calendrier lisible : "),
         QStringLiteral(" ne contient pas de calendrier lisible.")},
        {calendar({}), QStringLiteral("❌ Import refusé : aucun événement : "),
         QStringLiteral(" ne contient aucun événement.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        responder.seen.clear();
        printed.clear();
        // A name that would turn the alert's text around is shown without its controls.
        const QString path = writeFile(QStringLiteral("texte\u202e.ics"), c.bytes);
        EXPECT_EQ(import(*importer, path), std::nullopt);
        EXPECT_TRUE(printed.lines().contains(c.line + Diagnostics::outside(path)))
            << printed.lines().join(u'|').toStdString();
        ASSERT_EQ(responder.seen.size(), 1);
        EXPECT_EQ(responder.seen[0].title, QStringLiteral("Fichier non importé"));
        EXPECT_EQ(responder.seen[0].message, QStringLiteral("« texte.ics »") + c.alert);
        EXPECT_EQ(responder.seen[0].buttons, QStringList{"OK"});
    }
    EXPECT_TRUE(creations().isEmpty());
}

TEST_F(ImportRulesTest, LineFeedsAloneReadLikeCrLf)
{
    // The description is folded: the continuation ' bc/d' loses its leading blank when unfolded,
    // giving the link ending in /abc/d.
    const QByteArray crlf = calendar({event(
        "1", "Plié", {"DESCRIPTION:Lien https://meet.example.org/a", " bc/d", attendee("ines@7tisserans.example")})});
    QByteArray lf = crlf;
    // Every CRLF becomes a lone LF, including the one before the folded line.
    lf.replace("\r\n", "\n");
    import(*importer, writeFile("crlf.ics", crlf));
    const QList<Creation> fromCrLf = creations();
    fake.clearLog();
    printed.clear();
    import(*importer, writeFile("lf.ics", lf));
    // The first printed line differs between the two files, 'STRING false' here, while the
    // creations are identical.
    EXPECT_EQ(printed.lines().first(), QStringLiteral("STRING false"));
    const QList<Creation> fromLf = creations();
    ASSERT_EQ(fromLf.size(), 2);
    ASSERT_EQ(fromCrLf.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(fromLf[i].data, fromCrLf[i].data);
    EXPECT_EQ(fromLf[0].data["description"].toString(), QStringLiteral("https://meet.example.org/abc/d"));
}

TEST_F(ImportRulesTest, AFailedWriteDoesNotStopTheOthersAndIsTold)
{
    QSignalSpy finished(&store().changes(), &ScheduleChanges::changeFinished);
    // Two scripted answers for sprint creation, a 500 status and then a body with success false;
    // the remaining creation goes through.
    fake.script("POST", "/sprint/", "create", FakeBackend::Script{}.withStatus(500));
    fake.script("POST", "/sprint/", "create",
                FakeBackend::Script{}.withBody(R"({"success":false,"message":{"0":"refusé"}})"));
    const auto start = importEvents(
        {event("1", "Atelier", {attendee("malik@7tisserans.example"), attendee("ines@7tisserans.example")})});
    // The week still moves: the other person's sprint exists.
    EXPECT_EQ(start, utc(2027, 2, 2, 9));
    // Three POSTs, one per person: malik's and ines's fail and lea's succeeds, and the alert names
    // the two failures in order.
    EXPECT_EQ(fake.requestCount("/sprint/", "POST"), 3);
    EXPECT_EQ(printed.lines().count("OK création Sprint"), 1);
    EXPECT_EQ(printed.lines().filter("Erreur lors de la création de l'événement : ").size(), 2);
    ASSERT_FALSE(responder.seen.isEmpty());
    EXPECT_EQ(responder.seen.last().title, QStringLiteral("Import incomplet"));
    EXPECT_EQ(responder.seen.last().message, QStringLiteral("Le sprint n'a pas pu être créé pour : malik, ines."));
    // Each person's sprint is one change of the pipeline, with an id of its own.
    QList<ScheduleChanges::Outcome> outcomes;
    QSet<QString> ids;
    // Each changeFinished signal carries the change id first and its outcome second.
    for (const QList<QVariant> &signal : finished) {
        outcomes.append(signal.at(1).value<ScheduleChanges::Outcome>());
        ids.insert(signal.at(0).toString());
    }
    EXPECT_EQ(outcomes,
              (QList<ScheduleChanges::Outcome>{ScheduleChanges::Outcome::failed, ScheduleChanges::Outcome::failed,
                                               ScheduleChanges::Outcome::succeeded}));
    EXPECT_EQ(ids.size(), 3);
    // 'x' is the id a sprint record holds before it is written, and none of the changes uses it.
    EXPECT_FALSE(ids.contains(QStringLiteral("x")));
    // Only lea's sprint reaches the week.
    EXPECT_EQ(store().week().origSprints().size(), 1);
    EXPECT_EQ(store().week().origSprints().first().assigned_people, QStringLiteral("lea"));
}

TEST_F(ImportRulesTest, OneImportAtATime)
{
    const QString first = writeFile("first.ics", calendar({event("1", "Premier")}));
    const QString second = writeFile("second.ics", calendar({event("2", "Second")}));
    responder.decide = [](const SeenAlert &) { return QString(); }; // answered by hand below
    // The outer optional says whether the import has finished; the inner one holds its result.
    std::optional<std::optional<QDateTime>> a, b;
    auto run = [](ICSParser &importer, QString path,
                  std::optional<std::optional<QDateTime>> &out) -> QCoro::Task<void> {
        out = co_await importer.importICS(QUrl::fromLocalFile(path));
    };
    // Both imports start without waiting; the second must queue behind the first.
    detach(run(*importer, first, a), QStringLiteral("test"));
    detach(run(*importer, second, b), QStringLiteral("test"));
    EXPECT_TRUE(importer->isImporting());
    AlertDialog *alert = openAlert(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Premier"));
    // Lets the event loop run, so a second import that did not wait would have shown its question
    // or printed by now.
    pumpEvents(100ms);
    // The second file waits: one question at a time, and nothing of it read yet.
    EXPECT_EQ(window.findChildren<AlertDialog *>().size(), 1);
    EXPECT_EQ(printed.lines().count("ADD/MODIFY"), 1);
    // Accepting the first question ends that import and writes its sprint before the second file's
    // question appears.
    QTest::mouseClick(alert->button("Ajouter"), Qt::LeftButton);
    alert = openAlert(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Second"));
    // The first import is over: its sprint was written before the second question.
    EXPECT_EQ(fake.requestCount("/sprint/", "POST"), 1);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(*a, utc(2027, 2, 2, 9));
    EXPECT_FALSE(b.has_value());
    QTest::mouseClick(alert->button("Annuler"), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return b.has_value(); }, 5s));
    // Refusing the second question gives a finished import with no start.
    EXPECT_EQ(*b, std::nullopt);
    EXPECT_FALSE(importer->isImporting());
}

TEST_F(ImportRulesTest, LimitsOfOneFile)
{
    // At most 100 questions for a file.
    QList<QStringList> many;
    // 120 events and 120 refusals, of which only maxOfferedEvents are asked about, plus one line
    // saying the rest are ignored.
    for (int i = 0; i < 120; ++i)
        many.append(event(QString::number(i), QStringLiteral("Créneau %1").arg(i)));
    QStringList refusals;
    for (int i = 0; i < 120; ++i)
        refusals.append("Annuler");
    responder.answerQuestions(refusals);
    EXPECT_EQ(importEvents(many), std::nullopt);
    EXPECT_EQ(responder.withButton("Ajouter").size(), ICSParser::maxOfferedEvents);
    EXPECT_TRUE(printed.lines().contains(
        QStringLiteral("⚠️ 100 événements proposés : les suivants du fichier sont ignorés")));

    // At most 1,000 attendees read of one event.
    responder.answerQuestions({});
    QStringList crowd;
    // maxAttendeesPerEvent guests who are not users, then malik, who is past the read limit and so
    // gets no sprint; ines, named at the second event, still gets hers.
    for (int i = 0; i < ICSParser::maxAttendeesPerEvent; ++i)
        crowd.append(attendee(QStringLiteral("guest%1@7tisserans.example").arg(i)));
    crowd.append(attendee("malik@7tisserans.example"));
    fake.clearLog();
    importEvents({event("1", "Foule", crowd), event("2", "Autre", {attendee("ines@7tisserans.example")})});
    EXPECT_EQ(people(creations()), (QStringList{"ines", "lea"}));
}

TEST_F(ImportRulesTest, AnImporterGoneDuringAQuestionEndsQuietly)
{
    responder.decide = [](const SeenAlert &) { return QString(); };
    std::optional<std::optional<QDateTime>> result;
    auto run = [&](QString path) -> QCoro::Task<void> {
        result = co_await importer->importICS(QUrl::fromLocalFile(path));
    };
    detach(run(writeFile("a.ics", calendar({event("1", "a")}))), QStringLiteral("test"));
    QPointer<AlertDialog> alert = openAlert(window);
    ASSERT_TRUE(alert);
    // The importer is destroyed while its question is open; answering afterwards must end the
    // import with nullopt and no write.
    importer.reset();
    QTest::mouseClick(alert->button("Ajouter"), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return result.has_value(); }, 5s));
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_TRUE(creations().isEmpty());
}

} // namespace
