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
// The questions go through the window's ImportQuestions; they never block the event loop.

#include "icalendarparser.h"
#include "importquestions.h"
#include "records.h"
#include "settingkeys.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class DadudedAPI;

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
    // An all-day event (its DTSTART a day) gives its first and last days, from the local
    // midnight that begins the first to the one that ends the last, and "le <date>" or
    // "du <date>\nau  <date>". When a TZID could be placed in no zone, so that its time was
    // read on the device's clocks, `zoneWarning` says so for the question.
    struct EventDates {
        QDateTime start;
        QDateTime end;
        QString text;
        std::optional<std::pair<QDate, QDate>> days; // all-day: the first and last day
        QString zoneWarning;
    };

    // Windows zone names (TZID parameters of Windows calendar software) to IANA identifiers.
    class TZConvert {
    public:
        // The 137 names of the CLDR release the table was generated from, built on first use.
        static const QHash<QString, QString> &windowsZoneTable();
        // The identifier for a Windows name (exact, case-sensitive); any other text unchanged.
        static QString ianaIdentifier(const QString &name);
    };

    // The importer of `api`'s week; its questions go through `questions` (see setQuestions).
    explicit ICSParser(DadudedAPI &api, QObject *parent = nullptr);
    ~ICSParser() override;

    // The application's importer, for the application's store: made on first use and kept
    // for the life of the process.
    static ICSParser &shared();

    // Who asks the questions: the window's alerts. Kept as long as the importer needs them;
    // without any, every question is answered as closed unchosen (nothing is imported).
    void setQuestions(std::shared_ptr<ImportQuestions> questions);
    ImportQuestions *questions() const { return m_questions.get(); }

    // Imports the file at `url` (a local regular file of at most maxFileSize bytes). The start
    // of the imported event, or nothing: the file was refused, unreadable, not UTF-8, no
    // calendar or without events (each printed and told in an alert), or no event was
    // accepted. Never throws.
    QCoro::Task<std::optional<QDateTime>> importICS(QUrl url);
    // Offers one event with the pseudos of the whole file (and its time zones, which place
    // times whose TZID the system does not know): its start when the user accepted it
    // (whatever the writes gave), nothing when refused or without readable dates.
    QCoro::Task<std::optional<QDateTime>> importEvent(iCalendarParser::ICEvent event, QStringList pseudos,
                                                      QList<iCalendarParser::ICTimeZone> zones = {});
    // Whether an import is running or waiting.
    bool isImporting() const { return m_running > 0; }

    // The event's start and end, each placed in the zone its TZID names (a Windows zone name
    // through TZConvert, else the file's VTIMEZONE of that TZID among `zones`), and their
    // text. Without a DTEND the end is the start plus the DURATION: its weeks and days are
    // calendar days in the start's zone, its hours, minutes and seconds exact time (a DTEND
    // wins over a DURATION). An all-day event needs only its start: without an end it lasts
    // its one day; its DTSTART and a DTEND that is a day are the days written, whatever their
    // TZID. Nothing when the event has no readable start or end, ends before it starts, gives
    // a DURATION that is unreadable or negative, or falls on days outside the years 1 to 9999
    // in the device's zone (the sprint's day texts have four-digit years); for the last three,
    // `whyNot` receives the reason, in French, for the user.
    static std::optional<EventDates> eventDateText(const iCalendarParser::ICEvent &event,
                                                   const QList<iCalendarParser::ICTimeZone> &zones = {},
                                                   QString *whyNot = nullptr);

    // The first video-meeting link of a description: a link "https://" + host + path whose
    // lower-cased form begins with "https://teams", "https://meet", "https://zoom" or the
    // meeting service's domain (also under a sub-domain). Returned as written.
    static std::optional<QString> visioURL(const QString &text,
                                           const QString &meetingServiceDomain = defaultMeetingServiceDomain());
    static QString defaultMeetingServiceDomain() { return SettingKeys::meetingServiceDomain.defaultValue; }

    // The firm's attendees of every event in order, duplicates kept: the local part of each
    // address under one of `firmMailDomains` ("kelvaro" stands for "kel").
    static QStringList pseudos(const iCalendarParser::ICalendar &calendar, const QStringList &firmMailDomains);
    // The settings' "firmMailDomains" (lower case, comma-separated) and "meetingServiceDomain".
    QStringList firmMailDomains() const;
    QString meetingServiceDomain() const;

    // The sprint made for one person of an accepted event.
    records::Sprint sprintFor(const iCalendarParser::ICEvent &event, const EventDates &dates,
                              const QString &person) const;

private:
    // The questions are alerts, which cut every title to one line and every message to 200
    // words and 2,000 characters (AlertLimits).
    // A warning with one button: true when closed with it.
    QCoro::Task<bool> showAlert(QString title, QString message, QString button);
    // A warning with the confirm button and "Annuler": true only for the confirm button.
    QCoro::Task<bool> confirmAlert(QString title, QString message, QString confirmTitle);

    struct Turn;
    QCoro::Task<std::optional<QDateTime>> runImport(QUrl url);
    // A file passed over: the line printed, and an alert that says why.
    QCoro::Task<void> refuseFile(QString line, QString reason);
    QStringList peopleOf(const QStringList &pseudos) const;
    QCoro::Task<QStringList> writeSprints(iCalendarParser::ICEvent event, EventDates dates, QStringList people);

    DadudedAPI &m_api;
    std::shared_ptr<ImportQuestions> m_questions;
    std::shared_ptr<Turn> m_lastTurn;
    int m_running = 0;
};
