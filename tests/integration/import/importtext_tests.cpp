// The texts of the import's questions: a message cut to its first words or characters, and
// a recurrence rule written out field by field.

#include "importtext.h"
#include "testsupport.h"

using iCalendarParser::ICDateTime;
using iCalendarParser::ICRRule;

namespace {

// One parameter set: the text given to truncatedToWords, the word count n, and the exact text
// expected back.
struct WordsCase {
    const char *text;
    int n;
    const char *expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing
// parameter, so a failure shows the text and the count instead of the struct's raw bytes.
void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << c.text << " / " << c.n;
}

class WordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(WordsTest, KeepsTheTextUpToTheEndOfTheNthWord)
{
    // Both sides go through fromUtf8, so the accented letters and the ellipsis in the literals
    // compare as the same UTF-16 code units.
    EXPECT_EQ(truncatedToWords(QString::fromUtf8(GetParam().text), GetParam().n),
              QString::fromUtf8(GetParam().expected));
}

// These cases pin the edges. An n larger than the number of words returns the whole text ("un
// deux" with 5). Leading spaces are kept and trailing ones dropped ("  un  " with 1 gives "  un").
// A lone ellipsis comes back unchanged, and the empty text stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, WordsTest,
                         ::testing::Values(
                             // Punctuation right after the last kept word goes with what follows.
                             WordsCase{"Point d'avancement, refonte du site", 2, "Point d'avancement"},
                             WordsCase{"un, deux; trois", 2, "un, deux"}, WordsCase{"un deux", 2, "un deux"},
                             WordsCase{"un deux", 5, "un deux"}, WordsCase{"  un  ", 1, "  un"}, WordsCase{"…", 1, "…"},
                             WordsCase{"", 3, ""},
                             // Line breaks and accented words, as in the confirmation's message.
                             WordsCase{"lea, malik\n\nSalle Verrière\n\nle mardi", 4, "lea, malik\n\nSalle Verrière"},
                             // Numbers count as words; a time is two of them.
                             WordsCase{"de 10:00 à 11:30", 3, "de 10:00"},
                             WordsCase{"le 19 janvier 2027", 2, "le 19"}));

// Worked numbers: 250 words "mot1"…"mot250" are joined by ", ". Cutting at 200 keeps mot1 to
// mot200, which leaves 199 separators and so 199 commas. The last check shows that a text of
// exactly 200 words comes back whole.
TEST(TruncatedToWords, ALongMessageIsCutAtTheEndOfItsTwoHundredthWord)
{
    QStringList words;
    for (int i = 1; i <= 250; ++i)
        words.append(QStringLiteral("mot%1").arg(i));
    const QString message = words.join(QStringLiteral(", "));
    const QString cut = truncatedToWords(message, 200);
    // On failure, the last 20 characters are printed so the place of the cut can be seen.
    EXPECT_TRUE(cut.endsWith(QStringLiteral(", mot200"))) << cut.right(20).toStdString();
    EXPECT_EQ(cut.count(u','), 199);
    EXPECT_EQ(truncatedToWords(words.mid(0, 200).join(u' '), 200), words.mid(0, 200).join(u' '));
}

TEST(TruncatedToCharacters, CutsAtTheLimitWithoutSplittingACharacter)
{
    // The limit counts UTF-16 code units: "abcdef" with 4 keeps four letters, and a text shorter
    // than the limit is left as it is.
    EXPECT_EQ(truncatedToCharacters(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(truncatedToCharacters(QStringLiteral("abc"), 4), QStringLiteral("abc"));
    // "😀" takes two code units: the pair is never cut in half.
    const QString smile = QStringLiteral("ab😀c");
    // "ab😀c" is five code units. A limit of 3 would fall between the two halves of the surrogate
    // pair, so only "ab" is kept. A limit of 4 fits the whole pair.
    EXPECT_EQ(truncatedToCharacters(smile, 3), QStringLiteral("ab"));
    EXPECT_EQ(truncatedToCharacters(smile, 4), QStringLiteral("ab😀"));
}

// truncatedText must give exactly what cutting by words and then by characters gives. This is
// checked on four texts: a huge word list, one 3000-letter word followed by " b", two short words,
// and the empty text.
TEST(TruncatedText, AHugeTextIsCutAsIfWholeByWordsThenCharacters)
{
    QStringList words;
    // 300,000 words make the input far larger than both limits, so the single call must still
    // agree with the two-step cut.
    for (int i = 0; i < 300'000; ++i)
        words.append(QStringLiteral("mot%1").arg(i));
    const QString many = words.join(QStringLiteral(", "));
    const QString longWords = QString(3000, u'a') + QStringLiteral(" b");
    for (const QString &text : {many, longWords, QStringLiteral("un, deux"), QString()}) {
        SCOPED_TRACE(text.left(20).toStdString());
        EXPECT_EQ(truncatedText(text, 200, 2000), truncatedToCharacters(truncatedToWords(text, 200), 2000));
    }
    // Here the words start at mot0, so the 200th word, and the end of the cut, is mot199.
    EXPECT_TRUE(truncatedText(many, 200, 2000).endsWith(QStringLiteral(", mot199")));
    // longWords has only two words, so the word cut keeps it whole. The character cut at 2000 then
    // leaves just the first 2000 letters 'a'.
    EXPECT_EQ(truncatedText(longWords, 200, 2000), QString(2000, u'a'));
}

// fromUcs4 turns a code point above U+FFFF into its surrogate pair, so each test character is
// inserted as one whole character.
QString fromCodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

TEST(ImportedText, FormatCharactersAndControlsAreRemovedButTheZeroWidthJoiner)
{
    struct Case {
        const char *name;
        std::initializer_list<char32_t> removed;
    };
    // Each listed code point goes into the text several times. For importedText it sits inside a
    // word and at the end. For importedLine it sits at the start, in the middle and twice in a
    // row. Every time, the result must be the same text with the character gone.
    const Case cases[] = {
        {"zero-width space and non-joiner, word joiner", {0x200B, 0x200C, 0x2060}},
        {"byte order mark, soft hyphen, Mongolian vowel separator", {0xFEFF, 0x00AD, 0x180E}},
        {"invisible operators", {0x2061, 0x2062, 0x2063, 0x2064}},
        {"interlinear annotation marks", {0xFFF9, 0xFFFA, 0xFFFB}},
        {"tag characters, the whole block", {0xE0000, 0xE0001, 0xE0020, 0xE0041, 0xE0042, 0xE0061, 0xE007E, 0xE007F}},
        {"format characters beyond the tags", {0x110BD, 0x1BCA0, 0x1D173, 0x13430}},
        {"number signs of Arabic and Syriac", {0x0600, 0x06DD, 0x070F}},
        // Removed since the last round.
        {"directional marks and controls",
         {0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x061C}},
        {"line and paragraph separators", {0x2028, 0x2029}},
        {"C0, DEL and C1 controls", {0x00, 0x07, 0x1B, 0x7F, 0x85, 0x9B}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char32_t removed : c.removed) {
            SCOPED_TRACE(QString::number(removed, 16).toStdString());
            const QString ch = fromCodePoint(removed);
            EXPECT_EQ(importedText(QStringLiteral("Ré") + ch + QStringLiteral("union") + ch),
                      QStringLiteral("Réunion"));
            EXPECT_EQ(importedLine(ch + QStringLiteral("Salle ") + ch + ch + QStringLiteral("4")),
                      QStringLiteral("Salle 4"));
        }
    }
    // Tags spelling "AB" after a flag leave the flag alone: the text hidden in them is gone.
    EXPECT_EQ(importedText(QStringLiteral("\U0001F3F4\U000E0041\U000E0042\U000E007F ok")),
              QStringLiteral("\U0001F3F4 ok"));
    // Every format character there is, but the joiner.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // This loop scans every code point. For each one Qt classifies as Other_Format, except
        // U+200D (the zero-width joiner), it checks that the character disappears between "a" and
        // "b". std::hex prints the failing code point in hexadecimal.
        if (QChar::category(c) == QChar::Other_Format && c != 0x200D) {
            EXPECT_EQ(importedText(QStringLiteral("a") + fromCodePoint(c) + QStringLiteral("b")), QStringLiteral("ab"))
                << std::hex << unsigned(c);
        }
    }
}

TEST(ImportedText, WhatShowsStaysWithTheJoinersOfEmojiSequences)
{
    // Texts that importedText must return unchanged: emoji linked by the joiner, a skin-tone
    // modifier, a pair of regional letters, tabs and CR LF breaks, right-to-left and other
    // scripts, a symbol outside the first plane, and the empty string.
    const QString kept[] = {
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 famille"), // joined by U+200D
        QStringLiteral("\U0001F469\U0001F3FD\u200D\U0001F4BB dev"),           // a skin tone, a profession
        QStringLiteral("\U0001F1EB\U0001F1F7 Paris"),                         // a flag of two regional letters
        QStringLiteral("Réunion\tà 10h\nSalle 4\r\n"),                        // tabs and line breaks
        QStringLiteral("العربية עברית 中文 हिन्दी"),
        QStringLiteral("\U0001D11E clé de sol"),
        QString(),
    };
    for (const QString &text : kept) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(importedText(text), text);
    }
    // A surrogate without its pair is no format character: it stays as it is.
    const QString lone = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDC68);
    EXPECT_EQ(importedText(lone), lone);
    EXPECT_EQ(importedText(lone + QChar(0x200B)), lone);
}

// Every line of a dump (each ends with "\n").
QStringList dumpLines(const ICRRule &rule)
{
    // Every dump line ends in "\n", so splitting leaves one empty piece at the end, which
    // removeLast drops. An empty dump splits into a single empty string, which is also dropped,
    // giving an empty list.
    const QString dump = mirrorDescription(rule);
    EXPECT_TRUE(dump.isEmpty() || dump.endsWith(u'\n'));
    QStringList lines = dump.split(u'\n');
    lines.removeLast();
    return lines;
}

TEST(MirrorDescription, OneLinePerFieldInTheRuleOrder)
{
    // The expected dump puts the BYDAY lines before frequency and interval, although the rule text
    // starts with FREQ. The fields come out in a fixed order that does not follow the text.
    const auto rule = ICRRule::fromValue(u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR");
    ASSERT_TRUE(rule);
    EXPECT_EQ(mirrorDescription(*rule),
              QStringLiteral("byDay: dayOfWeek: monday\nbyDay: dayOfWeek: friday\nfrequency: weekly\ninterval: 2\n"));

    // Every field, written in a shuffled order: the dump keeps the rule's own order.
    const auto full = ICRRule::fromValue(u"WKST=SU;COUNT=3;BYSETPOS=-1;BYWEEKNO=20;BYSECOND=5;BYMONTH=1,13;"
                                         u"BYMINUTE=30;BYHOUR=9;BYYEARDAY=100;BYMONTHDAY=-1;BYDAY=1MO,-1FR;"
                                         u"FREQ=MONTHLY;INTERVAL=1");
    ASSERT_TRUE(full);
    // The expected lines run in alphabetical order of the field names. A BYDAY item with an
    // ordinal takes two lines (week, then dayOfWeek), and each value of a list such as
    // BYMONTH=1,13 gets a line of its own.
    EXPECT_EQ(dumpLines(*full),
              (QStringList{"byDay: week: 1", "dayOfWeek: monday", "byDay: week: -1", "dayOfWeek: friday",
                           "byDayOfMonth: -1", "byDayOfYear: 100", "byHour: 9", "byMinute: 30", "byMonth: 1",
                           "byMonth: 13", "bySecond: 5", "bySetPos: -1", "byWeekOfYear: 20", "count: 3",
                           "frequency: monthly", "interval: 1", "startOfWorkweek: sunday"}));
}

TEST(MirrorDescription, AsManyEntriesAsWantedFromTheBeginning)
{
    const auto rule = ICRRule::fromValue(u"FREQ=MONTHLY;BYDAY=1MO,2TU;BYMONTHDAY=1,2,3;COUNT=4");
    ASSERT_TRUE(rule);
    const QString whole = mirrorDescription(*rule);
    // A BYDAY item with an ordinal is one entry over two lines.
    EXPECT_EQ(mirrorDescription(*rule, 1), QStringLiteral("byDay: week: 1\ndayOfWeek: monday\n"));
    EXPECT_EQ(mirrorDescription(*rule, 3), QStringLiteral("byDay: week: 1\ndayOfWeek: monday\n"
                                                          "byDay: week: 2\ndayOfWeek: tuesday\nbyDayOfMonth: 1\n"));
    EXPECT_EQ(mirrorDescription(*rule, 7), whole);
    EXPECT_EQ(mirrorDescription(*rule, 100), whole);
    EXPECT_TRUE(whole.endsWith(QStringLiteral("count: 4\nfrequency: monthly\n")));
    EXPECT_EQ(mirrorDescription(*rule, 0), QString());
}

TEST(MirrorDescription, AnEndOfTheRuleStaysOnOneLineAndEmptyListsGiveNothing)
{
    // BYDAY= with an empty list produces no line at all. UNTIL in UTC stays a single line carrying
    // both the date and its type.
    const auto rule = ICRRule::fromValue(u"FREQ=DAILY;BYDAY=;UNTIL=20270325T083000Z");
    ASSERT_TRUE(rule);
    EXPECT_EQ(dumpLines(*rule), (QStringList{"frequency: daily", "until: date: 2027-03-25T08:30:00Z, type: dateTime"}));

    // This rule is built in code, with an until that carries a zone. The dump still writes the
    // instant in UTC and appends the tzId.
    ICRRule zoned(ICRRule::Frequency::yearly);
    zoned.setUntil(ICDateTime::fromDateTime(utc(2027, 1, 1, 23), QStringLiteral("Europe/Paris")));
    EXPECT_EQ(dumpLines(zoned), (QStringList{"frequency: yearly",
                                             "until: date: 2027-01-01T23:00:00Z, type: dateTime, tzId: Europe/Paris"}));
}

} // namespace
