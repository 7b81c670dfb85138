/*
 * Converts participation statuses to and from their iCalendar words and reads ATTENDEE lines into
 * ICAttendee records. parseAttendee walks each parameter of the line's name, routing CN and
 * PARTSTAT to their own fields and every other parameter into a map, then takes the value, with
 * each "mailto:" removed, as the address.
 */
#include "icattendee.h"

#include "ictext.h"

namespace iCalendarParser {

std::optional<ParticipationStatus> participationStatusFromRaw(QStringView raw)
{
    // Exact, case-sensitive comparisons: "Tentative" gives nothing.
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
    // Only reached for a value outside the enumerators, which gets the empty text.
    return {};
}

namespace {

// The value without any "mailto:", in any case (a URI scheme is case-insensitive).
QString withoutMailto(QStringView value)
{
    constexpr QStringView scheme = u"mailto:";
    QString out;
    qsizetype from = 0;
    // Colons are searched from index 6, the first position where a seven-character "mailto:" can
    // end.
    qsizetype colon = value.indexOf(u':', scheme.size() - 1);
    while (colon >= 0) {
        const qsizetype start = colon - (scheme.size() - 1);
        // The seven characters ending at this colon are compared without case; start >= from keeps
        // a match from overlapping one already removed. Example: "x:MAILTO:y" skips the colon at
        // 1, matches at 8 with start 2, copies "x:", and ends as "x:y".
        if (start >= from && value.sliced(start, scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0) {
            out.append(value.sliced(from, start - from));
            from = colon + 1;
        }
        colon = value.indexOf(u':', colon + 1);
    }
    // Nothing was removed, so the value is returned as it is.
    if (from == 0)
        return value.toString();
    out.append(value.sliced(from));
    return out;
}

} // namespace

ICAttendee parseAttendee(const ICPropertyLine &line)
{
    ICAttendee attendee;
    QMap<QString, QString> others;
    // The callback returns true for every parameter; a later CN or PARTSTAT overwrites an earlier
    // one, and QMap::insert replaces a repeated other name, so the last one written wins.
    forEachParameter(line.name(), [&](QStringView name, QStringView value) {
        if (name == u"CN")
            attendee.cname = value.toString();
        else if (name == u"PARTSTAT")
            attendee.participationStatus = participationStatusFromRaw(value);
        else
            others.insert(name.toString(), value.toString());
        return true;
    });
    // The address is always set, even when the value is empty or only a scheme.
    attendee.email = withoutMailto(line.value());
    if (!others.isEmpty())
        attendee.nonStandardProperties = std::move(others);
    return attendee;
}

QList<ICAttendee> parseAttendees(const QList<const ICPropertyLine *> &lines)
{
    QList<ICAttendee> attendees;
    // One attendee per line, so the list is sized up front.
    attendees.reserve(lines.size());
    for (const ICPropertyLine *line : lines)
        attendees.append(parseAttendee(*line));
    return attendees;
}

} // namespace iCalendarParser
