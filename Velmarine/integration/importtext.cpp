#include "importtext.h"

#include <algorithm>

using iCalendarParser::ICRRule;

namespace {

constexpr char32_t zeroWidthJoiner = 0x200D;

// Controls (C0, DEL and C1; line breaks and tabs excepted), format characters (directional
// marks and controls, zero-width spaces, soft hyphens, invisible operators, byte order marks,
// interlinear annotation marks, tag characters...: category Cf) and the line and paragraph
// separators. The zero-width joiner stays: emoji sequences (a family, a profession) need it.
// The tag block U+E0000-U+E007F goes whole: its unassigned code points are no Cf yet, and
// tags spell text that the questions would not show.
bool isUnwanted(char32_t c)
{
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == zeroWidthJoiner)
        return false;
    if (c >= 0xE0000 && c <= 0xE007F)
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || c == 0x2028 || c == 0x2029;
}

// The code point at `i` and the UTF-16 units it takes: a surrogate pair is one character (a
// lone surrogate stays a unit of its own).
std::pair<char32_t, qsizetype> codePointAt(const QString &text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

} // namespace

QString importedText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const auto [c, units] = codePointAt(text, i);
        if (isUnwanted(c))
            break;
        i += units;
    }
    if (i == text.size())
        return text;
    QString out = text.left(i);
    out.reserve(text.size());
    while (i < text.size()) {
        const auto [c, units] = codePointAt(text, i);
        if (!isUnwanted(c))
            out.append(QStringView(text).sliced(i, units));
        i += units;
    }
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
