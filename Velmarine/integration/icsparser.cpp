/*
 * Imports events from a local iCalendar file, one file at a time: importICS() queues behind
 * earlier imports, runImport() checks, reads and parses the file, and each event that is not
 * cancelled goes to importEvent(), which asks the user to confirm and then writes one sprint per
 * person through writeSprints(). The people are attendees whose addresses are in the firm's mail
 * domains, matched to known users, plus the configured user. The import ends at the first event
 * the user accepts, returning its start. After an await that is followed by more work, a QPointer
 * check stops a parser destroyed meanwhile. Questions go through the object given to
 * setQuestions().
 */
#include "icsparser.h"

#include "alertlimits.h"
#include "dadudedapi.h"
#include "datetext.h"
#include "debugtext.h"
#include "diagnostics.h"
#include "ictext.h"
#include "importtext.h"
#include "schedulechanges.h"
#include "settings.h"
#include "tasks.h"
#include "text.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>

using iCalendarParser::ICalendar;
using iCalendarParser::ICEvent;
using iCalendarParser::ICParser;

namespace {

void print(const QString &line)
{
    Diagnostics::print(line);
}

// The event's texts as imported: control characters from the file (a NUL, an escape...) and
// directional controls never reach a question, a line or the back end; a title and a place
// keep to one line.
std::optional<QString> imported(const std::optional<QString> &text)
{
    // An absent text stays absent so each caller picks its own fallback.
    if (!text)
        return std::nullopt;
    return importedText(*text);
}

std::optional<QString> importedOnOneLine(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return importedLine(*text);
}

QString titleOf(const ICEvent &event)
{
    // The whole summary is unescaped and cleaned for the sprint title sent to the back end;
    // questions use shownTitleOf() instead.
    return importedOnOneLine(event.unescapedSummary()).value_or(QStringLiteral("sans titre"));
}

// The title as the questions and lines show it: the beginning of titleOf(), as much as an
// alert keeps. Only that head of a summary of megabytes is read (an escape is two characters).
QString shownTitleOf(const ICEvent &event)
{
    if (!event.summary)
        return QStringLiteral("sans titre");
    // With a limit of 50 characters, the first 100 raw characters still give 50 even if every one
    // is an escape.
    const QStringView head = QStringView(*event.summary).left(2 * AlertLimits::titleCharacters);
    return truncatedToCharacters(importedLine(iCalendarParser::unescapeText(head)), AlertLimits::titleCharacters);
}

const QString undatedMessage = QStringLiteral("Cet événement n'a pas de date lisible ; il est ignoré.");

} // namespace

// One import's place in the queue: finished is set and done emitted once that import ends, letting
// the next one go on.
struct ICSParser::Turn {
    bool finished = false;
    CompletionSignal signal;
};

ICSParser::ICSParser(DadudedAPI &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

ICSParser::~ICSParser() = default;

ICSParser &ICSParser::shared()
{
    // Created on first call, never deleted, and bound to the shared API.
    static ICSParser *instance = new ICSParser(DadudedAPI::shared());
    return *instance;
}

void ICSParser::setQuestions(std::shared_ptr<ImportQuestions> questions)
{
    m_questions = std::move(questions);
}

QStringList ICSParser::firmMailDomains() const
{
    QStringList domains;
    // The setting is a comma list, trimmed and lower-cased with empty pieces dropped, so " X.test,
    // ,y.test" gives x.test and y.test.
    for (const QString &d : m_api.settings().get(SettingKeys::firmMailDomains).split(u',')) {
        const QString domain = d.trimmed().toLower();
        if (!domain.isEmpty())
            domains.append(domain);
    }
    return domains;
}

QString ICSParser::meetingServiceDomain() const
{
    return m_api.settings().get(SettingKeys::meetingServiceDomain);
}

// ---- one file at a time -------------------------------------------------------------------------

QCoro::Task<std::optional<QDateTime>> ICSParser::importICS(QUrl url)
{
    // Each import waits for the one handed over before it.
    const std::shared_ptr<Turn> previous = m_lastTurn;
    const auto mine = std::make_shared<Turn>();
    // The new turn is recorded before any await, so an import started meanwhile queues behind this
    // one.
    m_lastTurn = mine;
    // m_running counts imports that are waiting or running.
    ++m_running;
    QPointer<ICSParser> self(this);
    // A turn already finished will not emit again, so waiting on it is skipped.
    if (previous && !previous->finished)
        co_await qCoro(&previous->signal, &CompletionSignal::done);
    std::optional<QDateTime> result;
    // If the parser was destroyed while waiting, nothing is imported, but the turn still completes
    // below so later imports go on.
    if (self) {
        try {
            result = co_await runImport(url);
        } catch (const std::exception &e) {
            print(QStringLiteral("❌ Import interrompu : ") + Diagnostics::outside(QString::fromUtf8(e.what())));
        }
    }
    if (self)
        --self->m_running;
    // The turn ends even when the parser is gone, releasing the next import in line.
    mine->finished = true;
    Q_EMIT mine->signal.done();
    co_return result;
}

QCoro::Task<void> ICSParser::refuseFile(QString line, QString reason)
{
    print(line);
    co_await showAlert(QStringLiteral("Fichier non importé"), reason, QStringLiteral("OK"));
}

QCoro::Task<std::optional<QDateTime>> ICSParser::runImport(QUrl url)
{
    // A remote URL is refused before any reading; only its scheme is logged.
    if (!url.isLocalFile()) {
        co_await refuseFile(
            QStringLiteral("❌ Import refusé : seul un fichier local est importé (%1)").arg(url.scheme()),
            QStringLiteral("Seul un fichier de cet ordinateur peut être importé."));
        co_return std::nullopt;
    }
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    // The file as the alerts name it: its name alone, on one line.
    const QString name = QStringLiteral("« ") + importedLine(info.fileName()) + QStringLiteral(" »");
    if (info.exists() && !info.isFile()) {
        // A folder, a pipe or a device: never opened (a pipe would block the window).
        co_await refuseFile(QStringLiteral("❌ Import refusé : pas un fichier ordinaire : ") +
                                Diagnostics::outside(path),
                            name + QStringLiteral(" n'est pas un fichier ordinaire."));
        co_return std::nullopt;
    }
    const QString tooLarge =
        QStringLiteral("❌ Import refusé : fichier de plus de 10 Mio : ") + Diagnostics::outside(path);
    const QString tooLargeReason = name + QStringLiteral(" dépasse 10 Mio.");
    // The size is checked before opening and again after reading.
    if (info.size() > maxFileSize) {
        co_await refuseFile(tooLarge, tooLargeReason);
        co_return std::nullopt;
    }
    const QString unreadable = name + QStringLiteral(" n'a pas pu être lu.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        co_await refuseFile(file.errorString(), unreadable);
        co_return std::nullopt;
    }
    // Reading one byte over the limit is how a file that grew past maxFileSize since the check is
    // caught below.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        co_await refuseFile(file.errorString(), unreadable);
        co_return std::nullopt;
    }
    if (bytes.size() > maxFileSize) { // it grew since it was looked at
        co_await refuseFile(tooLarge, tooLargeReason);
        co_return std::nullopt;
    }
    file.close();

    QStringDecoder decoder(QStringConverter::Utf8); // skips a byte order mark
    const QString text = decoder(bytes);
    // Invalid UTF-8 refuses the whole file instead of importing replacement characters.
    if (decoder.hasError()) {
        co_await refuseFile(QStringLiteral("❌ Import refusé : pas un texte UTF-8 : ") + Diagnostics::outside(path),
                            name + QStringLiteral(" n'est pas un texte UTF-8 : il ne peut pas être lu."));
        co_return std::nullopt;
    }
    // Only logged: the parser gets the text with normalized line ends either way.
    const bool hasCrLf = text.contains(QLatin1String("\r\n"));
    print(QStringLiteral("STRING ") + (hasCrLf ? QStringLiteral("true") : QStringLiteral("false")));
    const std::optional<ICalendar> calendar = ICParser::parseCalendar(ICParser::normalizedLineEnds(text));
    if (!calendar) {
        co_await refuseFile(QStringLiteral("❌ Import refusé : pas de calendrier lisible : ") +
                                Diagnostics::outside(path),
                            name + QStringLiteral(" ne contient pas de calendrier lisible."));
        co_return std::nullopt;
    }
    if (calendar->events.isEmpty()) {
        co_await refuseFile(QStringLiteral("❌ Import refusé : aucun événement : ") + Diagnostics::outside(path),
                            name + QStringLiteral(" ne contient aucun événement."));
        co_return std::nullopt;
    }

    // Pseudos come from every event's attendees, cancelled ones included, and the same list goes
    // to each event offered.
    const QStringList pseudoList = pseudos(*calendar, firmMailDomains());
    print(DebugText::list(pseudoList));

    QPointer<ICSParser> self(this);
    int offered = 0;
    for (const ICEvent &event : calendar->events) {
        // Cancelled events are skipped and do not count toward maxOfferedEvents.
        if (event.status == QLatin1String("CANCELLED")) {
            print(QStringLiteral("CANCELLED"));
            continue;
        }
        if (offered == maxOfferedEvents) {
            print(QStringLiteral("⚠️ %1 événements proposés : les suivants du fichier sont ignorés")
                      .arg(offered));
            break;
        }
        ++offered;
        print(QStringLiteral("ADD/MODIFY"));
        const std::optional<QDateTime> start = co_await importEvent(event, pseudoList, calendar->timeZones);
        if (!self)
            co_return std::nullopt;
        // An event returns a start only once the user accepts it, so the events after it are not
        // offered.
        if (start)
            co_return start;
    }
    co_return std::nullopt;
}

// ---- one event -----------------------------------------------------------------------------------

QStringList ICSParser::pseudos(const ICalendar &calendar, const QStringList &firmMailDomains)
{
    static const QLatin1String mailto("mailto:");
    QStringList out;
    for (const ICEvent &event : calendar.events) {
        const QList<iCalendarParser::ICAttendee> attendees =
            event.attendees.value_or(QList<iCalendarParser::ICAttendee>{});
        // Only the first maxAttendeesPerEvent attendees of each event are read.
        for (qsizetype i = 0; i < std::min<qsizetype>(attendees.size(), maxAttendeesPerEvent); ++i) {
            if (!attendees[i].email)
                continue;
            QString address = *attendees[i].email;
            // A mailto: prefix in any case is stripped before splitting.
            if (address.startsWith(mailto, Qt::CaseInsensitive))
                address.remove(0, mailto.size());
            const QStringList pieces = address.toLower().split(u'@', Qt::SkipEmptyParts);
            if (pieces.size() != 2 || !firmMailDomains.contains(pieces[1]))
                continue;
            // One local part is mapped to a different pseudo; the others are kept lower-cased,
            // repeats included.
            out.append(pieces[0] == QLatin1String("kelvaro") ? QStringLiteral("kel") : pieces[0]);
        }
    }
    return out;
}

QStringList ICSParser::peopleOf(const QStringList &pseudos) const
{
    QStringList people;
    QSet<QString> seen;
    const QList<records::User> &users = m_api.users();
    for (const QString &pseudo : pseudos) {
        // A repeated pseudo is looked up once.
        if (seen.contains(pseudo))
            continue; // the same pseudo finds the same user
        seen.insert(pseudo);
        const QString wanted = text::nfc(pseudo);
        for (const records::User &user : users) {
            // Matching is NFC-normalized and case-insensitive, and the user's own spelling is
            // kept, so the list holds the back end's pseudos.
            if (text::nfc(user.pseudo).compare(wanted, Qt::CaseInsensitive) == 0) {
                // Two pseudos matching one user add it once; only the first matching user counts.
                if (!people.contains(user.pseudo))
                    people.append(user.pseudo);
                break;
            }
        }
    }
    return people;
}

QCoro::Task<std::optional<QDateTime>> ICSParser::importEvent(ICEvent event, QStringList pseudos,
                                                             QList<iCalendarParser::ICTimeZone> zones)
{
    QPointer<ICSParser> self(this);
    print(QStringLiteral("attendees ") + DebugText::list(pseudos));
    QStringList people = peopleOf(pseudos);
    const QString userName = m_api.settings().get(SettingKeys::userName);
    print(QStringLiteral("attendeesArray A ") + DebugText::list(people) + u' ' + Diagnostics::outside(userName));
    // When set and not already found, the configured user is added at the end.
    if (!userName.isEmpty() && !people.contains(userName))
        people.append(userName);
    print(QStringLiteral("attendeesArray B ") + DebugText::list(people));

    const QString title = shownTitleOf(event);
    QString whyUndated;
    const std::optional<EventDates> dates = eventDateText(event, zones, &whyUndated);
    if (!dates) {
        QString line = QStringLiteral("⚠️ Événement sans date lisible, ignoré : ") + Diagnostics::outside(title);
        QString message = undatedMessage;
        // When no reason comes back, the plain message is shown alone.
        if (!whyUndated.isEmpty()) {
            line += QStringLiteral(" — ") + Diagnostics::outside(whyUndated);
            message += QStringLiteral("\n\n") + whyUndated;
        }
        print(line);
        co_await showAlert(title, message, QStringLiteral("OK"));
        co_return std::nullopt;
    }
    // The rule is not written: the user is told to recreate it, and the import goes on with the
    // event's own dates.
    if (event.recurrenceRule) {
        co_await showAlert(QStringLiteral("Attention"),
                           QStringLiteral("Cet événement semble inclure une récurrence…\nIl faut la recréer "
                                          "manuellement.\n\n") +
                               // The alert keeps 200 words at most, and an entry is two
                               // words at least: more entries than that are never seen.
                               mirrorDescription(*event.recurrenceRule, AlertLimits::messageWords),
                           QStringLiteral("OK"));
        if (!self)
            co_return std::nullopt;
    }
    // The confirmation shows the people, the place on one line and the date text, plus the zone
    // warning when there is one.
    QString message = people.join(QStringLiteral(", ")) + QStringLiteral("\n\n") +
                      importedOnOneLine(event.unescapedLocation()).value_or(QString()) + QStringLiteral("\n\n") +
                      dates->text;
    if (!dates->zoneWarning.isEmpty())
        message += QStringLiteral("\n\n") + dates->zoneWarning;
    const bool accepted = co_await confirmAlert(title, message, QStringLiteral("Ajouter"));
    if (!self)
        co_return std::nullopt;
    if (!accepted) {
        print(QStringLiteral("Annuler"));
        co_return std::nullopt;
    }
    // Sprints are written only after acceptance; the start is returned even when some writes
    // failed, so the import still ends at this event.
    const QStringList failed = co_await writeSprints(event, *dates, people);
    // If the parser is gone, the start is still returned but no alert is shown.
    if (!self)
        co_return dates->start;
    if (!failed.isEmpty()) {
        co_await showAlert(
            QStringLiteral("Import incomplet"),
            QStringLiteral("Le sprint n'a pas pu être créé pour : %1.").arg(failed.join(QStringLiteral(", "))),
            QStringLiteral("OK"));
    }
    co_return dates->start;
}

records::Sprint ICSParser::sprintFor(const ICEvent &event, const EventDates &dates, const QString &person) const
{
    records::Sprint sprint;
    sprint.id = QStringLiteral("x"); // not sent: the back end gives the id
    sprint.title = titleOf(event);
    if (event.description)
        sprint.description = visioURL(*imported(event.description), meetingServiceDomain());
    // An unset or unreadable entity setting falls back to tisserans, which gives project 144; any
    // other entity gives 147.
    const auto entity = json::enumFromText<records::EntityType>(m_api.settings().get(SettingKeys::userEntity))
                            .value_or(records::EntityType::tisserans);
    sprint.project_id = entity == records::EntityType::tisserans ? QStringLiteral("144") : QStringLiteral("147");
    // dates.days is set for all-day events, and then no hours are written.
    if (dates.days) {
        // All-day: its days without hours, as any all-day sprint.
        sprint.start_date = datetext::dayText(dates.days->first);
        sprint.end_date = datetext::dayText(dates.days->second);
    } else {
        // The local day and hour of each instant.
        sprint.setStartDateTime(dates.start);
        sprint.setEndDateTime(dates.end);
    }
    sprint.assigned_people = person;
    sprint.project_rate_card_id = QString(); // last_update stays empty: the back end stamps it
    // Working days between the texts as written, as the writes count "num_days".
    sprint.time = float(sprint.numDays(records::workingDayHours));
    return sprint;
}

QCoro::Task<QStringList> ICSParser::writeSprints(ICEvent event, EventDates dates, QStringList people)
{
    QPointer<ICSParser> self(this);
    DadudedAPI &api = m_api;
    QStringList failed;
    // One person at a time, in order, through the change pipeline; a failure does not stop
    // the others.
    for (const QString &person : people) {
        // The loop stops before the next person once the parser is gone; sprints already written
        // stay.
        if (!self)
            break;
        // Each person gets a sprint built from the same event and assigned to that person alone.
        const records::Sprint sprint = sprintFor(event, dates, person);
        QStringList target;
        target.append(person);
        try {
            co_await api.changes().createSprints(sprint, QList<records::User>(), target);
            print(QStringLiteral("OK création Sprint"));
        } catch (const Error &e) {
            print(QStringLiteral("Erreur lors de la création de l'événement : ") +
                  Diagnostics::outside(e.description()));
            failed.append(person);
        } catch (const std::exception &e) {
            print(QStringLiteral("Erreur lors de la création de l'événement : ") +
                  Diagnostics::outside(QString::fromUtf8(e.what())));
            failed.append(person);
        }
    }
    co_return failed;
}

// ---- questions -----------------------------------------------------------------------------------

QCoro::Task<bool> ICSParser::showAlert(QString title, QString message, QString button)
{
    // Held for the question's whole time: the window may hand over other questions meanwhile.
    const std::shared_ptr<ImportQuestions> questions = m_questions;
    // Without a questions object, an alert counts as dismissed and a confirmation as refused, so
    // nothing is written.
    if (!questions)
        co_return false;
    co_return co_await questions->showAlert(title, message, button);
}

QCoro::Task<bool> ICSParser::confirmAlert(QString title, QString message, QString confirmTitle)
{
    const std::shared_ptr<ImportQuestions> questions = m_questions;
    // No questions object: false, which importEvent reads as a refusal.
    if (!questions)
        co_return false;
    co_return co_await questions->confirmAlert(title, message, confirmTitle, QStringLiteral("Annuler"));
}
