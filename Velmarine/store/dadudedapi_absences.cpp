// Absence days: the absences of a list of people around a date, cut into one pseudo-sprint
// per day of the week, with hours by half day and the absence's status.

#include "dadudedapi.h"

#include "backendqueries.h"
#include "datetext.h"
#include "listreplies.h"

#include <QUuid>

namespace {

// The hours of one part of a day as text, with the minutes they span: 09:00 to 12:30 is 210, 14:00
// to 18:30 is 270, and 09:00 to 18:30 is 570.
struct HalfDay {
    const char *start;
    const char *end;
    int minutes;
};

// The value 1 gives the morning and 2 the afternoon. Any other value, including zero or a negative
// one, falls to the whole day.
HalfDay halfDayHours(qint64 halfDay)
{
    switch (halfDay) {
    case 1:
        return {"09:00", "12:30", 210};
    case 2:
        return {"14:00", "18:30", 270};
    default:
        return {"09:00", "18:30", 570};
    }
}

// Both enum values of each pair read the same label. home_office keeps its key as it stands, not a
// French label. A value outside the listed cases falls through to an empty string.
QString typeLabel(records::AbsenceType type)
{
    using T = records::AbsenceType;
    switch (type) {
    case T::home_office:
        return QStringLiteral("home_office");
    case T::ecole:
    case T::cole_675734c3b9aa4:
        return QStringLiteral("École");
    case T::maladie:
    case T::maladie_675734c3bbd6e:
        return QStringLiteral("Maladie");
    case T::recuperation:
    case T::rcupration_675734c3bfa19:
        return QStringLiteral("Récupération");
    case T::sans_solde:
    case T::sans_solde_675734c3c2783:
        return QStringLiteral("Sans solde");
    case T::rtt:
    case T::rtt_675734c3c4a76:
        return QStringLiteral("RTT");
    case T::conges_payes:
    case T::congs_pays_675734c3c6d77:
        return QStringLiteral("Congés payés");
    case T::conges_speciaux_65cb4d794df34:
    case T::congs_spciaux_675734c3c95f2:
        return QStringLiteral("Congés spéciaux");
    }
    return {};
}

// Builds one day's entry for an absence. The id gets a fresh uppercase UUID on each call, so an
// absence spread over three days yields three distinct ids. project_id carries the type label, not
// a project. time is the half day's minutes divided by records::workingDayMinutes.
records::Sprint absenceDay(const records::Absence &a, const QString &day)
{
    const HalfDay hours = halfDayHours(a.half_day);
    records::Sprint s(day); // the day stands as the stamp
    s.id = QStringLiteral("ABSENCE") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    s.title = QStringLiteral("ABSENCE");
    s.description = a.hr_detail;
    s.project_id = typeLabel(a.type);
    s.time = float(hours.minutes) / float(records::workingDayMinutes);
    s.start_date = day;
    s.start_hour = QString::fromLatin1(hours.start);
    s.end_date = day;
    s.end_hour = QString::fromLatin1(hours.end);
    s.assigned_people = a.pseudo;
    s.isAbsence = a.status;
    return s;
}

} // namespace

QCoro::Task<QList<DadudedAPI::Sprint>> DadudedAPI::fetchWeekAbsences(QStringList pseudos, QDateTime date,
                                                                     bool onlyThatDay, CancelToken cancel)
{
    // The back end is asked for one month on either side of the date, which is wider than the
    // week. The loop below cuts the entries down to the week.
    const QDateTime localDate = date.toLocalTime();
    const QString from = dayFormatter().format(localDate.addMonths(-1));
    const QString to = dayFormatter().format(localDate.addMonths(1));
    const QVariantMap parameters = queryParameter(BackendQueries::absences(pseudos, from, to));
    const QByteArray bytes = co_await authorizedGet(QStringLiteral("/absence/"), parameters, cancel);
    const QList<Absence> absences =
        ListReplies::decode<AbsenceSearchResponse>(bytes, "Absence", BackendQueries::pageLimit).data.Absence;
    print(QStringLiteral("✅ Absences trouvées : %1").arg(absences.size()));

    // The local week: Monday 00:00 to Saturday 00:00 in the machine's zone.
    const QDate mondayDate = localDate.date().addDays(1 - localDate.date().dayOfWeek());
    const QDateTime w0 = datetext::localInstant(mondayDate, QTime(0, 0));
    const QDateTime w5 = w0.addDays(5);
    const QString dateText = localDayFormatter().format(localDate);
    // Joins a day text and an hour, then parses them. An unreadable date becomes now(), so the
    // current instant decides whether such an absence is kept or dropped.
    const auto read = [this](const QString &day, const char *hour) {
        return dayHourFormatter().parse(day + u' ' + QLatin1String(hour)).value_or(now());
    };

    QList<Sprint> days;
    for (const Absence &a : absences) {
        // The start is always read at 09:00 and the end at 18:30, whatever the half day. An
        // absence starting after Saturday 00:00 or ending before Monday 00:00 is skipped.
        const QDateTime start = read(a.start_date, "09:00");
        if (start > w5)
            continue;
        const QDateTime end = read(a.end_date, "18:30");
        if (end < w0)
            continue;
        // Compared as instants: an absence begun before the week starts at Monday 00:00 and
        // may reach the Saturday, which equals the week's end.
        for (QDateTime c = start < w0 ? w0 : start; !(end < c) && !(w5 < c); c = c.addDays(1)) {
            // Take an absence from Tuesday to Wednesday. The loop steps to Tuesday 09:00, then
            // Wednesday 09:00; Thursday 09:00 passes the 18:30 end, so it gives two days. An
            // absence begun the week before steps from Monday 00:00 instead.
            const QString day = localDayFormatter().format(c);
            print(day + u' ' + dateText);
            // With onlyThatDay, only the entry whose day text equals the date's own text is kept;
            // otherwise every day of the week in range is kept.
            if (!onlyThatDay || day == dateText)
                days.append(absenceDay(a, day));
        }
    }
    co_return days;
}
