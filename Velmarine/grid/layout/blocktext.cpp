#include "blocktext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace BlockText {

namespace {
// Beside the button, a line narrower than this would show slivers of letters.
constexpr double minimumLetters = 3;
constexpr QChar ellipsis(0x2026);
} // namespace

QList<Line> wrap(const QString &text, const QFont &font, const Column &column)
{
    QList<Line> lines;
    if (text.isEmpty())
        return lines;
    const QFontMetricsF metrics(font);
    double besideBottom = column.besideBottom;
    if (besideBottom != 0 && column.besideRight - column.left < minimumLetters * metrics.averageCharWidth())
        besideBottom = 0;
    // Starts below the button when there is no usable room beside it.
    double y = column.besideBottom > 0 && besideBottom == 0 ? std::max(column.top, column.besideBottom) : column.top;

    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap); // a long word overflows its line instead of breaking
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    const double leading = metrics.leading();
    // Where the text of each line kept starts, for the ellipsis of the last one.
    QList<int> starts;
    qsizetype shownEnd = 0; // past the last character laid out on a kept line
    // The room is tested before a line is made: a line made and left unset would be laid
    // out over the whole rest of the text when the layout ends.
    while (y + leading < column.bottom) { // below it nothing more can show
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        y += leading;
        const double right = y < besideBottom ? column.besideRight : column.right;
        const double width = std::max(right - column.left, 1.0);
        line.setLineWidth(width);
        // A line that would reach below the column is not drawn at all.
        if (y + line.height() > column.bottom)
            break;
        QString words = text.mid(line.textStart(), line.textLength());
        while (!words.isEmpty() && words.back().isSpace())
            words.chop(1);
        const bool tooWide = line.naturalTextWidth() > width;
        if (tooWide)
            words = metrics.elidedText(words, Qt::ElideRight, width);
        // Not even the ellipsis fits: nothing more can be shown legibly.
        if (words.isEmpty())
            break;
        lines.append(
            Line{words, QRectF(column.left, y, width, line.height()), metrics.horizontalAdvance(words), tooWide});
        starts.append(line.textStart());
        shownEnd = line.textStart() + line.textLength();
        y += line.height();
    }
    layout.endLayout();

    // Words left over: the last line takes as much of them as it can and ends with the
    // ellipsis (a line where not even the ellipsis fits gives way to the one above).
    const bool leftOver = !text.mid(shownEnd).trimmed().isEmpty();
    while (leftOver && !lines.isEmpty()) {
        Line &last = lines.last();
        QString rest = text.mid(starts.last()).trimmed();
        rest = metrics.elidedText(rest, Qt::ElideRight, last.box.width());
        if (!rest.isEmpty()) {
            last.elided = rest.endsWith(ellipsis);
            last.text = rest;
            last.naturalWidth = metrics.horizontalAdvance(rest);
            break;
        }
        lines.removeLast();
        starts.removeLast();
    }
    return lines;
}

double bottomOf(const QList<Line> &lines, const Column &column)
{
    return lines.isEmpty() ? column.top : lines.last().box.bottom();
}

std::optional<Hours> placeHours(const QString &text, const QFont &font, QSizeF content)
{
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double right = content.width() - hoursRight;
    const double bottom = content.height() - hoursBottom;
    const QRectF box(right - width, bottom - metrics.height(), width, metrics.height());
    const double baseline = bottom - metrics.descent();
    // Digits reach the cap height above the baseline.
    if (box.left() < padding || baseline - metrics.capHeight() < 0)
        return std::nullopt;
    return Hours{text, QPointF(box.left(), baseline), box};
}

TitleAndHours titleAndHours(const QString &title, const QFont &titleFont, Column column, const QString &hours,
                            const QFont &hoursFont, QSizeF content)
{
    TitleAndHours out;
    const std::optional<Hours> placed = placeHours(hours, hoursFont, content);
    Column above = column;
    if (placed) {
        above.bottom = std::min(column.bottom, placed->box.top());
        out.title = wrap(title, titleFont, above);
        if (title.isEmpty() || !out.title.isEmpty()) {
            out.hours = placed;
            out.column = above;
            return out;
        }
    }
    out.title = wrap(title, titleFont, column);
    out.column = column;
    // Not a line of the title fits the block: its hours show alone, when they fit.
    if (placed && out.title.isEmpty()) {
        out.hours = placed;
        out.column = above;
    }
    return out;
}

void draw(QPainter &painter, const QList<Line> &lines)
{
    const double ascent = QFontMetricsF(painter.font()).ascent();
    for (const Line &line : lines) {
        painter.save();
        painter.setClipRect(line.box, Qt::IntersectClip);
        painter.drawText(QPointF(line.box.left(), line.box.top() + ascent), line.text);
        painter.restore();
    }
}

} // namespace BlockText
