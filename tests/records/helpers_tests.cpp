// Number texts, colours, links, HTML and the query-text lists.

#include "debugtext.h"
#include "diagnostics.h"
#include "hexcolor.h"
#include "htmltext.h"
#include "meetinglinks.h"
#include "numbertext.h"
#include "queryutils.h"
#include "testsupport.h"

TEST(NumberText, WholeNumbersWithoutDecimals)
{
    // Whole values lose their decimals: 3.0 gives "3" and -2.0 gives "-2". Other values keep one
    // decimal. 0.9999 is not whole, so it rounds to "1.0" and keeps its decimal. 1.25 is expected
    // as "1.2", not "1.3", which pins how an exact half is rounded.
    EXPECT_EQ(numberText(3.0), QStringLiteral("3"));
    EXPECT_EQ(numberText(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(numberText(0.9999), QStringLiteral("1.0"));
    EXPECT_EQ(numberText(-2.0), QStringLiteral("-2"));
    EXPECT_EQ(numberText(1.25), QStringLiteral("1.2"));
}

TEST(Colours, HexStringTruncatesAndClamps)
{
    // Components are truncated, not rounded: green 0.5 × 255 = 127.5 becomes 127, written 7F.
    EXPECT_EQ(hexString(QColor::fromRgbF(1, 0.5f, 0)), QStringLiteral("FF7F00"));
    EXPECT_EQ(hexString(QColor(0x1E, 0x90, 0xFF)), QStringLiteral("1E90FF"));
    // An invalid QColor is expected to give six zeros rather than an empty text. Out-of-range
    // components are clamped: -0.5 gives 00, 1.5 gives FF, and 0.25 × 255 = 63.75 truncates to 3F.
    EXPECT_EQ(hexString(QColor()), QStringLiteral("000000"));
    // An extended-range colour never gives more than six digits.
    EXPECT_EQ(hexString(QColor::fromRgbF(-0.5f, 1.5f, 0.25f)), QStringLiteral("00FF3F"));
}

// A colour given in another model is converted to RGB first: the digits are those of the
// colour shown, not of its HSV, HSL or CMYK components.
TEST(Colours, HexStringOfAColourThatIsNotRgbIsThatOfItsRgbForm)
{
    // Each case carries a name that SCOPED_TRACE adds to any failure message, so a failing row can
    // be told from the others.
    struct Case {
        const char *name;
        QColor colour;
        const char *expected;
    };
    // Hue 30 at full saturation and value gives the same FF7F00 as the RGB orange above. For the
    // CMYK grey, key 0.5 leaves 0.5 × 255 = 127.5 on each channel, truncated to 7F as in the RGB
    // case.
    const Case cases[] = {
        {"hsv orange", QColor::fromHsv(30, 255, 255), "FF7F00"},
        {"hsl blue", QColor::fromHslF(2.0f / 3.0f, 1, 0.5f), "0000FF"},
        {"cmyk red", QColor::fromCmyk(0, 255, 255, 0), "FF0000"},
        {"cmyk grey", QColor::fromCmykF(0, 0, 0, 0.5f), "7F7F7F"},
        {"invalid", QColor(), "000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hexString(c.colour), QString::fromLatin1(c.expected));
    }
}

TEST(Colours, ColorFromHexReadsSixCharacters)
{
    struct Case {
        const char *text;
        QColor expected;
    };
    // Black is what the cases expect for any text that cannot be read.
    const QColor black(0, 0, 0);
    // The rows fix these rules. Every '#' is dropped, so "#12#34#56" reads as 123456. What remains
    // must be six characters: five in "#1E90F" or eight in "1E90FF00" give black. Of those six,
    // only the hex digits before the first other character count: "12zz34" gives 0x000012 and
    // "zz1234" gives 0. "0x1E90" is expected as 0x001E90.
    const Case cases[] = {
        {"#1E90FF", QColor(0x1E, 0x90, 0xFF)},
        {"1E90FF", QColor(0x1E, 0x90, 0xFF)},
        {"1e90ff", QColor(0x1E, 0x90, 0xFF)},
        {"#1E90F", black},
        {"", black},
        {"12zz34", QColor(0, 0, 0x12)},
        {"0x1E90", QColor(0, 0x1E, 0x90)},
        {"#12#34#56", QColor(0x12, 0x34, 0x56)},
        {"zz1234", black},
        {"1E90FF00", black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QColor got = colorFromHex(QString::fromLatin1(c.text));
        EXPECT_EQ(got.rgb(), c.expected.rgb());
        // QColor::rgb() reports an opaque alpha whatever the colour holds, so the alpha is checked
        // on its own.
        EXPECT_EQ(got.alpha(), 255);
    }
    // Reading and writing agree.
    EXPECT_EQ(hexString(colorFromHex(QStringLiteral("A1B2C3"))), QStringLiteral("A1B2C3"));
}

TEST(MeetingLinks, FirstLinkNamingAMeetingService)
{
    struct Case {
        const char *text;
        const char *expected; // nullptr: no link
    };
    const Case cases[] = {
        {"Salut https://Teams.example.com/x puis https://zoom.us/j/123 merci", "https://zoom.us/j/123"},
        {"Rejoindre: https://meet.google.com/abc-defg-hij.", "https://meet.google.com/abc-defg-hij"},
        {"voir www.visio.example.org/room ici", "http://www.visio.example.org/room"},
        {"https://example.com/doc et https://acme.webex.com/meet/x", "https://acme.webex.com/meet/x"},
        {"pas de lien ici, meet zoom teams", nullptr},
        {"https://example.com/only", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The result is optional: empty when no link qualifies, as for the empty text.
        const auto link = firstMeetingLink(QString::fromUtf8(c.text));
        if (!c.expected) {
            EXPECT_FALSE(link.has_value());
        } else {
            ASSERT_TRUE(link.has_value());
            EXPECT_EQ(link->toString(), QString::fromUtf8(c.expected));
        }
    }
}

// Outside text in a diagnostic line: control characters, the line separators and the
// bidirectional controls become escapes; everything else, other scripts included, stays.
TEST(DiagnosticText, OutsideTextCannotStartALineOrDriveTheTerminal)
{
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Pâques"), QStringLiteral("Pâques")},
        {QStringLiteral("Noël 🎄 עברית"), QStringLiteral("Noël 🎄 עברית")},
        {QStringLiteral("a\r\n❌ Trousseau : x"), QStringLiteral("a\\r\\n❌ Trousseau : x")},
        {QStringLiteral("\x1b[2J\x1b]0;t\x07"), QStringLiteral("\\u{1b}[2J\\u{1b}]0;t\\u{7}")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\\there")},
        {QString(QChar(0)) + u'z', QStringLiteral("\\u{0}z")},
        {QStringLiteral("del\x7f c1\u0085\u009b"), QStringLiteral("del\\u{7f} c1\\u{85}\\u{9b}")},
        {QStringLiteral("a\u202eb\u2066c\u2069d\u202ae"), QStringLiteral("a\\u{202e}b\\u{2066}c\\u{2069}d\\u{202a}e")},
        {QStringLiteral("l\u2028p\u2029"), QStringLiteral("l\\u{2028}p\\u{2029}")},
        {QStringLiteral("a\u200eb"), QStringLiteral("a\u200eb")}, // a mark, not an override
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE takes a std::string here, so the QString is converted for the trace.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Diagnostics::outside(c.text), c.expected);
    }
    // Quoted debug texts (people lists, message maps) escape the same characters.
    EXPECT_EQ(DebugText::text(QStringLiteral("x\u202ey")), QStringLiteral("\"x\\u{202e}y\""));
}

TEST(HtmlToPlainText, PlainCharactersTrimmed)
{
    // Surrounding whitespace, including the newline inside the literal, is trimmed. Inline tags
    // leave only their text.
    EXPECT_EQ(htmlToPlainText(QStringLiteral("  <p>Bonjour <b>à</b> tous</p>\n ")), QStringLiteral("Bonjour à tous"));
    // A <br> becomes a newline between the two lines.
    EXPECT_EQ(htmlToPlainText(QStringLiteral("<div>ligne 1<br>ligne 2</div>")), QStringLiteral("ligne 1\nligne 2"));
    EXPECT_EQ(htmlToPlainText(QStringLiteral("sans balise")), QStringLiteral("sans balise"));
    // External resources are ignored, their text alternative aside.
    EXPECT_EQ(htmlToPlainText(QStringLiteral("<img src=\"file:///etc/passwd\">ok")).trimmed().right(2),
              QStringLiteral("ok"));
}

TEST(QueryText, QuotedListEscapesBackslashesThenQuotes)
{
    // Items are joined with a bare comma: ["ab","cd"] is 1 + 4 + 1 + 4 + 1 = 11 characters, which
    // the next check counts.
    EXPECT_EQ(QueryUtils::quotedList({"ab", "cd"}), QStringLiteral(R"(["ab","cd"])"));
    EXPECT_EQ(QueryUtils::quotedList({"ab", "cd"}).size(), 11);
    // A quote inside an item is escaped with one backslash.
    EXPECT_EQ(QueryUtils::quotedList({"a\"b"}), QStringLiteral(R"(["a\"b"])"));
    EXPECT_EQ(QueryUtils::quotedList({"x\\"}), QStringLiteral(R"(["x\\"])"));
    // Backslashes are escaped before quotes. A backslash already in the text is doubled and the
    // quote gets one of its own, so a\"b becomes a\\\"b. Escaping quotes first would double the
    // backslash added for the quote.
    EXPECT_EQ(QueryUtils::quotedList({"a\\\"b"}), QStringLiteral(R"(["a\\\"b"])"));
    // Only backslashes and quotes are escaped here: a line feed and non-ASCII text pass through
    // unchanged.
    EXPECT_EQ(QueryUtils::quotedList({"l\nf", " é "}), QStringLiteral("[\"l\nf\",\" é \"]"));
    EXPECT_EQ(QueryUtils::quotedList({}), QStringLiteral("[]"));
    // quoted escapes the quote, so the brackets, braces and # after it stay inside the one string
    // literal.
    EXPECT_EQ(QueryUtils::quoted(QStringLiteral(R"("]) { id } #)")), QStringLiteral(R"("\"]) { id } #")"));
}

TEST(QueryText, StandardListFormWithBlankAfterComma)
{
    // standardList puts a blank after each comma, unlike quotedList.
    EXPECT_EQ(QueryUtils::standardList({"p1", "p2"}), QStringLiteral(R"(["p1", "p2"])"));
    EXPECT_EQ(QueryUtils::standardList({}), QStringLiteral("[]"));
    // The single quote is escaped too, as \'.
    EXPECT_EQ(QueryUtils::standardList({"a\"b'c\\d"}), QStringLiteral(R"(["a\"b\'c\\d"])"));
    EXPECT_EQ(QueryUtils::standardList({QStringLiteral("t\tn\nr\r0") + QChar(0) + QChar(0x1b)}),
              QStringLiteral(R"(["t\tn\nr\r0\0\u{1b}"])"));
    // Non-ASCII letters are kept as they are.
    EXPECT_EQ(QueryUtils::standardList({"José"}), QStringLiteral("[\"José\"]"));
}
