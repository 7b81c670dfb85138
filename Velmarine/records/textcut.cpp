#include "textcut.h"

#include <QTextBoundaryFinder>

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

QString truncatedText(const QString &text, int words, qsizetype characters)
{
    // The word finder reads its whole text when it starts: it is given only a head long
    // enough for the word breaks before the character cut to be those of the whole text.
    const QString head = truncatedToCharacters(text, 2 * characters + 64);
    return truncatedToCharacters(truncatedToWords(head, words), characters);
}
