#pragma once
// A VEVENT component as a record. Every field comes from the first line of the component's
// own lines whose name starts with the property name (lines of nested blocks such as VALARM,
// and every line after such a block, are not looked at). Texts are stored as written: the
// TEXT escapes ("\,", "\n"...) stay; the unescaped*() accessors read them.

#include "icattendee.h"
#include "iccomponent.h"
#include "icdatetime.h"
#include "icduration.h"
#include "icrrule.h"

#include <QDateTime>
#include <QMap>
#include <QUrl>
#include <optional>

namespace iCalendarParser {

struct ICEvent {
    static constexpr ICComponentType type = ICComponentType::event;
    std::optional<QList<ICAttendee>> attendees;                  // every ATTENDEE line; never absent after reading
    std::optional<QString> classification;                       // CLASS
    std::optional<QString> description;                          // DESCRIPTION
    std::optional<QDateTime> dtCreated;                          // CREATED, its instant
    std::optional<ICDateTime> dtEnd;                             // DTEND
    QDateTime dtStamp;                                           // DTSTAMP; the moment of reading without one
    std::optional<ICDateTime> dtStart;                           // DTSTART
    std::optional<QString> duration;                             // DURATION as written (see ICDuration)
    std::optional<QMap<QString, QString>> nonStandardProperties; // "X-" lines; absent without any
    std::optional<QDateTime> lastModified;                       // LAST-MODIFIED, its instant
    std::optional<QString> location;                             // LOCATION
    std::optional<QString> organizer;                            // ORGANIZER value, "mailto:" included
    std::optional<qint64> priority;                              // PRIORITY by the integer rule
    std::optional<ICDateTime> recurrenceId;                      // RECURRENCE-ID
    std::optional<ICRRule> recurrenceRule;                       // RRULE
    std::optional<qint64> sequence;                              // SEQUENCE by the integer rule
    std::optional<QString> status;                               // STATUS
    std::optional<QString> summary;                              // SUMMARY
    std::optional<QString> timeTransparency;                     // TRANSP
    QString uid;                                                 // UID; empty without one
    std::optional<QUrl> url;                                     // URL, when it is a valid absolute URL

    // Reading never fails: an unreadable value leaves its field at its default.
    static ICEvent fromComponent(const ICComponent &component, ICReadContext &context);

    std::optional<QString> unescapedSummary() const;
    std::optional<QString> unescapedLocation() const;
    std::optional<QString> unescapedDescription() const;

    // Events are the same event when their UIDs are equal; nothing else is compared.
    friend bool operator==(const ICEvent &a, const ICEvent &b) { return a.uid == b.uid; }
};

} // namespace iCalendarParser
