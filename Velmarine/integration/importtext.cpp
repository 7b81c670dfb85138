#include "importtext.h"

#include <algorithm>

using iCalendarParser::ICRRule;

namespace {

bool isDirectional(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isUnwanted(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c == u'\n' || c == u'\r' || c == u'\t')
        return false;
    return ch.category() == QChar::Other_Control || isDirectional(c) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString importedText(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), isUnwanted))
        return text;
    QString out = text;
    out.removeIf(isUnwanted);
    return out;
}

QString importedLine(const QString &text)
{
    QString out = importedText(text);
    if (!out.contains(u'\n') && !out.contains(u'\r') && !out.contains(u'\t'))
        return out;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    return out;
}

namespace {

// A dump being written, entry by entry, until it holds the entries wanted.
struct Dump {
    QString text;
    qsizetype left; // entries still wanted; negative: all

    bool isFull() const { return left == 0; }
    void add(const QString &entry)
    {
        if (isFull())
            return;
        text += entry;
        if (left > 0)
            --left;
    }
};

QString entry(QLatin1StringView name, const QString &value)
{
    return name + QLatin1String(": ") + value + u'\n';
}

void entries(Dump &dump, QLatin1StringView name, const std::optional<QList<qint64>> &values)
{
    if (!values)
        return;
    for (const qint64 v : *values) {
        if (dump.isFull())
            return; // a list of millions stops here
        dump.add(entry(name, QString::number(v)));
    }
}

// A BYDAY item's own dump: its ordinal when it has one, then its weekday.
QString dayDump(const ICRRule::Day &day)
{
    QString out;
    if (day.week())
        out += entry(QLatin1String("week"), QString::number(*day.week()));
    out += entry(QLatin1String("dayOfWeek"), caseName(day.dayOfWeek()));
    return out;
}

// An end of the rule on one line: its instant in UTC and its kind, and its zone when given.
QString untilText(const iCalendarParser::ICDateTime &until)
{
    QString out = QLatin1String("date: ") + until.date.toUTC().toString(Qt::ISODate) + QLatin1String(", type: ") +
                  caseName(until.type);
    if (until.tzId)
        out += QLatin1String(", tzId: ") + *until.tzId;
    return out;
}

} // namespace

QString mirrorDescription(const ICRRule &rule, qsizetype maxEntries)
{
    Dump dump{QString(), maxEntries};
    if (rule.byDay) {
        for (const ICRRule::Day &day : *rule.byDay) {
            if (dump.isFull())
                break;
            dump.add(QLatin1String("byDay: ") + dayDump(day));
        }
    }
    entries(dump, QLatin1String("byDayOfMonth"), rule.byDayOfMonth);
    entries(dump, QLatin1String("byDayOfYear"), rule.byDayOfYear);
    entries(dump, QLatin1String("byHour"), rule.byHour);
    entries(dump, QLatin1String("byMinute"), rule.byMinute);
    entries(dump, QLatin1String("byMonth"), rule.byMonth);
    entries(dump, QLatin1String("bySecond"), rule.bySecond);
    entries(dump, QLatin1String("bySetPos"), rule.bySetPos);
    entries(dump, QLatin1String("byWeekOfYear"), rule.byWeekOfYear);
    if (rule.count())
        dump.add(entry(QLatin1String("count"), QString::number(*rule.count())));
    dump.add(entry(QLatin1String("frequency"), caseName(rule.frequency)));
    if (rule.interval)
        dump.add(entry(QLatin1String("interval"), QString::number(*rule.interval)));
    if (rule.startOfWorkweek)
        dump.add(entry(QLatin1String("startOfWorkweek"), caseName(*rule.startOfWorkweek)));
    if (rule.until())
        dump.add(entry(QLatin1String("until"), untilText(*rule.until())));
    return dump.text;
}
