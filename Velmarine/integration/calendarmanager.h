#pragma once
// The bridge from the schedule to the user's own calendar and reminders: a local store of
// iCalendar files, one per item, written only once the user has granted access to that kind
// of item (asked once, the answer remembered in the settings).

#include "settingkeys.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class Settings;

class CalendarManager {
public:
    enum class AccessKind { Events, Reminders };
    enum class AccessStatus { NotDetermined, Denied, FullAccess };
    // What an item and its diagnostic line keep of a title, in characters: a sprint's title
    // has no length limit, a calendar entry needs none of that.
    static constexpr qsizetype maxTitleLength = 1000;
    // Asks the user, once, whether Velmarine may write that kind of item; true grants it.
    // An exception it throws reaches the caller of the operation unchanged.
    using AccessRequest = std::function<QCoro::Task<bool>(AccessKind)>;

    // Items go to <dataRoot>/calendar and <dataRoot>/reminders.
    explicit CalendarManager(AccessRequest request, Settings &settings, QString dataRoot = defaultDataRoot());
    explicit CalendarManager(AccessRequest request);
    ~CalendarManager();

    // $XDG_DATA_HOME/Velmarine
    static QString defaultDataRoot();
    // The domain of the errors of an item that cannot be saved: "CalendarStore".
    static QString storeErrorDomain();
    // The settings key holding the answer: "calendarAccess" or "remindersAccess", with the
    // value "full" or "denied"; absent while the user was never asked.
    static const SettingKey<QString> &settingsKey(AccessKind kind);

    QString calendarDirectory() const;
    QString remindersDirectory() const;
    AccessStatus accessStatus(AccessKind kind) const;
    // The answer as the settings hold it.
    static AccessStatus accessStatus(const Settings &settings, AccessKind kind);
    // Grants access from the preferences, where the user can go back on a refusal: the
    // question is not asked again.
    static void grantAccess(Settings &settings, AccessKind kind);

    // Adds an event from `start` to `end`, its title cut to maxTitleLength. Throws Error "CalendarAccess" 1 when access
    // is refused or missing, the request's own error, or Error "CalendarStore" when the item cannot be saved. Prints "✅
    // Événement ajouté : <title>" once saved.
    QCoro::Task<void> addEvent(QString title, QDateTime start, QDateTime end);
    // Adds a reminder due at `date` (to the minute), with an alarm ten minutes before it, its
    // title cut to maxTitleLength.
    // Throws Error "ReminderAccess" 1 (request refused) or 2 (access missing), the request's
    // own error, or Error "CalendarStore". Prints "✅ Rappel ajouté : <title>" once saved.
    QCoro::Task<void> addReminder(QString title, std::optional<QDateTime> date);

    struct Context; // internal: what the running operations share

private:
    // Shared with the running operations, which keep it alive after this object is gone.
    std::shared_ptr<const Context> m_context;
};
