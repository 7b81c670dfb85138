#pragma once
// Long texts cut for showing: to a number of words, to a number of characters, or both. Each
// reads no further into the text than the cut needs, so a text of megabytes costs no more
// than a short one.

#include <QString>

// The text from its start to the end of its n-th word (n at least 1), as the word breaks of
// the text's script count words (punctuation and blanks are no words); what follows is
// dropped, without an ellipsis. The whole text when it has fewer words.
QString truncatedToWords(const QString &text, int n);

// At most n characters (UTF-16 units), never cutting a character in two.
QString truncatedToCharacters(const QString &text, qsizetype n);

// Cut to `words` words, then to `characters` characters.
QString truncatedText(const QString &text, int words, qsizetype characters);
