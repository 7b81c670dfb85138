#pragma once
// What the rate-card column shows of a project's lines, without widgets: the categories in
// order of first appearance, the lines of each, the "unités" filter, the progress dimming and
// the row text.

#include "records.h"

#include <QMap>
#include <optional>

namespace RateCardLines {

// A line's progress from its `advancement` text, read in the C locale: the whole text must be
// the number (no blank around it, a point before any fraction); signs, exponents, infinity,
// not-a-number and hexadecimal forms are read as the C library reads them. Nothing otherwise.
std::optional<double> advancementValue(const QString &text);

// At 95 or more. A text that is no number is not done; not-a-number is not done either.
bool isDone(const records::ProjectRateCard &line);
// 0.3 unless the progress is unreadable or below 95 (so not-a-number dims its row).
double rowOpacity(const records::ProjectRateCard &line);

// Hidden while the filter is on when `unitType` begins with a lower-case "u" (a capital U is not).
bool hiddenByUnitFilter(const records::ProjectRateCard &line, bool filterUnit);

// `numberText` of the quantity followed by the unit's first character ("1.5j", "2j"); empty
// when the line has no unit type.
QString quantityText(const records::ProjectRateCard &line);

// The distinct categories in order of first appearance (exact comparison).
QStringList categories(const QList<records::ProjectRateCard> &lines);
// Each category's lines, in input order.
QMap<QString, QList<records::ProjectRateCard>> groupRateCardsByCategory(const QList<records::ProjectRateCard> &lines);

// One category of the column as shown.
struct Category {
    QString title;
    double titleOpacity = 1; // 0.3 when every line of the category (hidden or not) is done
    QList<records::ProjectRateCard> visibleLines;
};
// The column's categories, in order; each with the lines the filter leaves.
QList<Category> column(const QList<records::ProjectRateCard> &lines, bool filterUnit);

} // namespace RateCardLines
