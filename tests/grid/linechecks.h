#pragma once
// Checks of a block's laid-out texts: what the lines show reads as the text (whole words, a
// word cut short only before an ellipsis, words left out only behind one), and every line is
// whole, a full line high and no wider than its box, within the room it was given.

#include "blocktext.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace LineChecks {

inline constexpr QChar ellipsis(0x2026);

inline QStringList words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The lines read as `text`: its words in order and whole, but the last word of a line that
// ends with the ellipsis, which may be cut short (a word too wide for its line, or the last
// line when words are left over); words may be missing at the end only when the last line
// ends with the ellipsis. No line at all (no room for one) reads as nothing drawn.
inline testing::AssertionResult readAs(const QList<BlockText::Line> &lines, const QString &text)
{
    const QStringList all = words(text);
    qsizetype next = 0;
    for (const BlockText::Line &line : lines) {
        QString shown = line.text;
        const bool elided = shown.endsWith(ellipsis);
        if (elided != line.elided)
            return testing::AssertionFailure() << '"' << line.text.toStdString() << "\" says elided " << line.elided;
        if (elided)
            shown.chop(1);
        const QStringList lineWords = words(shown);
        // Not even a letter of a word too wide for its line: the ellipsis stands for it.
        if (elided && lineWords.isEmpty())
            ++next;
        for (qsizetype k = 0; k < lineWords.size(); ++k, ++next) {
            if (next >= all.size())
                return testing::AssertionFailure() << '"' << line.text.toStdString() << "\" shows more than the text";
            const bool cutShort = elided && k == lineWords.size() - 1 && !shown.endsWith(QLatin1Char(' '));
            if (cutShort ? !all[next].startsWith(lineWords[k]) : lineWords[k] != all[next])
                return testing::AssertionFailure()
                       << '"' << line.text.toStdString() << "\" does not read as \"" << text.toStdString() << '"';
        }
    }
    if (!lines.isEmpty() && next < all.size() && !lines.last().elided)
        return testing::AssertionFailure() << "words of \"" << text.toStdString() << "\" left out without an ellipsis";
    return testing::AssertionSuccess();
}

// Every line is a full line of `font` high, its text no wider than its box, and its box
// within `room`.
inline testing::AssertionResult wholeWithin(const QList<BlockText::Line> &lines, const QFont &font, const QRectF &room)
{
    const double height = QFontMetricsF(font).height();
    for (const BlockText::Line &line : lines) {
        const auto fail = [&] {
            return testing::AssertionFailure()
                   << '"' << line.text.toStdString() << "\" in (" << line.box.left() << ", " << line.box.top() << ", "
                   << line.box.width() << " × " << line.box.height() << "), text " << line.naturalWidth << " wide";
        };
        if (line.box.height() < height - 0.01 || line.naturalWidth > line.box.width() + 0.01)
            return fail() << ": not whole";
        if (line.box.left() < room.left() - 0.01 || line.box.top() < room.top() - 0.01 ||
            line.box.right() > room.right() + 0.01 || line.box.bottom() > room.bottom() + 0.01)
            return fail() << ": outside (" << room.left() << ", " << room.top() << ", " << room.width() << " × "
                          << room.height() << ")";
    }
    return testing::AssertionSuccess();
}

} // namespace LineChecks
