// An all-day invitation becomes an all-day sprint on its own days: what the back end receives,
// the question's date text, the week's read that returns it, and its chip in the all-day band
// of the week the main view shows after the import.

#include "alldayband.h"
#include "alldaychip.h"
#include "calendarview.h"
#include "daysgrid.h"
#include "importfixture.h"
#include "mainview.h"
#include "mainviewstate.h"

using namespace std::chrono_literals;

namespace {

class AllDayImportTest : public ImportTest {};

TEST_F(AllDayImportTest, AnAllDayInvitationIsAnAllDaySprintOnItsDaysShownInTheBand)
{
    struct Case {
        const char *name;
        QStringList dates;
        QString first, last;
        int day; // of the week shown, Monday 0
        double numDays;
        QString text;
    };
    // The length of an all-day sprint as the writes count it for any all-day sprint: from
    // the first day's midnight to the last day's.
    const QList<Case> cases{
        {"one day, a Friday",
         {"DTSTART;VALUE=DATE:20270305", "DTEND;VALUE=DATE:20270306"},
         "2027-03-05",
         "2027-03-05",
         4,
         0,
         "le vendredi 5 mars 2027"},
        {"two days, Thursday and Friday",
         {"DTSTART;VALUE=DATE:20270311", "DTEND;VALUE=DATE:20270313"},
         "2027-03-11",
         "2027-03-12",
         3,
         3,
         "du jeudi 11 mars 2027\nau  vendredi 12 mars 2027"},
        // A TZID on a day changes nothing: the days are those written.
        {"two days with New York's TZID, Wednesday and Thursday",
         {"DTSTART;VALUE=DATE;TZID=America/New_York:20270120", "DTEND;VALUE=DATE;TZID=America/New_York:20270122"},
         "2027-01-20",
         "2027-01-21",
         2,
         3,
         "du mercredi 20 janvier 2027\nau  jeudi 21 janvier 2027"},
        {"one day with Auckland's TZID, a Wednesday",
         {"DTSTART;VALUE=DATE;TZID=Pacific/Auckland:20270127", "DTEND;VALUE=DATE;TZID=Pacific/Auckland:20270128"},
         "2027-01-27",
         "2027-01-27",
         2,
         0,
         "le mercredi 27 janvier 2027"},
        {"one day without an end, a Monday",
         {"DTSTART;VALUE=DATE:20270315"},
         "2027-03-15",
         "2027-03-15",
         0,
         0,
         "le lundi 15 mars 2027"},
    };
    const records::User lea = agency().at(3);
    ASSERT_EQ(lea.pseudo, QStringLiteral("lea"));
    runTask(store().changes().setSelectPeople({lea}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearLog();
        responder.seen.clear();
        MainView view(store());
        const QString path = writeFile(
            "allday.ics", calendar({QStringList{"UID:allday", "SUMMARY:Séminaire d'agence", "DTSTAMP:20270101T000000Z",
                                                "ATTENDEE;CN=\"Haddad, Malik\":mailto:malik@7tisserans.example"} +
                                    c.dates}));
        view.openURL(QUrl::fromLocalFile(path));
        ASSERT_TRUE(testing_support::spinUntil([&] { return !view.importer().isImporting(); }, 20s));

        // The question tells the days, without hours.
        ASSERT_EQ(responder.withButton("Ajouter").size(), 1);
        EXPECT_EQ(responder.withButton("Ajouter").first().message, QStringLiteral("malik, lea\n\n\n\n") + c.text);
        // One all-day sprint per person: its days, no hours.
        const QList<Creation> made = creations();
        ASSERT_EQ(people(made), (QStringList{"malik", "lea"}));
        for (const Creation &m : made) {
            EXPECT_EQ(m.data["start_date"].toString(), c.first);
            EXPECT_EQ(m.data["end_date"].toString(), c.last);
            EXPECT_FALSE(m.data.contains("start_hour"));
            EXPECT_FALSE(m.data.contains("end_hour"));
            EXPECT_DOUBLE_EQ(m.data["num_days"].toDouble(), c.numDays);
        }
        // The week shown is the event's: its read returns lea's sprint, all-day, and the band
        // shows it as a chip on its first day, nowhere else.
        EXPECT_EQ(view.state().weekDate(), QDateTime(QDate::fromString(c.first, Qt::ISODate), QTime(0, 0)));
        AllDayBand *band = view.calendarView()->daysGrid()->allDayBand();
        const auto chipsOn = [&](int day) {
            QStringList titles;
            for (AllDayChip *chip : band->chips(day))
                titles.append(chip->look().titleLine);
            return titles;
        };
        ASSERT_TRUE(testing_support::spinUntil(
            [&] { return !view.calendarView()->isReloading() && !chipsOn(c.day).isEmpty(); }, 10s))
            << "no chip on day " << c.day;
        EXPECT_EQ(fake.requestCount(QStringLiteral("/sprint/"), "GET"), 1);
        QList<records::Sprint> read;
        for (const records::Sprint &s : store().week().origSprints()) {
            if (s.title == QStringLiteral("Séminaire d'agence") && s.assigned_people == QStringLiteral("lea"))
                read.append(s);
        }
        ASSERT_EQ(read.size(), 1);
        EXPECT_TRUE(read.first().isAllDay());
        EXPECT_NE(read.first().id, QStringLiteral("x"));
        ASSERT_EQ(chipsOn(c.day).size(), 1);
        EXPECT_TRUE(chipsOn(c.day).first().endsWith(QStringLiteral("Séminaire d'agence")));
        for (int day = 0; day < 5; ++day) {
            if (day != c.day) {
                EXPECT_TRUE(chipsOn(day).isEmpty()) << day;
            }
        }
    }
}

} // namespace
