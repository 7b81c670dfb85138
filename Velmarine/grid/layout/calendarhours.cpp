/*
 * Reads and writes the grid's two hour settings: calHours as the first and last integer of its
 * text, and hoursOff as ";"-separated weekday groups of ","-separated slots. Parsing is lenient.
 * Items that are not integers are skipped, an inverted window falls back to 16 and 38, and missing
 * weekdays are padded with empty groups. The format functions write the same shapes back.
 */
#include "calendarhours.h"

#include "settings.h"

namespace CalendarHours {

QString defaultHoursOffText()
{
    return SettingKeys::hoursOff.defaultValue;
}

std::optional<int> parseInteger(QStringView item)
{
    qsizetype i = 0;
    // A leading sign is skipped only for the digit check, and toInt still reads it.
    if (!item.isEmpty() && (item.front() == QLatin1Char('+') || item.front() == QLatin1Char('-')))
        i = 1;
    // An empty item or a lone sign gives none.
    if (i >= item.size())
        return std::nullopt;
    for (qsizetype j = i; j < item.size(); ++j) {
        if (item.at(j) < QLatin1Char('0') || item.at(j) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = item.toInt(&ok);
    // The item has only digits here, so a failure can only mean the value overflows int.
    if (!ok)
        return std::nullopt; // out of range
    return value;
}

QList<int> parseIntegers(QStringView text)
{
    QList<int> out;
    for (QStringView item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (const auto value = parseInteger(item))
            out.append(*value);
    }
    return out;
}

SlotWindow calHoursBounds(QStringView text)
{
    const QList<int> values = parseIntegers(text);
    if (values.isEmpty())
        return SlotWindow{defaultStart, defaultEnd};
    // Any middle values are ignored: "16,20,38" gives 16 to 38.
    return SlotWindow{values.first(), values.last()};
}

SlotWindow parseCalHours(QStringView text)
{
    const SlotWindow window = calHoursBounds(text);
    // For example "38,16" gives back 16 and 38.
    if (window.calEnd < window.calStart)
        return SlotWindow{defaultStart, defaultEnd};
    return window;
}

QList<QList<int>> hoursOffGroups(QStringView text)
{
    QList<QList<int>> groups;
    // Without this check, splitting "" would give one empty group instead of none.
    if (text.isEmpty())
        return groups;
    // Empty parts are kept so that "1,2;;3" leaves Tuesday empty and Wednesday in third place.
    for (QStringView group : text.split(QLatin1Char(';'), Qt::KeepEmptyParts))
        groups.append(parseIntegers(group));
    return groups;
}

QList<QList<int>> parseHoursOff(QStringView text)
{
    QList<QList<int>> groups = hoursOffGroups(text);
    // This only adds groups, so a text with more than five groups keeps the extra ones.
    while (groups.size() < dayCount)
        groups.append(QList<int>{});
    return groups;
}

QString formatCalHours(int calStart, int calEnd)
{
    return QString::number(calStart) + QLatin1Char(',') + QString::number(calEnd);
}

QString formatHoursOff(const QList<QList<int>> &groups)
{
    QStringList texts;
    texts.reserve(groups.size());
    for (const QList<int> &group : groups) {
        QStringList items;
        items.reserve(group.size());
        for (int slot : group)
            items.append(QString::number(slot));
        texts.append(items.join(QLatin1Char(',')));
    }
    return texts.join(QLatin1Char(';'));
}

bool isOpen(const QList<QList<int>> &hoursOff, int slot, int day)
{
    // A day outside the groups counts as closed.
    return day >= 0 && day < hoursOff.size() && hoursOff.at(day).contains(slot);
}

QString calHoursText(const Settings &settings)
{
    return settings.get(SettingKeys::calHours);
}

QString hoursOffText(const Settings &settings)
{
    return settings.get(SettingKeys::hoursOff);
}

SlotWindow calHours(const Settings &settings)
{
    return parseCalHours(calHoursText(settings));
}

QList<QList<int>> hoursOff(const Settings &settings)
{
    return parseHoursOff(hoursOffText(settings));
}

} // namespace CalendarHours
