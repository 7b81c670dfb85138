#pragma once
// What the import's tests share: a store on the loopback back end with the demo agency's eight
// people and the settings of the team's invitations, calendar files written on the spot, a
// responder that answers the import's alerts as a user would (through the alert's buttons,
// while the event loop runs), and the sprint creations the back end received.

#include "icsparser.h"
#include "storefixture.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>

class AlertDialog;

// One alert as the user saw it, and the button pressed.
struct SeenAlert {
    QString title;
    QString message;
    QStringList buttons;
    QString pressed;
};

// Answers every alert that opens: `decide` gives the text of the button to press (an empty
// text leaves the alert open); by default the first button. Every alert is recorded.
class AlertResponder : public QObject {
public:
    AlertResponder();
    ~AlertResponder() override;

    std::function<QString(const SeenAlert &)> decide;
    QList<SeenAlert> seen;
    // The alerts whose buttons include `button`.
    QList<SeenAlert> withButton(const QString &button) const;
    // Answers a question with "Ajouter" or "Annuler" from `answers` in turn ("Ajouter" once
    // they are used up); other alerts with their one button.
    void answerQuestions(QStringList answers);

private:
    void poll();
    QList<AlertDialog *> m_handled;
    int m_timer = 0;
    void timerEvent(QTimerEvent *) override { poll(); }
};

// The alert open and unanswered over `parent`, once one opens (nullptr after `limit`).
AlertDialog *openAlert(QWidget &parent, std::chrono::milliseconds limit = std::chrono::seconds(5));

// One sprint creation the back end received: its data.
struct Creation {
    QString person;
    QJsonObject data;
};

class ImportTest : public StoreTest {
public:
    void SetUp() override;
    void TearDown() override;

    // The demo agency, as the store's users.
    static QList<records::User> agency();
    // A calendar file in a private folder, with the given bytes.
    QString writeFile(const QString &name, const QByteArray &bytes);
    // A calendar with one VEVENT per list of lines, CR LF ends.
    static QByteArray calendar(const QList<QStringList> &events);
    // Runs an import to its end with the responder answering.
    std::optional<QDateTime> import(ICSParser &importer, const QString &path);
    // The sprint creations since the log was last cleared, each accepted by the back end.
    QList<Creation> creations() const;
    static QStringList people(const QList<Creation> &creations);

    std::optional<FixedClock> clock;
    QWidget window;
    AlertResponder responder;
    CapturedLines printed;
    QTemporaryDir files;
};
