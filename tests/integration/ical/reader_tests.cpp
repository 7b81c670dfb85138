// The reader's lines, components, lookups, calendar and event records. This program runs
// under Europe/Paris and America/New_York.

#include "icaltest.h"

using namespace iCalendarParser;

namespace {

// Expected property line written as two UTF-8 literals, so case tables stay short; the second
// pairs() overload turns a list of them into the same shape as the reader's output.
struct Line {
    const char *name;
    const char *value;
};

// Flattens unfolded lines into name and value string pairs, in order and with duplicates, so a
// whole result compares to a table in one EXPECT_EQ and a mismatch prints as readable text.
QList<std::pair<QString, QString>> pairs(const ICPropertyLines &lines)
{
    QList<std::pair<QString, QString>> out;
    for (const ICPropertyLine &line : lines)
        out.append({line.name().toString(), line.value().toString()});
    return out;
}

// Builds the expected side from literals; fromUtf8 keeps accented and other non-ASCII characters
// equal to what the reader returns.
QList<std::pair<QString, QString>> pairs(std::initializer_list<Line> lines)
{
    QList<std::pair<QString, QString>> out;
    for (const Line &line : lines)
        out.append({QString::fromUtf8(line.name), QString::fromUtf8(line.value)});
    return out;
}

} // namespace

// Leading colons are skipped first, then the name ends at the first colon outside quotes and the
// value keeps any later colons, so "::a:b" gives "a" and "b". A text with no colon, or whose name
// or value comes out empty, gives no line at all.
TEST(UnfoldLines, CutsNamesAndValuesAtTheFirstColonOutsideQuotesAfterLeadingColons)
{
    struct Case {
        const char *text;
        std::initializer_list<Line> lines;
    };
    const Case cases[] = {
        {"NAME:a:b", {{"NAME", "a:b"}}},
        {"NAME::b", {{"NAME", ":b"}}},
        {"NAME::", {{"NAME", ":"}}},
        {":a:b", {{"a", "b"}}},
        {"::a:b", {{"a", "b"}}},
        {"DTSTART;TZID=Europe/Paris:20240115T100000", {{"DTSTART;TZID=Europe/Paris", "20240115T100000"}}},
        // Dropped: no value, no name, no colon, empty.
        {"NAME:", {}},
        {":value", {}},
        {"::value", {}},
        {"no colon", {}},
        {"", {}},
        {":::", {}},
        // A lone LF or CR stays inside its line.
        {"A:x\ny\rz", {{"A", "x\ny\rz"}}},
        // No trimming, no case folding, no unescaping; a colon inside quotes ends no name.
        {" summary ;x=\"a:b\": v\\,w ", {{" summary ;x=\"a:b\"", " v\\,w "}}},
    };
    // Each case runs twice, bare and with a closing CR LF, so the last line must come out the same
    // whether or not a line break ends the text; SCOPED_TRACE names the failing case since all
    // cases share one loop.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pairs(ICParser::unfoldLines(QString::fromUtf8(c.text))), pairs(c.lines));
        EXPECT_EQ(pairs(ICParser::unfoldLines(QString::fromUtf8(c.text) + QStringLiteral("\r\n"))), pairs(c.lines));
    }
}

// A fold is CR LF followed by one space or tab; those three characters go and what stands on
// either side is joined, even inside a name.
TEST(UnfoldLines, JoinsFoldsWrittenWithASpaceOrATab)
{
    struct Case {
        const char *text;
        std::initializer_list<Line> lines;
    };
    const Case cases[] = {
        {"DESCRIPTION:abc\r\n def\r\nX:1", {{"DESCRIPTION", "abcdef"}, {"X", "1"}}},
        {"DESCRIPTION:abc\r\n\tdef\r\nX:1", {{"DESCRIPTION", "abcdef"}, {"X", "1"}}},
        // Only the one blank after the break goes.
        {"A:a\r\n  b", {{"A", "a b"}}},
        // A fold inside the name, and several in a row.
        {"SUMM\r\n ARY:x\r\n y\r\n\tz", {{"SUMMARY", "xyz"}}},
        // A fold right after the colon carries the value.
        {"A:\r\n v", {{"A", "v"}}},
        // CR CR LF SPACE: the fold is the last three characters; the first CR stays.
        {"A:x\r\r\n y", {{"A", "x\ry"}}},
        // A bare LF followed by a blank is no fold.
        {"A:x\n y\r\nB:z", {{"A", "x\n y"}, {"B", "z"}}},
        // Removing a fold makes no new fold of what surrounds it: the CR LF left cuts the
        // line, and the blank-led rest has no colon.
        {"A:x\r\r\n \n y", {{"A", "x"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pairs(ICParser::unfoldLines(QString::fromUtf8(c.text))), pairs(c.lines));
    }
}

TEST(UnfoldLines, LinesShareOneBufferAndKeepTheirTextAfterTheInputIsGone)
{
    // Declared outside the block so the lines outlive the string they were cut from.
    ICPropertyLines lines;
    {
        QString text = QStringLiteral("A:1\r\nB;P=x:2\r\n");
        lines = ICParser::unfoldLines(text);
        // Overwriting the input after unfolding must not show in the lines: they still read
        // "B;P=x" and "2" below, after text has also gone out of scope.
        text.fill(u'#');
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].name(), u"B;P=x");
    EXPECT_EQ(lines[1].value(), u"2");
    // A line cut from a shared buffer equals one built from two separate strings, so equality
    // looks at the name and value text only.
    EXPECT_EQ(lines[0], ICPropertyLine(QStringLiteral("A"), QStringLiteral("1")));
    // Unfolding works in place only on a text handed over: the caller's text stays whole.
    const QString folded = QStringLiteral("A:x\r\n y\r\nB:z\r\n\tw\r\n");
    // kept shares its data with folded; unfolding from a const reference must leave that data as
    // it was, which the check below compares character by character.
    const QString kept = folded;
    EXPECT_EQ(pairs(ICParser::unfoldLines(kept)), pairs({{"A", "xy"}, {"B", "zw"}}));
    EXPECT_EQ(kept, QStringLiteral("A:x\r\n y\r\nB:z\r\n\tw\r\n"));
    // detach() gives this copy storage of its own, so the moved text is shared with no other
    // string; the lines must still match those read from the const text.
    QString handedOver = folded;
    handedOver.detach();
    EXPECT_EQ(pairs(ICParser::unfoldLines(std::move(handedOver))), pairs({{"A", "xy"}, {"B", "zw"}}));
    // Lines made by hand may hold a colon in their name.
    const ICPropertyLine byHand(QStringLiteral("A:B"), QStringLiteral("c"));
    EXPECT_EQ(byHand.name(), u"A:B");
    EXPECT_EQ(byHand.value(), u"c");
    // A default line has an empty name and an empty value.
    EXPECT_TRUE(ICPropertyLine().name().isEmpty());
    EXPECT_TRUE(ICPropertyLine().value().isEmpty());
}

// All or nothing: a text with only LF gets CR LF everywhere, including before " x", so that fold
// can later be joined; a text already holding one CR LF comes back unchanged, its bare LF
// included.
TEST(NormalizedLineEnds, TurnsLoneLineFeedsIntoCrLfOnlyWhenTheTextHasNoCrLf)
{
    EXPECT_EQ(ICParser::normalizedLineEnds(QStringLiteral("A:1\nB:2\n x\n")), QStringLiteral("A:1\r\nB:2\r\n x\r\n"));
    EXPECT_EQ(ICParser::normalizedLineEnds(QStringLiteral("A:1\r\nB:2\n")), QStringLiteral("A:1\r\nB:2\n"));
}

TEST(Components, GroupsLinesIntoOwnAndChildLines)
{
    const ICPropertyLines lines = ICParser::unfoldLines(ics({
        "BEGIN:VCALENDAR",
        "BEGIN:VEVENT",
        "UID:1",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "END:VALARM",
        "SUMMARY:after the alarm",
        "END:VEVENT",
        "X-BETWEEN:ignored",
        "BEGIN:VEVENT",
        "UID:2",
        "BEGIN:VEVENT",
        "SUMMARY:inner",
        "END:VEVENT",
        "SUMMARY:after the inner end",
        "END:VEVENT",
        "begin:VEVENT",
        "BEGIN;X=1:VEVENT",
        "BEGIN:vevent",
        "UID:nothing opened",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "UID:never closed",
        "END:VCALENDAR",
    }));
    // Only closed blocks opened by exact "BEGIN:VEVENT" count: "begin:", a BEGIN with a parameter
    // and "vevent" open nothing, so "UID:nothing opened" belongs to no event, and the block still
    // open at END:VCALENDAR is left out. Lines between blocks, such as X-BETWEEN, are skipped.
    const QList<ICComponent> events = ICParser::components(u"VEVENT", lines);
    ASSERT_EQ(events.size(), 2);
    // properties() runs from the BEGIN up to the first nested BEGIN of another name;
    // childProperties() holds the rest through the closing END, so the SUMMARY after the alarm is
    // a child line, not the event's own.
    EXPECT_EQ(pairs(events[0].properties()), pairs({{"BEGIN", "VEVENT"}, {"UID", "1"}}));
    EXPECT_EQ(pairs(events[0].childProperties()), pairs({{"BEGIN", "VALARM"},
                                                         {"ACTION", "DISPLAY"},
                                                         {"END", "VALARM"},
                                                         {"SUMMARY", "after the alarm"},
                                                         {"END", "VEVENT"}}));
    // A BEGIN of the same name opens nothing; the first END of that name closes.
    EXPECT_EQ(pairs(events[1].properties()),
              pairs({{"BEGIN", "VEVENT"}, {"UID", "2"}, {"BEGIN", "VEVENT"}, {"SUMMARY", "inner"}, {"END", "VEVENT"}}));
    // A nested BEGIN of the same name is no child, so nothing here is a child line.
    EXPECT_TRUE(events[1].childProperties().isEmpty());

    // A third argument of 1 gives one event where two are found.
    EXPECT_EQ(ICParser::components(u"VEVENT", lines, 1).size(), 1);
    // The alarm is found although it sits inside an event; its three lines are BEGIN, ACTION and
    // END.
    const QList<ICComponent> alarms = ICParser::components(u"VALARM", lines);
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(alarms[0].properties().size(), 3);
    EXPECT_TRUE(ICParser::components(u"VTODO", lines).isEmpty());
}

TEST(Lookups, MatchNamesByPrefixExactlyAndKeepOrder)
{
    const ICPropertyLines lines = ICParser::unfoldLines(ics({
        "SUMMARY;LANGUAGE=fr:first",
        "summary:lower case",
        "SUMMARY:second",
        "PRIORITY:abc",
        "PRIORITY:5",
        "X-A:1",
        "X-A:2",
        "X-A;P=1:3",
        "x-b:lower",
    }));
    // The "LANGUAGE=fr" line matches, so parameters after the name do not stop a match; lower-case
    // "summary" does not, so case counts. The first match in text order wins.
    const ICPropertyLine *summary = findProperty(u"SUMMARY", lines);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->value(), u"first");
    // Every match is kept in text order, the lower-case line still left out, hence two.
    const auto all = findProperties(u"SUMMARY", lines);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1]->value(), u"second");
    EXPECT_EQ(findProperty(u"LOCATION", lines), nullptr);
    EXPECT_TRUE(findProperties(u"LOCATION", lines).isEmpty());
    // Only the first matching line is tried.
    EXPECT_FALSE(findIntProperty(u"PRIORITY", lines).has_value());
    // An absent property gives no value either.
    EXPECT_FALSE(findIntProperty(u"SEQUENCE", lines).has_value());

    // X- lines are kept under their whole name, parameters included, so "X-A;P=1" is a key of its
    // own; a repeated key takes the later value, leaving X-A at "2". Lower-case "x-b" is not
    // collected.
    const auto x = nonStandardProperties(lines);
    ASSERT_TRUE(x.has_value());
    EXPECT_EQ(*x, (QMap<QString, QString>{{QStringLiteral("X-A"), QStringLiteral("2")},
                                          {QStringLiteral("X-A;P=1"), QStringLiteral("3")}}));
    // With no collected X- line the result is absent rather than an empty map.
    EXPECT_FALSE(nonStandardProperties(ICParser::unfoldLines(QStringLiteral("x-b:1\r\n"))).has_value());
}

TEST(IntegerRule, ReadsSignedDecimalsWithinSixtyFourBits)
{
    struct Case {
        const char *text;
        std::optional<qint64> value;
    };
    // Accepted: one optional sign, leading zeros and the exact qint64 bounds. Refused, never
    // wrapped: one past either bound or longer, a lone or doubled sign, any blank, letters, a hex
    // prefix and digits outside ASCII.
    const Case cases[] = {
        {"5", 5},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5a", std::nullopt},
        {"0x10", std::nullopt},
        {"\xd9\xa5", std::nullopt},     // ARABIC-INDIC DIGIT FIVE
        {"\xef\xbc\x95", std::nullopt}, // FULLWIDTH DIGIT FIVE
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInteger(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(ParseCalendar, NeedsAProductIdentifierWithASegment)
{
    struct Case {
        const char *prodId; // nullptr: no PRODID line
        std::optional<QStringList> segments;
    };
    // PRODID is cut at "//"; empty segments and a lone "-" are not kept, and with no segment left,
    // or no PRODID line, the whole calendar fails. A value without "//" is one segment, and
    // parameters on the line are ignored.
    const Case cases[] = {
        {nullptr, std::nullopt},
        {"PRODID:-", std::nullopt},
        {"PRODID://", std::nullopt},
        {"PRODID:-//-//", std::nullopt},
        {"PRODID:", std::nullopt}, // an empty value drops the line
        {"PRODID:-//X//", QStringList{QStringLiteral("X")}},
        {"PRODID:-//Example//Cal 1.0//FR",
         QStringList{QStringLiteral("Example"), QStringLiteral("Cal 1.0"), QStringLiteral("FR")}},
        {"PRODID:Microsoft Exchange Server 2010", QStringList{QStringLiteral("Microsoft Exchange Server 2010")}},
        {"PRODID;X=1:-//A//B", QStringList{QStringLiteral("A"), QStringLiteral("B")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prodId ? c.prodId : "(none)");
        // Every case builds the same calendar with only the PRODID line changing, so the outcome
        // rests on that line alone.
        QString text = ics({"BEGIN:VCALENDAR", "VERSION:2.0"});
        if (c.prodId)
            text += QString::fromUtf8(c.prodId) + QStringLiteral("\r\n");
        text += ics({"BEGIN:VEVENT", "UID:1", "END:VEVENT", "END:VCALENDAR"});
        const auto calendar = ICParser::parseCalendar(text);
        ASSERT_EQ(calendar.has_value(), c.segments.has_value());
        if (calendar) {
            EXPECT_EQ(calendar->productId.segments(), *c.segments);
            // A calendar that is read still has its one event.
            EXPECT_EQ(calendar->events.size(), 1);
        }
    }
    // Identifiers compare by segments, so a raw value with and without the leading "-" is equal,
    // while a different last segment is not.
    EXPECT_EQ(ICProductIdentifier{QStringLiteral("-//A//B")}, ICProductIdentifier{QStringLiteral("//A//B")});
    EXPECT_NE(ICProductIdentifier{QStringLiteral("-//A//B")}, ICProductIdentifier{QStringLiteral("-//A//C")});
}

TEST(ParseCalendar, ReadsWhatStandsOutsideComponentsFromAnyLine)
{
    // No VCALENDAR wrapper; METHOD only inside the event; PRODID after the events.
    const auto calendar = ICParser::parseCalendar(ics({
        "BEGIN:VEVENT",
        "UID:a",
        "METHOD:REQUEST",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "UID:b",
        "END:VEVENT",
        "VERSION:1.0",
        "CALSCALE:GREGORIAN",
        "PRODID:-//Late//EN",
        "METHOD:PUBLISH",
    }));
    ASSERT_TRUE(calendar.has_value());
    // METHOD comes from the first METHOD line anywhere, even inside an event, so REQUEST wins over
    // the later PUBLISH.
    EXPECT_EQ(calendar->method, QStringLiteral("REQUEST"));
    EXPECT_EQ(calendar->calendarScale, QStringLiteral("GREGORIAN"));
    // The VERSION:1.0 line does not change this field.
    EXPECT_EQ(calendar->version, QStringLiteral("2.0"));
    ASSERT_EQ(calendar->events.size(), 2);
    EXPECT_EQ(calendar->events[0].uid, QStringLiteral("a"));
    EXPECT_EQ(calendar->events[1].uid, QStringLiteral("b"));
    // singleEvent needs exactly one event and there are two; singleTimeZone finds no zone at all
    // here.
    EXPECT_FALSE(calendar->singleEvent().has_value());
    EXPECT_FALSE(calendar->singleTimeZone().has_value());

    // A PRODID alone is enough for a calendar; every other field is then absent or empty.
    const auto bare = ICParser::parseCalendar(ics({"PRODID:-//X//"}));
    ASSERT_TRUE(bare.has_value());
    EXPECT_FALSE(bare->method.has_value());
    EXPECT_FALSE(bare->calendarScale.has_value());
    EXPECT_TRUE(bare->events.isEmpty());
}

TEST(ParseCalendar, LeavesOutEventsThatAreNotClosed)
{
    const auto calendar = ICParser::parseCalendar(ics({
        "PRODID:-//X//",
        "BEGIN:VEVENT",
        "UID:closed",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "UID:open",
        "SUMMARY:never ends",
    }));
    ASSERT_TRUE(calendar.has_value());
    // The open block is not counted, so the one closed event is the single event.
    ASSERT_TRUE(calendar->singleEvent().has_value());
    EXPECT_EQ(calendar->singleEvent()->uid, QStringLiteral("closed"));
}

TEST(ParseCalendar, CalendarsCompareEveryFieldByItsOwnEquality)
{
    const QString text = ics({"PRODID:-//A//B", "METHOD:REQUEST", "BEGIN:VEVENT", "UID:1", "SUMMARY:x", "END:VEVENT",
                              "BEGIN:VTIMEZONE", "TZID:Z", "END:VTIMEZONE"});
    const auto a = ICParser::parseCalendar(text);
    ASSERT_TRUE(a.has_value());
    // Each of these three edits touches something equality does not look at.
    auto b = *a;
    b.productId.raw = QStringLiteral("//A//B");
    b.events[0].summary = QStringLiteral("another summary");
    b.timeZones[0].standard.reset();
    EXPECT_EQ(*a, b); // events by UID, zones by TZID, identifiers by segments
    // The method is compared: dropping it makes the calendars differ.
    b.method.reset();
    EXPECT_NE(*a, b);
    b = *a;
    // Changing the event's UID makes them differ.
    b.events[0].uid = QStringLiteral("2");
    EXPECT_NE(*a, b);
    b = *a;
    // A duplicated zone makes them differ, so the number of zones counts.
    b.timeZones.append(b.timeZones[0]);
    EXPECT_NE(*a, b);
}

TEST(EventFields, TakeTheFirstOfTheEventsOwnLines)
{
    const ICEvent event = readOneEvent({
        "UID:uid-1",
        "SUMMARY;LANGUAGE=fr:Point\\, refonte\\; étape \\\\ 2",
        "SUMMARY:second summary",
        "summary:lower case",
        "DESCRIPTION:Ligne 1\\nLigne 2\\NLigne 3",
        "LOCATION:Salle A",
        "CLASS:PUBLIC",
        "STATUS:CONFIRMED",
        "TRANSP:OPAQUE",
        "ORGANIZER;CN=Nadia:mailto:nadia@example.com",
        "PRIORITY:+5",
        "SEQUENCE:2",
        "URL:https://example.com/a?b=c",
        "CREATED:20240101T080000Z",
        "LAST-MODIFIED:20240102T080000Z",
        "DTSTAMP:20240103T080000Z",
        "DTSTART:20240115T100000Z",
        "DTEND:20240115T110000Z",
        "DURATION:PT1H",
        "RECURRENCE-ID:20240115T100000Z",
        "RRULE:FREQ=DAILY;COUNT=3",
        "X-MICROSOFT-CDO-BUSYSTATUS:BUSY",
        "ATTENDEE;CN=A:mailto:a@example.com",
        "ATTENDEE:mailto:b@example.com",
        "BEGIN:VALARM",
        "DESCRIPTION:alarm text",
        "ATTENDEE:mailto:alarm@example.com",
        "END:VALARM",
    });
    // Each field takes the first of the event's own matching lines; later or lower-case duplicates
    // such as "second summary" are ignored.
    EXPECT_EQ(event.type, ICComponentType::event);
    EXPECT_EQ(event.uid, QStringLiteral("uid-1"));
    // The stored text keeps its escapes; unescapedSummary turns "\,", "\;" and "\\" into their
    // characters on request.
    EXPECT_EQ(event.summary, QStringLiteral("Point\\, refonte\\; étape \\\\ 2"));
    EXPECT_EQ(event.unescapedSummary(), QStringLiteral("Point, refonte; étape \\ 2"));
    EXPECT_EQ(event.description, QStringLiteral("Ligne 1\\nLigne 2\\NLigne 3"));
    // Both "\n" and "\N" become a line feed.
    EXPECT_EQ(event.unescapedDescription(), QStringLiteral("Ligne 1\nLigne 2\nLigne 3"));
    EXPECT_EQ(event.location, QStringLiteral("Salle A"));
    EXPECT_EQ(event.unescapedLocation(), QStringLiteral("Salle A"));
    EXPECT_EQ(event.classification, QStringLiteral("PUBLIC"));
    EXPECT_EQ(event.status, QStringLiteral("CONFIRMED"));
    EXPECT_EQ(event.timeTransparency, QStringLiteral("OPAQUE"));
    // Parameters such as CN are dropped and the value is kept whole, scheme included.
    EXPECT_EQ(event.organizer, QStringLiteral("mailto:nadia@example.com"));
    // "+5" passes the integer rule.
    EXPECT_EQ(event.priority, 5);
    EXPECT_EQ(event.sequence, 2);
    EXPECT_EQ(event.url, QUrl(QStringLiteral("https://example.com/a?b=c")));
    EXPECT_EQ(event.dtCreated, utc(2024, 1, 1, 8));
    EXPECT_EQ(event.lastModified, utc(2024, 1, 2, 8));
    EXPECT_EQ(event.dtStamp, utc(2024, 1, 3, 8));
    EXPECT_EQ(event.dtStart, ICDateTime::fromDateTime(utc(2024, 1, 15, 10)));
    EXPECT_EQ(event.dtEnd, ICDateTime::fromDateTime(utc(2024, 1, 15, 11)));
    // DURATION is kept as its raw text even with a DTEND beside it.
    EXPECT_EQ(event.duration, QStringLiteral("PT1H"));
    EXPECT_EQ(event.recurrenceId, ICDateTime::fromDateTime(utc(2024, 1, 15, 10)));
    ASSERT_TRUE(event.recurrenceRule.has_value());
    EXPECT_EQ(event.recurrenceRule->frequency, ICRRule::Frequency::daily);
    EXPECT_EQ(event.recurrenceRule->count(), 3);
    // Only the X- line lands in this map.
    EXPECT_EQ(event.nonStandardProperties,
              (QMap<QString, QString>{{QStringLiteral("X-MICROSOFT-CDO-BUSYSTATUS"), QStringLiteral("BUSY")}}));
    ASSERT_TRUE(event.attendees.has_value());
    ASSERT_EQ(event.attendees->size(), 2); // not the alarm's
    EXPECT_EQ(event.attendees->at(0).email, QStringLiteral("a@example.com"));
    EXPECT_EQ(event.attendees->at(1).email, QStringLiteral("b@example.com"));
}

TEST(EventFields, MissingOrUnreadableValuesFallBackToTheirDefaults)
{
    // before and after bracket the read, so a DTSTAMP taken from the clock can be checked.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const ICEvent event = readOneEvent({
        "SUMMARY:",
        "PRIORITY: 5",
        "SEQUENCE:5a",
        "URL:not a url",
        "DTSTART:20240115T100000",
        "DTEND:garbage",
        "CREATED:20240230T000000Z",
        "RRULE:FREQ=weekly",
    });
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(event.uid, QString());
    // An empty value drops the line while unfolding, so there is no summary at all.
    EXPECT_FALSE(event.summary.has_value());
    EXPECT_FALSE(event.unescapedSummary().has_value());
    // " 5" and "5a" fail the integer rule, so priority and sequence stay absent.
    EXPECT_FALSE(event.priority.has_value());
    EXPECT_FALSE(event.sequence.has_value());
    EXPECT_FALSE(event.url.has_value());
    EXPECT_FALSE(event.dtStart.has_value()); // floating time
    EXPECT_FALSE(event.dtEnd.has_value());
    EXPECT_FALSE(event.duration.has_value());
    // 30 February is no date, so CREATED is absent.
    EXPECT_FALSE(event.dtCreated.has_value());
    // Lower-case "weekly" is no frequency, so there is no rule.
    EXPECT_FALSE(event.recurrenceRule.has_value());
    EXPECT_FALSE(event.nonStandardProperties.has_value());
    // Unlike the other fields, attendees with no ATTENDEE line are an empty list, not absent.
    ASSERT_TRUE(event.attendees.has_value());
    EXPECT_TRUE(event.attendees->isEmpty());
    // Without DTSTAMP: the moment of reading.
    EXPECT_GE(event.dtStamp, before);
    EXPECT_LE(event.dtStamp, after);

    // A blank in the host, a relative path and an unclosed bracket are refused as well.
    for (const char *bad : {"URL:http://exa mple.com", "URL:relative/path", "URL:https://[::1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(readOneEvent({bad}).url.has_value());
    }
}

TEST(EventFields, LinesAfterANestedBlockAreNotTheEventsOwn)
{
    const ICEvent event = readOneEvent(
        {"UID:1", "BEGIN:VALARM", "TRIGGER:-PT15M", "END:VALARM", "SUMMARY:late", "DTSTART:20240115T100000Z"});
    // The SUMMARY and DTSTART after END:VALARM are child lines, so the event has neither; the UID
    // before the block is read.
    EXPECT_FALSE(event.summary.has_value());
    EXPECT_FALSE(event.dtStart.has_value());
    EXPECT_EQ(event.uid, QStringLiteral("1"));
}

TEST(EventFields, EventsAreEqualByUidAlone)
{
    ICEvent a = readOneEvent({"SUMMARY:a"});
    ICEvent b = readOneEvent({"SUMMARY:b", "DTSTART:20240115T100000Z"});
    // Without UID both hold an empty uid and so are equal, whatever else differs.
    EXPECT_EQ(a, b); // both without UID
    b.uid = QStringLiteral("x");
    EXPECT_NE(a, b);
}

TEST(EventFields, FoldedAndEscapedTextsKeepEveryCharacter)
{
    const auto calendar = ICParser::parseCalendar(QStringLiteral("PRODID:-//X//\r\nBEGIN:VEVENT\r\n"
                                                                 "DESCRIPTION:abc\r\n def\r\n"
                                                                 "LOCATION:Studio photo\\nrez-de-chau\r\n\tssée\r\n"
                                                                 "SUMMARY:Réunion équipe – café ☕\r\n"
                                                                 "END:VEVENT\r\n"));
    ASSERT_TRUE(calendar.has_value());
    ASSERT_EQ(calendar->events.size(), 1);
    const ICEvent &event = calendar->events[0];
    // The space fold inside DESCRIPTION is joined with nothing left between "abc" and "def".
    EXPECT_EQ(event.description, QStringLiteral("abcdef"));
    // The tab fold splits "chaussée" inside an escaped value; joining comes before unescaping, so
    // the word is whole and "\n" still becomes a line break.
    EXPECT_EQ(event.unescapedLocation(), QStringLiteral("Studio photo\nrez-de-chaussée"));
    // Accented letters, the dash and the emoji come through unchanged.
    EXPECT_EQ(event.summary, QStringLiteral("Réunion équipe – café ☕"));
}

TEST(UnescapeText, ReadsTheFourEscapesAndKeepsAnyOtherBackslash)
{
    struct Case {
        const char *raw;
        const char *text;
    };
    // "\\\\n" shows a backslash pair is read first, leaving n a plain letter; "\:", "\x" and a
    // trailing backslash stay as written.
    const Case cases[] = {
        {"plain", "plain"}, {"a\\,b\\;c\\\\d", "a,b;c\\d"},           {"l1\\nl2\\Nl3", "l1\nl2\nl3"},
        {"\\\\n", "\\n"},   {"keep \\: and \\x", "keep \\: and \\x"}, {"trailing\\", "trailing\\"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(unescapeText(QString::fromUtf8(c.raw)), QString::fromUtf8(c.text));
    }
}

TEST(Constants, NameTheComponentsAndTheVersion)
{
    EXPECT_EQ(Constant::Component::valarm, u"VALARM");
    EXPECT_EQ(Constant::Component::daylight, u"DAYLIGHT");
    EXPECT_EQ(Constant::Component::vevent, u"VEVENT");
    EXPECT_EQ(Constant::Component::vtimezone, u"VTIMEZONE");
    EXPECT_EQ(Constant::Component::standard, u"STANDARD");
    EXPECT_EQ(Constant::ICalSpec::gregorian, u"GREGORIAN");
    EXPECT_EQ(Constant::ICalSpec::version, u"2.0");
    // Checked at compile time: events and zones satisfy ICComponentable, attendees do not.
    static_assert(ICComponentable<ICEvent> && ICComponentable<ICTimeZone> && !ICComponentable<ICAttendee>);
}
