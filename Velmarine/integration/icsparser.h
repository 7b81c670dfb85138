#pragma once
// The calendar-file import: an invitation (.ics) handed to the application becomes sprints,
// one for each person of the firm who attends, once the user has confirmed the event.
//
// importICS() reads a local file, lists the firm's attendees of the whole file ("pseudos"),
// then offers its events one by one: a repeating event is first announced with its rule, then
// each is shown in a question "Ajouter" / "Annuler"; the first accepted event is written (one
// sprint per person, one request at a time, through the store's change pipeline) and its
// start is the result, so that the window can show its week. Imports run one at a time: a
// file handed over while another is being imported waits for it.
//
// The questions are alerts over the alert parent; they never block the event loop.

#include "icalendarparser.h"
#include "records.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class DadudedAPI;
class QWidget;

class ICSParser : public QObject {
    Q_OBJECT
public:
    // Files larger than this are refused.
    static constexpr qint64 maxFileSize = 10 * 1024 * 1024;
    // Questions asked for one file, attendees read of one event.
    static constexpr int maxOfferedEvents = 100;
    static constexpr int maxAttendeesPerEvent = 1000;

    // An event's start and end as imported, and the French text that tells them:
    // "le <date>\nde <time> à <time>" on one day, "du <date> à <time>\nau  <date> à <time>".
    struct EventDates {
        QDateTime start;
        QDateTime end;
        QString text;
    };

    // Windows zone names (TZID parameters of Windows calendar software) to IANA identifiers.
    class TZConvert {
    public:
        // The 137 names of the CLDR release the table was generated from, built on first use.
        static const QHash<QString, QString> &windowsZoneTable();
        // The identifier for a Windows name (exact, case-sensitive); any other text unchanged.
        static QString ianaIdentifier(const QString &name);
    };

    // The importer of `api`'s week; its questions go over `alertParent` (see setAlertParent).
    explicit ICSParser(DadudedAPI &api, QObject *parent = nullptr);
    ~ICSParser() override;

    // The application's importer, for the application's store: made on first use and kept
    // for the life of the process.
    static ICSParser &shared();

    // The window the questions are asked over (window-modal); without one they are windows
    // of their own.
    void setAlertParent(QWidget *parent);
    QWidget *alertParent() const;

    // Imports the file at `url` (a local regular file of at most maxFileSize bytes). The start
    // of the imported event, or nothing: the file was refused, unreadable, not UTF-8, no
    // calendar, or no event was accepted. Never throws.
    QCoro::Task<std::optional<QDateTime>> importICS(QUrl url);
    // Offers one event with the pseudos of the whole file: its start when the user accepted it
    // (whatever the writes gave), nothing when refused or without readable dates.
    QCoro::Task<std::optional<QDateTime>> importEvent(iCalendarParser::ICEvent event, QStringList pseudos);
    // Whether an import is running or waiting.
    bool isImporting() const { return m_running > 0; }

    // The event's start and end, each placed in the zone its TZID names (a Windows zone name
    // through TZConvert), and their text; nothing when the event has no readable start or
    // end, or ends before it starts.
    static std::optional<EventDates> eventDateText(const iCalendarParser::ICEvent &event);

    // The first video-meeting link of a description: a link "https://" + host + path whose
    // lower-cased form begins with "https://teams", "https://meet", "https://zoom" or the
    // meeting service's domain (also under a sub-domain). Returned as written.
    static std::optional<QString> visioURL(const QString &text,
                                           const QString &meetingServiceDomain = defaultMeetingServiceDomain());
    static QString defaultMeetingServiceDomain() { return QStringLiteral("zoom.us"); }

    // The firm's attendees of every event in order, duplicates kept: the local part of each
    // address under one of `firmMailDomains` ("kelvaro" stands for "kel").
    static QStringList pseudos(const iCalendarParser::ICalendar &calendar, const QStringList &firmMailDomains);
    // The settings' "firmMailDomains" (lower case, comma-separated) and "meetingServiceDomain".
    QStringList firmMailDomains() const;
    QString meetingServiceDomain() const;

    // The sprint made for one person of an accepted event.
    records::Sprint sprintFor(const iCalendarParser::ICEvent &event, const EventDates &dates,
                              const QString &person) const;

    // The questions are alerts (AlertDialog), which cut every title to one line and every
    // message to 200 words and 2,000 characters.
    // A warning with one button: true when closed with it.
    QCoro::Task<bool> showAlert(QString title, QString message, QString button);
    // A warning with the confirm button and "Annuler": true only for the confirm button.
    QCoro::Task<bool> confirmAlert(QString title, QString message, QString confirmTitle);

private:
    struct Turn;
    QCoro::Task<std::optional<QDateTime>> runImport(QUrl url);
    QStringList peopleOf(const QStringList &pseudos) const;
    QCoro::Task<QStringList> writeSprints(iCalendarParser::ICEvent event, EventDates dates, QStringList people);

    DadudedAPI &m_api;
    QPointer<QWidget> m_alertParent;
    std::shared_ptr<Turn> m_lastTurn;
    int m_running = 0;
};
