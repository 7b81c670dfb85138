#include "ratecardlines.h"

#include "numbertext.h"

#include <QSet>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <locale.h>

namespace RateCardLines {

namespace {

constexpr double doneAt = 95;
constexpr double dimmed = 0.3;

// The C locale for number reading, whatever locale the application runs in (Qt sets the
// process locale from the environment, and a French LC_NUMERIC expects a comma).
locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

std::optional<double> advancementValue(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || isspace_l(static_cast<unsigned char>(bytes.front()), cLocale()))
        return std::nullopt; // strtod would skip leading blanks
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    if (end != bytes.constData() + bytes.size())
        return std::nullopt; // nothing read, or something after the number
    return value;
}

bool isDone(const records::ProjectRateCard &line)
{
    const auto value = advancementValue(line.advancement);
    return value && *value >= doneAt;
}

double rowOpacity(const records::ProjectRateCard &line)
{
    const auto value = advancementValue(line.advancement);
    return !value || *value < doneAt ? 1.0 : dimmed;
}

bool hiddenByUnitFilter(const records::ProjectRateCard &line, bool filterUnit)
{
    return filterUnit && line.unitType.startsWith(u'u');
}

QString quantityText(const records::ProjectRateCard &line)
{
    if (line.unitType.isEmpty())
        return {};
    // The first character as the user sees it: a letter outside the basic plane is two units.
    const qsizetype length = line.unitType.front().isHighSurrogate() && line.unitType.size() > 1 ? 2 : 1;
    return numberText(line.quantity) + line.unitType.left(length);
}

QStringList categories(const QList<records::ProjectRateCard> &lines)
{
    QStringList out;
    QSet<QString> seen;
    for (const auto &line : lines) {
        if (!seen.contains(line.category)) {
            seen.insert(line.category);
            out.append(line.category);
        }
    }
    return out;
}

QMap<QString, QList<records::ProjectRateCard>> groupRateCardsByCategory(const QList<records::ProjectRateCard> &lines)
{
    QMap<QString, QList<records::ProjectRateCard>> groups;
    for (const auto &line : lines)
        groups[line.category].append(line);
    return groups;
}

QList<Category> column(const QList<records::ProjectRateCard> &lines, bool filterUnit)
{
    const auto groups = groupRateCardsByCategory(lines);
    QList<Category> out;
    for (const QString &name : categories(lines)) {
        const QList<records::ProjectRateCard> group = groups.value(name);
        Category category{name, 1.0, {}};
        const bool allDone = std::all_of(group.cbegin(), group.cend(), [](const auto &l) { return isDone(l); });
        category.titleOpacity = allDone ? dimmed : 1.0;
        for (const auto &line : group) {
            if (!hiddenByUnitFilter(line, filterUnit))
                category.visibleLines.append(line);
        }
        out.append(category);
    }
    return out;
}

} // namespace RateCardLines
