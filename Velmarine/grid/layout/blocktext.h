#pragma once
// Where the texts of a sprint or a booking block go, worked out without a widget: texts
// wrapped at word boundaries only, narrower only beside a sprint's meeting button, every line
// whole: a line too narrow for its words ends with an ellipsis, a line too low for the block
// is left out (and the line above it ends with an ellipsis when words are left over), and the
// hours written whole or not at all, in a row of their own at the bottom that no text line
// reaches. Coordinates are the block content's own.

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

namespace BlockText {

inline constexpr double padding = 5;     // left and right of the title and second line
inline constexpr double titleTop = 3;    // above the title
inline constexpr double lineSpacing = 1; // between the title and the second line
inline constexpr double hoursFontSize = 8;
inline constexpr double hoursRight = 9;  // from the content's right edge to the hours
inline constexpr double hoursBottom = 5; // from the content's bottom edge to the hours

// The column a text is wrapped into. Lines whose top lies above `besideBottom` end at
// `besideRight` (they sit beside the meeting button), the others at `right`. When the room
// beside the button is too narrow for a few letters, the text starts below the button.
struct Column {
    double left = padding;
    double right = 0;
    double top = titleTop;
    double bottom = 0; // no line starts below it
    double besideRight = 0;
    double besideBottom = 0; // 0: nothing beside
};

// One line of wrapped text: what is drawn (whole words, or words cut short with an ellipsis
// at the end), the box it is drawn in, a line high and within the column, and the width the
// drawn text takes, never more than the box's. `elided`: the text ends with the ellipsis.
struct Line {
    QString text;
    QRectF box;
    double naturalWidth = 0;
    bool elided = false;
};

QList<Line> wrap(const QString &text, const QFont &font, const Column &column);
// Below the last line (the column's top when there is none).
double bottomOf(const QList<Line> &lines, const Column &column);

struct Hours {
    QString text;
    QPointF baseline; // where the text starts, on its baseline
    QRectF box;       // the room the text takes
};
// The hours in the bottom-right corner of content of that size, or nothing when they do not
// fit whole (left of the corner's padding, or digits above the content's top).
std::optional<Hours> placeHours(const QString &text, const QFont &font, QSizeF content);

// A block's title and hours: the hours row is laid out first, in the bottom-right corner, and
// the column ends above it, holding whole lines only, so no line reaches the hours. When the
// title's first line does not fit above the hours, the hours go and the column keeps the
// whole height (an empty title, or one of which not a line fits the block at all, keeps the
// hours whenever they fit). The column given back is the one the title was wrapped in, for
// the lines that follow it.
struct TitleAndHours {
    QList<Line> title;
    Column column;
    std::optional<Hours> hours;
};
TitleAndHours titleAndHours(const QString &title, const QFont &titleFont, Column column, const QString &hours,
                            const QFont &hoursFont, QSizeF content);

// Draws the lines, each clipped to its box (which the text fits).
void draw(QPainter &painter, const QList<Line> &lines);

} // namespace BlockText
