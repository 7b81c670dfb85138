#pragma once
// ATTENDEE lines: the address, the common name, the participation status and the other
// parameters of each.

#include "icpropertyline.h"

#include <QMap>
#include <QString>
#include <optional>

namespace iCalendarParser {

enum class ParticipationStatus { needsAction, accepted, declined, tenative };

// From "NEEDS-ACTION", "ACCEPTED", "DECLINED", "TENTATIVE" (exact); nothing otherwise.
std::optional<ParticipationStatus> participationStatusFromRaw(QStringView raw);
QString rawText(ParticipationStatus status);

struct ICAttendee {
    // The CN parameter; a quoted one without its quotes.
    std::optional<QString> cname;
    // The line's value with every "mailto:" removed, in any case ("MAILTO:" too: a scheme is
    // case-insensitive); present after reading, even when that leaves the empty text.
    std::optional<QString> email;
    // Every other parameter (ROLE, RSVP, CUTYPE...), name to value (a quoted one without its
    // quotes); the later of two with the same name wins; absent when there is none.
    std::optional<QMap<QString, QString>> nonStandardProperties;
    // The PARTSTAT parameter (the last one written); absent when missing or unknown.
    std::optional<ParticipationStatus> participationStatus;

    friend bool operator==(const ICAttendee &, const ICAttendee &) = default;
};

// One attendee per line, in order.
QList<ICAttendee> parseAttendees(const QList<const ICPropertyLine *> &lines);
ICAttendee parseAttendee(const ICPropertyLine &line);

} // namespace iCalendarParser
