/*
 * Test support for calendar-file imports. AlertResponder watches for visible, unanswered
 * AlertDialogs, records each one and clicks a chosen button, so questions raised during an import
 * get answered. ImportTest fixes the clock, seeds a fake backend with eight users, signs in as lea
 * and shows a window. Tests then build ICS text with calendar(), write it with writeFile(), run
 * import(), and read the non-GET requests back through creations() and people().
 */
#include "importfixture.h"

#include "alertdialog.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;

AlertResponder::AlertResponder()
    : m_timer(startTimer(5))
{
}

AlertResponder::~AlertResponder()
{
    killTimer(m_timer);
}

QList<SeenAlert> AlertResponder::withButton(const QString &button) const
{
    QList<SeenAlert> out;
    for (const SeenAlert &a : seen) {
        if (a.buttons.contains(button))
            out.append(a);
    }
    return out;
}

void AlertResponder::answerQuestions(QStringList answers)
{
    auto queue = std::make_shared<QStringList>(std::move(answers));
    // The queue sits in a shared_ptr so every copy of the lambda pops from one list. A dialog
    // without "Ajouter" gets its first button. One with it takes the next queued answer, or
    // "Ajouter" once the queue is empty. For example, with {"Ignorer"} the first question gets
    // "Ignorer" and the second gets "Ajouter".
    decide = [queue](const SeenAlert &alert) {
        if (!alert.buttons.contains(QStringLiteral("Ajouter")))
            return alert.buttons.value(0);
        return queue->isEmpty() ? QStringLiteral("Ajouter") : queue->takeFirst();
    };
}

void AlertResponder::poll()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *alert = qobject_cast<AlertDialog *>(widget);
        // Dialogs that already have a choice or are already in m_handled are skipped, so each
        // dialog is recorded and clicked only once.
        if (!alert || !alert->isVisible() || alert->choice() || m_handled.contains(alert))
            continue;
        SeenAlert a{alert->title(), alert->message(), {}, {}};
        for (const AlertButton &b : alert->buttonSpecs())
            a.buttons.append(b.text);
        // With no decide the first button is used; a dialog with no buttons yields an empty string
        // and nothing is clicked.
        a.pressed = decide ? decide(a) : a.buttons.value(0);
        seen.append(a);
        m_handled.append(alert);
        // Dropping the pointer on destruction keeps m_handled free of dead pointers, so a later
        // dialog at the same address is still handled.
        connect(alert, &QObject::destroyed, this, [this, alert] { m_handled.removeAll(alert); });
        if (!a.pressed.isEmpty()) {
            QPushButton *button = alert->button(a.pressed);
            if (!button) {
                // Records a test failure but keeps scanning the other dialogs.
                ADD_FAILURE() << "no button " << a.pressed.toStdString();
                continue;
            }
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
}

AlertDialog *openAlert(QWidget &parent, std::chrono::milliseconds limit)
{
    AlertDialog *found = nullptr;
    testing_support::spinUntil(
        [&] {
            // If several match, the last one in findChildren order wins; found stays null if none
            // shows up.
            for (AlertDialog *d : parent.findChildren<AlertDialog *>()) {
                if (d->isVisible() && !d->choice())
                    found = d;
            }
            return found != nullptr;
        },
        limit);
    return found;
}

QList<records::User> ImportTest::agency()
{
    return {
        {"1", "camille", "interne", "E74C3C"},   {"2", "hugo", "interne", "3498DB"},
        {"3", "jules", "interne", "F1C40F"},     {"4", "lea", "7_tisserans", "2ECC71"},
        {"5", "malik", "7_tisserans", "9B59B6"}, {"6", "ines", "7_tisserans", "E67E22"},
        {"7", "theo", "mira_solne", "1ABC9C"},   {"8", "sarah", "mira_solne", "34495E"},
    };
}

void ImportTest::SetUp()
{
    StoreTest::SetUp();
    ASSERT_TRUE(files.isValid());
    // Before every invitation of the team's files.
    clock.emplace(QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::LocalTime));
    QJsonArray people;
    for (const records::User &u : agency())
        people.append(QJsonObject{{"id", u.id}, {"pseudo", u.pseudo}, {"entity", u.entity}, {"api_id", u.api_id}});
    ASSERT_TRUE(fake.seed(QStringLiteral("User"), people));
    // The sign-in stays valid for one hour past the fixed clock.
    signIn(clock->now().addSecs(3600));
    settings->setValue(QStringLiteral("userName"), QStringLiteral("lea"));
    settings->setValue(QStringLiteral("userEntity"), QStringLiteral("7_tisserans"));
    settings->setValue(QStringLiteral("firmMailDomains"),
                       QStringLiteral("7tisserans.example,mirasolene.example,interne.example"));
    settings->setValue(QStringLiteral("meetingServiceDomain"), QStringLiteral("zoom.us"));
    runTask(store().reference().fetchUsers());
    ASSERT_EQ(store().users().size(), 8);
    // Clearing the log after the user fetch leaves creations() with only the requests made by the
    // test itself.
    fake.clearLog();
    window.resize(400, 300);
    window.show();
    // An empty queue means every add question is answered "Ajouter" unless a test sets other
    // answers.
    responder.answerQuestions({});
}

void ImportTest::TearDown()
{
    StoreTest::TearDown();
    clock.reset();
}

QString ImportTest::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = files.filePath(name);
    QFile file(path);
    // Truncate makes a second write under the same name replace the earlier content.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QByteArray ImportTest::calendar(const QList<QStringList> &events)
{
    QStringList lines{"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Velmarine//Tests//FR", "METHOD:REQUEST"};
    for (const QStringList &event : events)
        lines += QStringList{"BEGIN:VEVENT"} + event + QStringList{"END:VEVENT"};
    lines.append("END:VCALENDAR");
    // Every line, including the last, ends with CRLF.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

std::optional<QDateTime> ImportTest::import(ICSParser &importer, const QString &path)
{
    // The import gets up to 20 seconds to finish.
    return runTask(importer.importICS(QUrl::fromLocalFile(path)), 20s);
}

QList<Creation> ImportTest::creations() const
{
    QList<Creation> out;
    for (const auto &r : fake.requests()) {
        if (r.method == "GET")
            continue;
        // Every non-GET request is expected to have returned 200 and to be a create.
        EXPECT_EQ(r.status, 200) << r.body.constData() << " " << r.detail.toStdString();
        EXPECT_EQ(r.action(), QStringLiteral("create"));
        const QJsonObject data = r.json.toObject()["data"].toObject();
        // The person is taken from the request's assigned_people field, and the whole data object
        // is kept alongside it.
        out.append({data["assigned_people"].toString(), data});
    }
    return out;
}

QStringList ImportTest::people(const QList<Creation> &creations)
{
    QStringList out;
    for (const Creation &c : creations)
        out.append(c.person);
    return out;
}
