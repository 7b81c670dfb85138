// Every invitation of the team's files (../shared/ical-corpus/invitations, read in place)
// handed to the main view, under this program's zone (Europe/Paris or America/New_York; the
// files give no times for other zones): the alerts' texts, the sprints the back end received
// (one per person, in order, with their day and hour texts, length, title and meeting link)
// and the week shown afterwards, as expectations.json says with the settings and people its
// README gives.

#include "importfixture.h"
#include "mainview.h"
#include "mainviewstate.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

QString invitationsDir()
{
    return QStringLiteral(VELMARINE_SHARED_DIR "/ical-corpus/invitations");
}

QJsonObject expectations()
{
    QFile file(invitationsDir() + QStringLiteral("/expectations.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

const char *const invitations[] = {
    "apple-allday.ics",
    "bom-utf8.ics",
    "cancelled-then-moved.ics",
    "exchange-teams-romance.ics",
    "exchange-w-europe-march.ics",
    "floating-time.ics",
    "google-meet-utc.ics",
    "hostile-tzid.ics",
    "latin1.ics",
    "quirks-tab-fold-mailto.ics",
    "thunderbird-lf.ics",
    "two-invitations.ics",
    "workshop-two-days.ics",
    "zoom-weekly-paris.ics",
};

// The all-day invitations, as the import makes them: their days and the date text.
struct AllDay {
    QString first, last;
    QString text;
    double numDays;
};
const QHash<QString, AllDay> allDayInvitations{
    {QStringLiteral("apple-allday.ics"),
     {QStringLiteral("2027-01-22"), QStringLiteral("2027-01-22"), QStringLiteral("le vendredi 22 janvier 2027"), 0}},
};

QStringList texts(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &v : array.toArray())
        out.append(v.toString());
    return out;
}

class CorpusImportTest : public ImportTest, public ::testing::WithParamInterface<const char *> {};

TEST(CorpusImport, EveryInvitationHasACase)
{
    const QJsonObject all = expectations();
    if (all.isEmpty())
        GTEST_SKIP() << "calendar files not found at " << invitationsDir().toStdString();
    QStringList listed;
    for (const char *name : invitations)
        listed.append(QString::fromLatin1(name));
    listed.sort();
    EXPECT_EQ(listed, all.keys());
}

TEST_P(CorpusImportTest, AlertsSprintsAndTheWeekShown)
{
    const QString name = QString::fromLatin1(GetParam());
    const QJsonObject expected = expectations()[name].toObject();
    if (expected.isEmpty())
        GTEST_SKIP() << "calendar files not found at " << invitationsDir().toStdString()
                     << " (CI lays shared/ beside the checkout; a clone elsewhere has none)";
    const QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    if (zone != u"Europe/Paris" && zone != u"America/New_York")
        GTEST_SKIP() << "the files give the times seen from Paris and New York, not " << zone.toStdString();
    if (expected["scenario"].toString() == u"refuse the first, accept the second")
        responder.answerQuestions({QStringLiteral("Annuler"), QStringLiteral("Ajouter")});
    else
        ASSERT_FALSE(expected.contains("scenario"));

    MainView view(store());
    const QDateTime before = view.state().weekDate();
    view.openURL(QUrl::fromLocalFile(invitationsDir() + u'/' + name));
    // (A file refused before any question is done at once.)
    ASSERT_TRUE(testing_support::spinUntil([&] { return !view.importer().isImporting(); }, 20s));

    const int offered = expected["offered"].toInt();
    const QList<SeenAlert> questions = responder.withButton(QStringLiteral("Ajouter"));
    EXPECT_EQ(questions.size(), offered);
    for (const SeenAlert &q : questions)
        EXPECT_EQ(q.buttons, (QStringList{"Ajouter", "Annuler"}));
    EXPECT_EQ(printed.lines().count(QStringLiteral("CANCELLED")), expected["cancelled_passed_over"].toInt(0));
    const QList<Creation> made = creations();

    if (offered == 0) {
        EXPECT_TRUE(made.isEmpty());
        EXPECT_EQ(view.state().weekDate(), before);
        // Passed over with a line and an alert that says why (the files' expectations, written
        // before the alert, give no alert for a file that is not UTF-8).
        ASSERT_EQ(responder.seen.size(), 1);
        EXPECT_EQ(responder.seen[0].buttons, QStringList{"OK"});
        if (name == u"floating-time.ics") {
            EXPECT_EQ(responder.seen[0].message,
                      QStringLiteral("Cet événement n'a pas de date lisible ; il est ignoré."));
        } else {
            EXPECT_EQ(name, QStringLiteral("latin1.ics"));
            EXPECT_EQ(responder.seen[0].title, QStringLiteral("Fichier non importé"));
            EXPECT_EQ(responder.seen[0].message,
                      QStringLiteral("« latin1.ics » n'est pas un texte UTF-8 : il ne peut pas être lu."));
        }
        return;
    }

    // The recurrence warning comes first, with the rule's dump.
    const SeenAlert &first = responder.seen.first();
    if (expected["recurrence_warning"].toBool()) {
        EXPECT_EQ(first.title, QStringLiteral("Attention"));
        EXPECT_EQ(first.buttons, QStringList{"OK"});
        EXPECT_TRUE(first.message.startsWith(
            QStringLiteral("Cet événement semble inclure une récurrence…\nIl faut la recréer manuellement.\n\n")));
        const QStringList dump = first.message.split(u'\n');
        for (const QString &line : texts(expected["recurrence_dump_lines"]))
            EXPECT_TRUE(dump.contains(line)) << line.toStdString();
        EXPECT_TRUE(first.message.contains(QStringLiteral("\nuntil: ")));
    } else {
        for (const SeenAlert &a : responder.seen)
            EXPECT_NE(a.title, QStringLiteral("Attention"));
    }

    // The accepted question: the title, then the people, the place and the dates. The place
    // keeps to one line (the files' expectations keep its line breaks).
    const QStringList people = texts(expected["people"]);
    const SeenAlert &accepted = questions.last();
    EXPECT_EQ(accepted.pressed, QStringLiteral("Ajouter"));
    EXPECT_EQ(accepted.title, expected["title"].toString());
    const QString place = expected["location"].toString().replace(u'\n', u' ');
    const QString head = people.join(QStringLiteral(", ")) + QStringLiteral("\n\n") + place + QStringLiteral("\n\n");
    EXPECT_TRUE(accepted.message.startsWith(head)) << accepted.message.toStdString();
    QJsonObject when = expected[zone].toObject();
    double numDays = expected["time"].toDouble();
    const QString dateText = accepted.message.mid(head.size());
    const auto allDay = allDayInvitations.find(name);
    if (allDay != allDayInvitations.end()) {
        // An all-day sprint on its days: no hours, and the length the writes count for an
        // all-day sprint (the files' expectations give the old timed sprint up to the day
        // after).
        EXPECT_EQ(dateText, allDay->text);
        when = QJsonObject{{"start_date", allDay->first}, {"end_date", allDay->last}};
        numDays = allDay->numDays;
    } else if (when.value("start_date") == when.value("end_date")) {
        EXPECT_TRUE(dateText.startsWith(QStringLiteral("le ")) && dateText.contains(QStringLiteral("\nde ")));
    } else {
        EXPECT_TRUE(dateText.startsWith(QStringLiteral("du ")) && dateText.contains(QStringLiteral("\nau  ")));
    }

    // One sprint per person, in order.
    EXPECT_EQ(ImportTest::people(made), people);
    for (const Creation &c : made) {
        SCOPED_TRACE(c.person.toStdString());
        for (const char *key : {"start_date", "start_hour", "end_date", "end_hour"}) {
            EXPECT_EQ(c.data.contains(key), when.contains(key)) << key;
            EXPECT_EQ(c.data[key].toString(), when.value(key).toString()) << key;
        }
        EXPECT_DOUBLE_EQ(c.data["num_days"].toDouble(), numDays);
        EXPECT_EQ(c.data["sprint_name"].toString(), expected["title"].toString());
        if (expected["description"].isNull())
            EXPECT_FALSE(c.data.contains("description"));
        else
            EXPECT_EQ(c.data["description"].toString(), expected["description"].toString());
        EXPECT_EQ(c.data["project_id"].toString(), QStringLiteral("144"));
        EXPECT_EQ(c.data["project_rate_card_id"].toString(), QString());
    }
    EXPECT_EQ(printed.lines().count(QStringLiteral("OK création Sprint")), people.size());

    // The week shown is the imported event's.
    const QDateTime start = QDateTime(
        QDate::fromString(when.value("start_date").toString(), Qt::ISODate),
        QTime::fromString(when.value("start_hour").toString(QStringLiteral("00:00")), QStringLiteral("HH:mm")),
        Qt::LocalTime);
    EXPECT_EQ(view.state().weekDate(), start);
}

INSTANTIATE_TEST_SUITE_P(Invitations, CorpusImportTest, ::testing::ValuesIn(invitations),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             for (char &c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
