#include "icattendee.h"

#include "ictext.h"

namespace iCalendarParser {

std::optional<ParticipationStatus> participationStatusFromRaw(QStringView raw)
{
    if (raw == u"NEEDS-ACTION")
        return ParticipationStatus::needsAction;
    if (raw == u"ACCEPTED")
        return ParticipationStatus::accepted;
    if (raw == u"DECLINED")
        return ParticipationStatus::declined;
    if (raw == u"TENTATIVE")
        return ParticipationStatus::tenative;
    return std::nullopt;
}

QString rawText(ParticipationStatus status)
{
    switch (status) {
    case ParticipationStatus::needsAction:
        return QStringLiteral("NEEDS-ACTION");
    case ParticipationStatus::accepted:
        return QStringLiteral("ACCEPTED");
    case ParticipationStatus::declined:
        return QStringLiteral("DECLINED");
    case ParticipationStatus::tenative:
        return QStringLiteral("TENTATIVE");
    }
    return {};
}

ICAttendee parseAttendee(const ICPropertyLine &line)
{
    ICAttendee attendee;
    QMap<QString, QString> others;
    forEachParameter(line.name(), [&](QStringView name, QStringView value) {
        if (name == u"CN")
            attendee.cname = value.toString();
        else if (name == u"PARTSTAT")
            attendee.participationStatus = participationStatusFromRaw(value);
        else
            others.insert(name.toString(), value.toString());
        return true;
    });
    // A URI scheme is case-insensitive: "MAILTO:" is the same scheme as "mailto:".
    attendee.email = line.value().toString().remove(QStringLiteral("mailto:"), Qt::CaseInsensitive);
    if (!others.isEmpty())
        attendee.nonStandardProperties = std::move(others);
    return attendee;
}

QList<ICAttendee> parseAttendees(const QList<const ICPropertyLine *> &lines)
{
    QList<ICAttendee> attendees;
    attendees.reserve(lines.size());
    for (const ICPropertyLine *line : lines)
        attendees.append(parseAttendee(*line));
    return attendees;
}

} // namespace iCalendarParser
