/*
 * Works out what the all-day band shows in each weekday column, and the texts and colours of its
 * chips and post-its. Each column filter turns the column index into a weekday number, with Sunday
 * as 1, by adding two. It then keeps the record only if at least one of its people is in the
 * selected set. allDayWeekday lets a caller read a sprint's weekday once and pass it to the
 * four-argument overload for every column. Colours come from BlockLook::personColor with a yellow
 * or blue fallback.
 */
#include "alldayrules.h"

#include "blocklook.h"
#include "namedcolors.h"
#include "schedulecalendar.h"
#include "sprintkind.h"

#include <algorithm>
#include <cmath>

namespace AllDayRules {

namespace {

// Weekday numbers count 1 for Sunday: Monday is 2.
constexpr int mondayNumber = 2;

} // namespace

bool showsPostIts(bool carEnable, bool checkEnable, bool postitEnable)
{
    return postitEnable && !checkEnable && !carEnable;
}

bool showsChips(bool carEnable)
{
    return !carEnable;
}

bool isPostItShown(const records::PostIt &postit, int weekday, int day, const QSet<QString> &selectedPseudos)
{
    // Column 2 (Wednesday) matches weekday 4. A post-it without assigned_to never shows.
    if (weekday != day + mondayNumber || !postit.assigned_to)
        return false;
    // Runs of blanks count as one separator, so "ab  cd" gives the two pseudos ab and cd.
    const QStringList pseudos = postit.assigned_to->split(u' ', Qt::SkipEmptyParts);
    return std::any_of(pseudos.cbegin(), pseudos.cend(), [&](const QString &p) { return selectedPseudos.contains(p); });
}

bool isAllDaySprintShown(const records::Sprint &sprint, int day, const QSet<QString> &selectedPseudos)
{
    return isAllDaySprintShown(sprint, allDayWeekday(sprint), day, selectedPseudos);
}

int allDayWeekday(const records::Sprint &sprint)
{
    // A timed sprint gets 0, which the overload below rejects before comparing columns.
    return sprint.isAllDay() ? weekdayNumber(sprint.startDateTime()) : 0;
}

bool isAllDaySprintShown(const records::Sprint &sprint, int allDayWeekday, int day,
                         const QSet<QString> &selectedPseudos)
{
    if (allDayWeekday == 0 || allDayWeekday != day + mondayNumber)
        return false;
    const QStringList people = SprintKind::people(sprint);
    return std::any_of(people.cbegin(), people.cend(), [&](const QString &p) { return selectedPseudos.contains(p); });
}

QString hoursText(float time)
{
    // Single precision, as the length is stored; halves away from zero.
    const float hours = std::round(time * 8.0f * 10.0f) / 10.0f;
    // Worked values: time 0.3 gives 24 ÷ 10 = 2.4, so "2.4"; time 0.5 gives 4.0, so "4" without a
    // decimal.
    if (hours == std::trunc(hours))
        return QString::asprintf("%.0f", double(hours));
    return QString::asprintf("%.1f", double(hours));
}

QString titleLine(const records::Sprint &sprint)
{
    const QString hours = hoursText(sprint.time);
    // The check is on the rounded text, so time 3 gives "24" and shows the title alone, and so
    // does time 2.999, since 239.92 rounds to 240.
    if (hours == QLatin1String("24"))
        return sprint.title;
    return hours + QStringLiteral("h • ") + sprint.title;
}

QColor postItColor(const QList<records::User> &users, const records::PostIt &postit)
{
    const QColor base = BlockLook::personColor(users, postit.assigned_to.value_or(QString()), NamedColors::yellow());
    const QColor white = NamedColors::white();
    // The mix is 35 % of the base and 65 % of white in each channel, so yellow (1, 1, 0) becomes
    // (1, 1, 0.65).
    const auto blend = [](double a, double b) { return 0.35 * a + 0.65 * b; };
    return QColor::fromRgbF(float(blend(base.redF(), white.redF())), float(blend(base.greenF(), white.greenF())),
                            float(blend(base.blueF(), white.blueF())));
}

QColor chipColor(const QList<records::User> &users, const records::Sprint &sprint, bool checkEnable)
{
    // Check mode ignores the people and always gives red.
    if (checkEnable)
        return NamedColors::red();
    return BlockLook::personColor(users, sprint.assigned_people, NamedColors::blue());
}

} // namespace AllDayRules
