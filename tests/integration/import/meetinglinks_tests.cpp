// What the import reads in an invitation besides its dates: the video-meeting link of a
// description (every kind of prefix) and the IANA zone of a Windows zone name.

#include "icsparser.h"
#include "testsupport.h"

namespace {

// A description and the link that visioURL should return from it.
struct LinkCase {
    const char *name;
    const char *description;
    const char *expected; // nullptr: none
};

void PrintTo(const LinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class VisioUrlTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(VisioUrlTest, FindsTheFirstMeetingLinkAsWritten)
{
    const LinkCase &c = GetParam();
    // CapturedLines collects what is printed during the call. Each lookup must print exactly one
    // "URL visio: " line, naming the link or "nil" when nothing was found.
    CapturedLines lines;
    const std::optional<QString> found = ICSParser::visioURL(QString::fromUtf8(c.description));
    const std::optional<QString> expected =
        c.expected ? std::optional<QString>(QString::fromUtf8(c.expected)) : std::nullopt;
    EXPECT_EQ(found, expected);
    EXPECT_EQ(lines.lines(),
              QStringList{QStringLiteral("URL visio: ") + (expected ? *expected : QStringLiteral("nil"))});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VisioUrlTest,
    ::testing::Values(
        LinkCase{"web page then Teams", "Voir https://www.example.com/page puis https://teams.microsoft.com/l/abc",
                 "https://teams.microsoft.com/l/abc"},
        LinkCase{"prefix 2 in capitals", "Lien : https://MEET.google.com/qxv-hrtm-ftk.",
                 "https://MEET.google.com/qxv-hrtm-ftk."},
        LinkCase{"prefix 3", "https://zoomus.example/j/1", "https://zoomus.example/j/1"},
        LinkCase{"prefix 4 with a path", "https://zoom.us/j/845?pwd=x", "https://zoom.us/j/845?pwd=x"},
        LinkCase{"prefix 4 alone", "rejoindre https://zoom.us", "https://zoom.us"},
        LinkCase{"prefix 5: sub-domain and path", "https://us06web.zoom.us/j/84512345678?pwd=aB.1",
                 "https://us06web.zoom.us/j/84512345678?pwd=aB.1"},
        LinkCase{"prefix 5: sub-domains with dots", "https://a.b.zoom.us", "https://a.b.zoom.us"},
        LinkCase{"prefix 6: sub-domain and slash", "https://x.zoom.us/", "https://x.zoom.us/"},
        LinkCase{"a plain prefix is a plain start", "https://meetingroom.example.org/r",
                 "https://meetingroom.example.org/r"},
        LinkCase{"scheme in capitals is no link", "HTTPS://teams.microsoft.com/l/abc", nullptr},
        LinkCase{"http matches no prefix", "http://teams.microsoft.com/l/abc", nullptr},
        LinkCase{"no sub-domain before the dot", "https://.zoom.us/j/1", nullptr},
        LinkCase{"prefix 3 takes any host beginning with zoom", "https://zoom.usx.example/j",
                 "https://zoom.usx.example/j"},
        LinkCase{"other domain", "https://webex.example.com/meet", nullptr},
        LinkCase{"the first of two", "https://meet.jit.si/A et https://teams.microsoft.com/B", "https://meet.jit.si/A"},
        LinkCase{"ends at an escaped line break", "https://meet.google.com/abc-defg-hij\\nAide : https://support",
                 "https://meet.google.com/abc-defg-hij"},
        LinkCase{"ends at a port", "https://meet.example.org:8443/r", "https://meet.example.org"},
        LinkCase{"ends at #", "https://teams.example/r#frag", "https://teams.example/r"},
        LinkCase{"ends at @", "https://meet@evil.example", "https://meet"},
        LinkCase{"ends at quote and bracket", "<a href=\"https://zoom.us/j/9\">", "https://zoom.us/j/9"},
        LinkCase{"nothing", "Réunion sans lien", nullptr}));

TEST(VisioUrl, TheMeetingServiceIsASettingAndAnEmptyOneNamesNoService)
{
    const QString text = QStringLiteral("https://www.example.com/a https://visio.velmarine.example/salle");
    // The second argument adds a meeting domain. It is trimmed and compared without regard to
    // case, so " VELMARINE.example " still finds visio.velmarine.example.
    EXPECT_EQ(ICSParser::visioURL(text, QStringLiteral("velmarine.example")),
              QStringLiteral("https://visio.velmarine.example/salle"));
    EXPECT_EQ(ICSParser::visioURL(text, QStringLiteral(" VELMARINE.example ")),
              QStringLiteral("https://visio.velmarine.example/salle"));
    // Without the extra domain, neither link in this text matches a built-in prefix, so nothing is
    // found.
    EXPECT_EQ(ICSParser::visioURL(text), std::nullopt);
    // An empty domain would make every https link a meeting link.
    EXPECT_EQ(ICSParser::visioURL(text, QString()), std::nullopt);
    EXPECT_EQ(ICSParser::visioURL(QStringLiteral("https://zoom.us/j/1"), QString()),
              QStringLiteral("https://zoom.us/j/1"));
    // The domain is text, not a pattern.
    EXPECT_EQ(ICSParser::visioURL(QStringLiteral("https://a.velmarineXexample/r"), QStringLiteral("velmarine.example")),
              std::nullopt);
}

TEST(TZConvert, WindowsNamesMapToTheIdentifiersOfTheGeneratedTable)
{
    // ianaIdentifier looks names up by exact key. Anything that is not a key is returned
    // unchanged: an IANA name, a different case, a trailing space, a zone missing from the table,
    // or the empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"Romance Standard Time", "Europe/Paris"},
        {"W. Europe Standard Time", "Europe/Berlin"},
        {"UTC-11", "Etc/GMT+11"},
        // Frozen at the table's release, where later ones differ.
        {"Mountain Standard Time (Mexico)", "America/Chihuahua"},
        {"UTC", "Etc/GMT"},
        {"India Standard Time", "Asia/Calcutta"},
        {"Nepal Standard Time", "Asia/Katmandu"},
        {"Greenland Standard Time", "America/Godthab"},
        {"FLE Standard Time", "Europe/Kiev"},
        // Not keys: unchanged.
        {"Europe/Paris", "Europe/Paris"},
        {"romance standard time", "romance standard time"},
        {"Romance Standard Time ", "Romance Standard Time "},
        {"South Sudan Standard Time", "South Sudan Standard Time"},
        {"Yukon Standard Time", "Yukon Standard Time"},
        {"", ""},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(ICSParser::TZConvert::ianaIdentifier(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
    // The table holds 137 Windows zone names.
    EXPECT_EQ(ICSParser::TZConvert::windowsZoneTable().size(), 137);
}

} // namespace
