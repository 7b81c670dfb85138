/*
 * Writes events and reminders into a local store of iCalendar files, one file per item under the
 * data root, once the user's stored answer for that kind allows it. Each operation copies the
 * shared context before its first suspension and calls ensureAccess, which reads the status from
 * the settings, asks through the request callback while it is undetermined, and stores the answer.
 * A question already waiting for the same settings and kind is shared through a static table
 * rather than asked again. The item is then built with ICalWriter and replaced on disk atomically;
 * failures come out as Error values in the access or store domains.
 */
#include "calendarmanager.h"

#include "checkedwrite.h"
#include "clock.h"
#include "diagnostics.h"
#include "error.h"
#include "icalwriter.h"
#include "importtext.h"
#include "settings.h"
#include "tasks.h"

#include <QDir>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUuid>

// Shared by the manager and its running operations; the settings pointer becomes null if the
// Settings object is destroyed, which statusIn reads as a refusal.
struct CalendarManager::Context {
    AccessRequest request;
    QPointer<Settings> settings;
    QString dataRoot;
};

namespace {

using AccessKind = CalendarManager::AccessKind;
using AccessStatus = CalendarManager::AccessStatus;
using Context = CalendarManager::Context;

// The only two values written; accessStatus takes any other stored text as denied.
const QString fullValue = QStringLiteral("full");
const QString deniedValue = QStringLiteral("denied");

AccessStatus statusIn(const Context &context, AccessKind kind)
{
    // Settings already gone read as denied, so an operation that outlives them never writes.
    if (!context.settings)
        return AccessStatus::Denied;
    return CalendarManager::accessStatus(*context.settings, kind);
}

Error eventAccessError()
{
    return Error(QStringLiteral("CalendarAccess"), 1, QStringLiteral("Accès au calendrier refusé"));
}

Error reminderAccessError(int which)
{
    // `which` is only put into the message: addReminder passes 1 for a refused request and 2 for
    // missing access.
    return Error(QStringLiteral("ReminderAccess"), 1, QStringLiteral("Accès aux rappels refusé %1").arg(which));
}

// The question in progress for one settings object and kind: concurrent operations wait
// for the same answer, so the user is asked once.
using PendingQuestions = QHash<QPair<const Settings *, int>, std::shared_ptr<SharedResult<bool>>>;
// A function-local static, built on first use; the key is the settings object's address and the
// kind as an int.
PendingQuestions &pendingQuestions()
{
    static PendingQuestions pending;
    return pending;
}

QCoro::Task<bool> askAndRemember(std::shared_ptr<const Context> context, AccessKind kind)
{
    // Nothing is stored, so the status stays undetermined and the next operation asks again.
    if (!context->request)
        co_return false; // nobody to ask: refused this time, still undetermined
    // An exception from the request leaves this coroutine here, before anything is stored, and
    // reaches the operation's caller.
    const bool granted = co_await context->request(kind);
    if (context->settings)
        context->settings->set(CalendarManager::settingsKey(kind), granted ? fullValue : deniedValue);
    co_return granted;
}

QCoro::Task<bool> askOnce(std::shared_ptr<const Context> context, AccessKind kind)
{
    // Settings already destroyed give a null address, so questions asked without settings share
    // one key per kind.
    const auto key = qMakePair(static_cast<const Settings *>(context->settings.data()), int(kind));
    // A found entry means a question for this key is still waiting; this caller awaits that one
    // instead of asking the user a second time.
    auto question = pendingQuestions().value(key);
    if (!question) {
        question = std::make_shared<SharedResult<bool>>(askAndRemember(context, kind));
        // A question that has already finished is not registered, so the table holds only
        // unanswered ones.
        if (!question->isFinished())
            pendingQuestions().insert(key, question);
    }
    // Runs when this caller leaves, by return or by exception, and removes the entry only if it is
    // still this question, leaving alone a newer one another operation registered under the same
    // key.
    const auto forget = qScopeGuard([key, question] {
        if (pendingQuestions().value(key) == question)
            pendingQuestions().remove(key);
    });
    co_return co_await question->result();
}

// Returns once the kind is fully accessible, asking the user while undetermined; otherwise
// throws the refusal, told whether the request's answer or the status test failed.
QCoro::Task<void> ensureAccess(std::shared_ptr<const Context> context, AccessKind kind,
                               std::function<Error(bool refusedByRequest)> refusal)
{
    // A stored denial skips the question and fails below with refusal(false); only grantAccess or
    // a changed setting lets the kind through again.
    if (statusIn(*context, kind) == AccessStatus::NotDetermined) {
        const bool granted = co_await askOnce(context, kind);
        if (!granted)
            throw refusal(true);
    }
    // Checked again after a grant: if the settings were destroyed while the user answered, the
    // status reads denied and refusal(false) is thrown although the answer was yes.
    if (statusIn(*context, kind) != AccessStatus::FullAccess)
        throw refusal(false);
}

Error storeError(int code, const QString &description)
{
    return Error(CalendarManager::storeErrorDomain(), code, description);
}

// Writes one item atomically as <directory>/<uid>.ics.
void saveItem(const QString &directory, const QString &uid, const QByteArray &data)
{
    // mkpath also creates missing parents and succeeds when the directory exists.
    if (!QDir().mkpath(directory))
        throw storeError(1, QStringLiteral("Impossible de créer le dossier ") + directory);
    // A cut or empty file is never left behind: the write is checked before it is committed.
    if (const std::optional<QString> failure =
            CheckedWrite::replaceFile(QDir(directory).filePath(uid + QStringLiteral(".ics")), data))
        throw storeError(1, QStringLiteral("Élément non enregistré : ") + *failure);
}

QString newUid()
{
    // A random UUID without braces; it is both the item's UID and its file name, so each item
    // lands in its own file.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Opens the calendar and writes its header properties; the caller adds its component and must
// close VCALENDAR itself.
void beginCalendar(ICalWriter &ical)
{
    ical.begin(QStringLiteral("VCALENDAR"));
    ical.property(QStringLiteral("VERSION"), QStringLiteral("2.0"));
    ical.property(QStringLiteral("PRODID"), QStringLiteral("-//Velmarine//Velmarine " VELMARINE_VERSION "//FR"));
    ical.property(QStringLiteral("CALSCALE"), QStringLiteral("GREGORIAN"));
}

} // namespace

// The context is built once and only shared afterwards; the settings are held by address, not
// copied.
CalendarManager::CalendarManager(AccessRequest request, Settings &settings, QString dataRoot)
    : m_context(std::make_shared<Context>(Context{std::move(request), &settings, std::move(dataRoot)}))
{
}

// Uses the shared settings and the default data root.
CalendarManager::CalendarManager(AccessRequest request)
    : CalendarManager(std::move(request), Settings::shared())
{
}

CalendarManager::~CalendarManager() = default;

QString CalendarManager::defaultDataRoot()
{
    // The platform's generic writable data location with "/Velmarine" appended.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Velmarine");
}

QString CalendarManager::storeErrorDomain()
{
    return QStringLiteral("CalendarStore");
}

const SettingKey<QString> &CalendarManager::settingsKey(AccessKind kind)
{
    // Events map to the calendar key; any other kind maps to the reminders key.
    return kind == AccessKind::Events ? SettingKeys::calendarAccess : SettingKeys::remindersAccess;
}

QString CalendarManager::calendarDirectory() const
{
    return m_context->dataRoot + QStringLiteral("/calendar");
}

QString CalendarManager::remindersDirectory() const
{
    return m_context->dataRoot + QStringLiteral("/reminders");
}

CalendarManager::AccessStatus CalendarManager::accessStatus(AccessKind kind) const
{
    return statusIn(*m_context, kind);
}

CalendarManager::AccessStatus CalendarManager::accessStatus(const Settings &settings, AccessKind kind)
{
    const SettingKey<QString> &key = settingsKey(kind);
    // An absent key is the only undetermined state; once either value is stored the user is not
    // asked again.
    if (!settings.contains(key))
        return AccessStatus::NotDetermined;
    // Anything but "full" is missing access.
    return settings.get(key) == fullValue ? AccessStatus::FullAccess : AccessStatus::Denied;
}

void CalendarManager::grantAccess(Settings &settings, AccessKind kind)
{
    // Stores "full", so the next operation of that kind passes ensureAccess without a question.
    settings.set(settingsKey(kind), fullValue);
}

QCoro::Task<void> CalendarManager::addEvent(QString title, QDateTime start, QDateTime end)
{
    // The title is cut before anything else, so the stored item and the diagnostic line both use
    // the cut text.
    title = truncatedToCharacters(title, maxTitleLength);
    // Everything used after the first suspension comes from the shared context.
    const auto context = m_context;
    // Read here, before the first suspension, because it goes through `this`, which may be
    // destroyed while the access question waits.
    const QString directory = calendarDirectory();
    co_await ensureAccess(context, AccessKind::Events, [](bool) { return eventAccessError(); });

    // An event ends after it starts; an equal end is written as no end (a zero-length event).
    if (!start.isValid() || !end.isValid() || end < start)
        throw storeError(2, QStringLiteral("Dates de l'événement invalides"));
    const QString uid = newUid();
    ICalWriter ical;
    beginCalendar(ical);
    ical.begin(QStringLiteral("VEVENT"));
    ical.property(QStringLiteral("UID"), uid);
    // DTSTAMP records when the item was written, from the program's clock.
    ical.dateTimeProperty(QStringLiteral("DTSTAMP"), Clock::now());
    ical.dateTimeProperty(QStringLiteral("DTSTART"), start);
    if (end > start)
        ical.dateTimeProperty(QStringLiteral("DTEND"), end);
    ical.textProperty(QStringLiteral("SUMMARY"), title);
    ical.end(QStringLiteral("VEVENT"));
    ical.end(QStringLiteral("VCALENDAR"));
    // Throws a store error when the directory or file cannot be written; the diagnostic line below
    // is printed only after a successful save.
    saveItem(directory, uid, ical.data());
    Diagnostics::print(QStringLiteral("✅ Événement ajouté : ") + Diagnostics::outside(title));
}

QCoro::Task<void> CalendarManager::addReminder(QString title, std::optional<QDateTime> date)
{
    title = truncatedToCharacters(title, maxTitleLength);
    const auto context = m_context;
    const QString directory = remindersDirectory();
    co_await ensureAccess(context, AccessKind::Reminders,
                          [](bool refusedByRequest) { return reminderAccessError(refusedByRequest ? 1 : 2); });

    // An absent date is allowed and yields a reminder with no due time and no alarm.
    if (date && !date->isValid())
        throw storeError(2, QStringLiteral("Date du rappel invalide"));
    const QString uid = newUid();
    ICalWriter ical;
    beginCalendar(ical);
    ical.begin(QStringLiteral("VTODO"));
    ical.property(QStringLiteral("UID"), uid);
    ical.dateTimeProperty(QStringLiteral("DTSTAMP"), Clock::now());
    ical.textProperty(QStringLiteral("SUMMARY"), title);
    // Every reminder is written with priority 1.
    ical.property(QStringLiteral("PRIORITY"), QStringLiteral("1"));
    if (date) {
        // The due time is the local year, month, day, hour and minute; seconds are dropped.
        const QDateTime local = date->toLocalTime();
        // Seconds are dropped: 14:37:45 local time becomes 14:37:00.
        const QTime minute(local.time().hour(), local.time().minute());
        ical.dateTimeProperty(QStringLiteral("DUE"), QDateTime(local.date(), minute, Qt::LocalTime));
        // Ten minutes before the due time (RELATED=END anchors a to-do's alarm on DUE). Without
        // a due time there is nothing to ring before: an alarm would be invalid iCalendar.
        ical.begin(QStringLiteral("VALARM"));
        ical.property(QStringLiteral("ACTION"), QStringLiteral("DISPLAY"));
        // An empty title still gives the alarm a description, the fixed word "Rappel".
        ical.textProperty(QStringLiteral("DESCRIPTION"), title.isEmpty() ? QStringLiteral("Rappel") : title);
        ical.property(QStringLiteral("TRIGGER;RELATED=END"), QStringLiteral("-PT10M"));
        ical.end(QStringLiteral("VALARM"));
    }
    ical.end(QStringLiteral("VTODO"));
    ical.end(QStringLiteral("VCALENDAR"));
    // Same atomic write as events, into the reminders directory.
    saveItem(directory, uid, ical.data());
    Diagnostics::print(QStringLiteral("✅ Rappel ajouté : ") + Diagnostics::outside(title));
}
