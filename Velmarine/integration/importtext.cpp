#include "importtext.h"

#include <QTextBoundaryFinder>
#include <algorithm>

using iCalendarParser::ICRRule;

QString truncatedToWords(const QString &text, int n)
{
    if (n < 1)
        return QString();
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    int count = 0;
    while (words.toNextBoundary() >= 0) {
        if (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            if (++count == n)
                return text.left(words.position());
        }
    }
    return text;
}

QString truncatedToCharacters(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    qsizetype end = std::max<qsizetype>(n, 0);
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

QString withoutControlCharacters(const QString &text)
{
    const auto unwanted = [](QChar c) {
        return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t';
    };
    if (std::none_of(text.begin(), text.end(), unwanted))
        return text;
    QString out = text;
    out.removeIf(unwanted);
    return out;
}

namespace {

void entry(QString &out, QLatin1StringView name, const QString &value)
{
    out += name + QLatin1String(": ") + value + u'\n';
}

void entries(QString &out, QLatin1StringView name, const std::optional<QList<qint64>> &values)
{
    if (!values)
        return;
    for (const qint64 v : *values)
        entry(out, name, QString::number(v));
}

// A BYDAY item's own dump: its ordinal when it has one, then its weekday.
QString dayDump(const ICRRule::Day &day)
{
    QString out;
    if (day.week())
        entry(out, QLatin1String("week"), QString::number(*day.week()));
    entry(out, QLatin1String("dayOfWeek"), caseName(day.dayOfWeek()));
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

QString mirrorDescription(const ICRRule &rule)
{
    QString out;
    if (rule.byDay) {
        for (const ICRRule::Day &day : *rule.byDay)
            out += QLatin1String("byDay: ") + dayDump(day);
    }
    entries(out, QLatin1String("byDayOfMonth"), rule.byDayOfMonth);
    entries(out, QLatin1String("byDayOfYear"), rule.byDayOfYear);
    entries(out, QLatin1String("byHour"), rule.byHour);
    entries(out, QLatin1String("byMinute"), rule.byMinute);
    entries(out, QLatin1String("byMonth"), rule.byMonth);
    entries(out, QLatin1String("bySecond"), rule.bySecond);
    entries(out, QLatin1String("bySetPos"), rule.bySetPos);
    entries(out, QLatin1String("byWeekOfYear"), rule.byWeekOfYear);
    if (rule.count())
        entry(out, QLatin1String("count"), QString::number(*rule.count()));
    entry(out, QLatin1String("frequency"), caseName(rule.frequency));
    if (rule.interval)
        entry(out, QLatin1String("interval"), QString::number(*rule.interval));
    if (rule.startOfWorkweek)
        entry(out, QLatin1String("startOfWorkweek"), caseName(*rule.startOfWorkweek));
    if (rule.until())
        entry(out, QLatin1String("until"), untilText(*rule.until()));
    return out;
}
