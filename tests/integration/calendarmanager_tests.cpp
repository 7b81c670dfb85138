// The local calendar and reminders store: the one-time access question and its refusals,
// and the iCalendar files it writes, read back and checked line by line.

#include "calendarmanager.h"
#include "diagnostics.h"
#include "error.h"
#include "filesizelimit.h"
#include "icalwriter.h"
#include "settings.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUuid>
#include <qcoro/qcorotimer.h>

namespace {

// ---- a strict reader for what the tests read back -------------------------------------------

struct Property {
    // The property name as written before any ";", for example "TRIGGER" from
    // "TRIGGER;RELATED=END:-PT10M".
    QString name;
    // Each parameter is kept whole as "KEY=VALUE" and is not split further; the reminder test
    // compares the list with {"RELATED=END"}.
    QStringList parameters;
    // The raw text after the first colon, still escaped; TEXT values go through unescapeText
    // before they are compared.
    QString value;
};

// One BEGIN/END block, with its properties in file order and the blocks nested in it, such as a
// VALARM inside a VTODO.
struct Component {
    QString name;
    QList<Property> properties;
    QList<Component> children;

    // Every property with that name, in file order, or an empty list when there is none.
    QList<Property> all(const QString &property) const
    {
        QList<Property> found;
        for (const Property &p : properties)
            if (p.name == property)
                found.append(p);
        return found;
    }
    // Empty both when the property is absent and when it repeats, so a test that asserts one()
    // also catches a duplicated DTSTART or SUMMARY.
    std::optional<Property> one(const QString &property) const
    {
        const auto found = all(property);
        if (found.size() != 1)
            return std::nullopt;
        return found.first();
    }
};

// A TEXT value unescaped; nothing when it holds an unescaped ";" or "," or a bad escape.
std::optional<QString> unescapeText(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // In TEXT, ";" and "," may only appear escaped, so a bare one means an escape is missing:
        // "a\;b\,c" unescapes to "a;b,c", while "a;b" gives nothing.
        if (c == u';' || c == u',')
            return std::nullopt;
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing after it to escape and is refused.
        if (++i == value.size())
            return std::nullopt;
        const QChar e = value.at(i);
        // Both "\n" and "\N" stand for a line feed; any other character after a backslash, apart
        // from the three listed next, is refused.
        if (e == u'n' || e == u'N')
            out += u'\n';
        else if (e == u'\\' || e == u';' || e == u',')
            out += e;
        else
            return std::nullopt;
    }
    return out;
}

// Checks the octets (UTF-8, CRLF only, lines of at most 75 octets), unfolds and parses the
// component tree. Records a test failure and returns nothing on any fault.
std::optional<Component> readCalendar(const QByteArray &bytes)
{
    // Decoding the whole input first rejects invalid UTF-8 before any line check; the decoded text
    // itself is not used.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString unused = utf8(bytes);
    if (utf8.hasError()) {
        ADD_FAILURE() << "not UTF-8";
        return std::nullopt;
    }
    if (!bytes.endsWith("\r\n")) {
        ADD_FAILURE() << "the last line does not end with CRLF";
        return std::nullopt;
    }
    // Once the final CRLF is dropped and the rest is split at LF, every element except the last
    // should still end in CR, because the last one's CRLF was removed.
    const QList<QByteArray> physical = bytes.chopped(2).split('\n');
    QList<QByteArray> logical;
    for (const QByteArray &rawLine : physical) {
        // Comparing addresses picks out the last element, the only one allowed to lack a CR.
        if (!rawLine.endsWith('\r') && &rawLine != &physical.last()) {
            ADD_FAILURE() << "a bare LF";
            return std::nullopt;
        }
        const QByteArray line = rawLine.endsWith('\r') ? rawLine.chopped(1) : rawLine;
        if (line.contains('\r')) {
            ADD_FAILURE() << "a bare CR";
            return std::nullopt;
        }
        // The 75-octet limit is checked on each physical line without its CR and before unfolding,
        // so continuation lines count their leading space.
        if (line.size() > 75) {
            ADD_FAILURE() << "a line of " << line.size() << " octets: " << line.toStdString();
            return std::nullopt;
        }
        // Each physical line is decoded on its own, so a fold placed inside a multi-byte character
        // shows up here even though the joined text would decode fine.
        QStringDecoder lineDecoder(QStringDecoder::Utf8);
        const QString decoded = lineDecoder(line);
        if (lineDecoder.hasError()) {
            ADD_FAILURE() << "a fold split a UTF-8 sequence";
            return std::nullopt;
        }
        // A line that starts with a space continues the previous logical line; exactly one leading
        // space is removed, matching what folding adds.
        if (line.startsWith(' ')) {
            if (logical.isEmpty()) {
                ADD_FAILURE() << "a continuation line first";
                return std::nullopt;
            }
            logical.last() += line.mid(1);
        } else {
            logical.append(line);
        }
    }
    QList<Component> stack;
    std::optional<Component> root;
    for (const QByteArray &raw : logical) {
        const QString line = QString::fromUtf8(raw);
        // The first colon separates name from value, so colons inside a value, as in "09:30 |
        // Revue", stay in the value; a colon at index 0, or no colon at all, means there is no
        // name.
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0) {
            ADD_FAILURE() << "no name and value: " << line.toStdString();
            return std::nullopt;
        }
        // For example, the head "TRIGGER;RELATED=END" becomes the name "TRIGGER" with parameters
        // {"RELATED=END"}.
        QStringList head = line.left(colon).split(u';');
        Property property{head.takeFirst(), head, line.mid(colon + 1)};
        // BEGIN opens a component on the stack; once the outermost component has closed, a further
        // BEGIN is refused, so only one top-level calendar is accepted.
        if (property.name == QLatin1String("BEGIN")) {
            if (root) {
                ADD_FAILURE() << "content after the calendar";
                return std::nullopt;
            }
            stack.append(Component{property.value, {}, {}});
        } else if (property.name == QLatin1String("END")) {
            // END must name the innermost open component, so "END:VTODO" fails while a VALARM is
            // still open.
            if (stack.isEmpty() || stack.last().name != property.value) {
                ADD_FAILURE() << "unbalanced END:" << property.value.toStdString();
                return std::nullopt;
            }
            Component done = stack.takeLast();
            // Closing the outermost component makes it the root; closing an inner one attaches it
            // as a child of the component below it on the stack.
            if (stack.isEmpty())
                root = done;
            else
                stack.last().children.append(done);
        } else {
            // With an empty stack this also catches properties that come after the calendar has
            // closed.
            if (stack.isEmpty()) {
                ADD_FAILURE() << "a property outside any component";
                return std::nullopt;
            }
            stack.last().properties.append(property);
        }
    }
    // An empty input, components left open or a root other than VCALENDAR all fail here.
    if (!root || !stack.isEmpty() || root->name != QLatin1String("VCALENDAR")) {
        ADD_FAILURE() << "not one VCALENDAR";
        return std::nullopt;
    }
    const auto version = root->one(QStringLiteral("VERSION"));
    // The calendar level needs exactly one VERSION whose value is "2.0" and exactly one PRODID.
    if (!version || version->value != QLatin1String("2.0") || !root->one(QStringLiteral("PRODID"))) {
        ADD_FAILURE() << "VERSION:2.0 or PRODID missing";
        return std::nullopt;
    }
    return root;
}

// Only the UTC form with a trailing "Z" is read, so "20250310T083000Z" becomes 2025-03-10 08:30
// UTC; any other value gives an invalid QDateTime, which then fails comparisons with a real
// instant.
QDateTime parseUtc(const QString &value)
{
    if (!value.endsWith(u'Z'))
        return {};
    QDateTime t = QDateTime::fromString(value.chopped(1), QStringLiteral("yyyyMMdd'T'HHmmss"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

// "-PT10M" and the like, in seconds.
std::optional<qint64> parseDuration(const QString &value)
{
    // The hours, minutes and seconds parts are each optional; days and weeks are not accepted, and
    // "PT" on its own also matches.
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)PT(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?$"));
    const auto match = pattern.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    // A missing group captures an empty string, which toLongLong reads as 0: "-PT10M" gives 10 ×
    // 60 = 600, which is then negated to -600.
    const qint64 seconds =
        match.captured(2).toLongLong() * 3600 + match.captured(3).toLongLong() * 60 + match.captured(4).toLongLong();
    return match.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

// ---- fixture ------------------------------------------------------------------------------------

class CalendarManagerTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory holding both the settings file and the data root,
    // so access answers and written files never carry over between tests.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        settings = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    // The manager is given this folder, and items appear in its "calendar" and "reminders"
    // subfolders.
    QString dataRoot() const { return m_dir.filePath(QStringLiteral("data/Velmarine")); }

    // A manager whose access question answers `answer` (after a turn of the event loop),
    // counting the questions asked.
    std::unique_ptr<CalendarManager> makeManager(bool answer)
    {
        // The lambda plays the user's access dialog; its 20 ms sleep makes the answer arrive only
        // after the event loop turns, so callers running at the same time can be seen sharing one
        // question.
        return std::make_unique<CalendarManager>(
            [this, answer](CalendarManager::AccessKind kind) -> QCoro::Task<bool> {
                // The kind is recorded before the wait, so a question counts as asked even if the
                // manager is destroyed before it is answered.
                asked.append(kind);
                co_await QCoro::sleepFor(std::chrono::milliseconds(20));
                co_return answer;
            },
            *settings, dataRoot());
    }

    QStringList files(const QString &folder) const
    {
        // Only regular files are listed; a folder that was never created gives an empty list,
        // which the tests read as nothing saved.
        return QDir(dataRoot() + u'/' + folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    // Requires exactly one file in the folder, holding a calendar with exactly one child, and
    // returns that child; on any other shape it records a failure and returns an empty Component,
    // so the checks that follow fail instead of reading missing data.
    Component readOnly(const QString &folder)
    {
        const QStringList names = files(folder);
        if (names.size() != 1) {
            ADD_FAILURE() << names.size() << " files in " << folder.toStdString();
            return {};
        }
        QFile file(dataRoot() + u'/' + folder + u'/' + names.first());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const auto calendar = readCalendar(file.readAll());
        if (!calendar || calendar->children.size() != 1) {
            ADD_FAILURE() << "not one item in " << names.first().toStdString();
            return {};
        }
        const Component item = calendar->children.first();
        // The file is named after the item's UID, a UUID.
        const auto uid = item.one(QStringLiteral("UID"));
        EXPECT_TRUE(uid.has_value());
        if (uid) {
            EXPECT_EQ(names.first(), uid->value + QStringLiteral(".ics"));
            // QUuid::fromString gives a null UUID for text that is not a UUID, so any other form
            // of UID fails here.
            EXPECT_FALSE(QUuid::fromString(uid->value).isNull());
        }
        return item;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Settings> settings;
    // Declared before `lines`, which refers into it and always shows everything printed so far in
    // the test.
    CapturedLines captured;
    const QStringList &lines = captured.lines();
    // The kinds the access question was asked for, in order, appended by makeManager's lambda.
    QList<CalendarManager::AccessKind> asked;

private:
};

// Returns marker texts instead of failing, so a missing or wrongly escaped SUMMARY shows up as a
// readable mismatch in the EXPECT_EQ that uses the result.
QString summaryOf(const Component &item)
{
    const auto summary = item.one(QStringLiteral("SUMMARY"));
    if (!summary)
        return QStringLiteral("<no SUMMARY>");
    return unescapeText(summary->value).value_or(QStringLiteral("<badly escaped>"));
}

} // namespace

// ---- access -------------------------------------------------------------------------------------

struct AccessCase {
    const char *name;
    bool reminder;
    const char *stored; // the setting before the call; nullptr: absent
    bool answer;        // the user's answer, when asked
    // True only in the rows with no stored setting: any stored text skips the question.
    bool expectAsked;
    const char *expectError; // nullptr: the item is saved
    // The setting text expected after the call, whether the call failed or not.
    const char *expectStored;
};
void PrintTo(const AccessCase &c, std::ostream *os)
{
    *os << c.name;
}

class CalendarAccessTest : public CalendarManagerTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(CalendarAccessTest, AsksOnceAndFailsWithItsOwnTexts)
{
    const AccessCase c = GetParam();
    const auto kind = c.reminder ? CalendarManager::AccessKind::Reminders : CalendarManager::AccessKind::Events;
    // The key for the kind under test; the other tests in this file write "calendarAccess" and
    // "remindersAccess" directly.
    const QString key = CalendarManager::settingsKey(kind).name;
    if (c.stored)
        settings->setValue(key, QString::fromUtf8(c.stored));
    auto manager = makeManager(c.answer);
    const QDateTime start = local(2025, 3, 10, 9, 30);
    // Either the item is saved and no error reaches the catch, or an Error is caught and compared;
    // a row that expects an error but gets none fails on the EXPECT that follows the call.
    try {
        if (c.reminder)
            runTask(manager->addReminder(QStringLiteral("Point"), start));
        else
            runTask(manager->addEvent(QStringLiteral("Point"), start, start.addSecs(3600)));
        EXPECT_EQ(c.expectError, nullptr) << "no error thrown";
    } catch (const Error &e) {
        // An ASSERT, so the test stops when an error arrives for a row that expects success.
        ASSERT_NE(c.expectError, nullptr) << e.what();
        EXPECT_EQ(e.domain(), c.reminder ? QStringLiteral("ReminderAccess") : QStringLiteral("CalendarAccess"));
        // Every refusal in the table has code 1; only the domain and the text tell events from
        // reminders.
        EXPECT_EQ(e.code(), 1);
        EXPECT_EQ(e.description(), QString::fromUtf8(c.expectError));
    }
    // A stored answer, even an unknown text such as "writeOnly", means no question; only an absent
    // setting leads to one.
    EXPECT_EQ(asked.size(), c.expectAsked ? 1 : 0);
    if (c.expectAsked && !asked.isEmpty()) {
        EXPECT_EQ(asked.first(), kind);
    }
    // A refusal given to the question is stored as "denied", while a value already stored is left
    // as it was, even one that grants nothing.
    EXPECT_EQ(settings->text(key), QString::fromUtf8(c.expectStored));
    const QString folder = c.reminder ? QStringLiteral("reminders") : QStringLiteral("calendar");
    // Exactly one file on success and none after a refusal.
    EXPECT_EQ(files(folder).size(), c.expectError ? 0 : 1);
    if (c.expectError) {
        EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
    } else {
        EXPECT_EQ(lines, QStringList{(c.reminder ? QStringLiteral("✅ Rappel ajouté : ")
                                                 : QStringLiteral("✅ Événement ajouté : ")) +
                                     QStringLiteral("Point")});
    }
    // The other kind's answer is never touched.
    const auto other = c.reminder ? CalendarManager::AccessKind::Events : CalendarManager::AccessKind::Reminders;
    EXPECT_FALSE(settings->contains(CalendarManager::settingsKey(other)));
}

// Reminder refusals end in 1 when they come from the question just asked and in 2 when they come
// from a stored answer; events use one text for both.
INSTANTIATE_TEST_SUITE_P(
    Table, CalendarAccessTest,
    ::testing::Values(
        AccessCase{"EventFirstUseGranted", false, nullptr, true, true, nullptr, "full"},
        AccessCase{"EventFirstUseRefused", false, nullptr, false, true, "Accès au calendrier refusé", "denied"},
        AccessCase{"EventAlreadyDenied", false, "denied", true, false, "Accès au calendrier refusé", "denied"},
        AccessCase{"EventUnknownValueIsMissingAccess", false, "writeOnly", true, false, "Accès au calendrier refusé",
                   "writeOnly"},
        AccessCase{"EventAlreadyGranted", false, "full", false, false, nullptr, "full"},
        AccessCase{"ReminderFirstUseGranted", true, nullptr, true, true, nullptr, "full"},
        AccessCase{"ReminderFirstUseRefused", true, nullptr, false, true, "Accès aux rappels refusé 1", "denied"},
        AccessCase{"ReminderAlreadyDenied", true, "denied", true, false, "Accès aux rappels refusé 2", "denied"},
        AccessCase{"ReminderRestricted", true, "restricted", true, false, "Accès aux rappels refusé 2", "restricted"},
        AccessCase{"ReminderAlreadyGranted", true, "full", false, false, nullptr, "full"}),
    [](const ::testing::TestParamInfo<AccessCase> &info) { return std::string(info.param.name); });

// The first refusal stores "denied", so the second call fails with the stored-answer text and does
// not ask again.
TEST_F(CalendarManagerTest, RefusalIsRememberedSoTheQuestionComesOnce)
{
    auto manager = makeManager(false);
    const QDateTime start = local(2025, 3, 10, 9, 30);
    for (const char *expected : {"Accès aux rappels refusé 1", "Accès aux rappels refusé 2"}) {
        try {
            runTask(manager->addReminder(QStringLiteral("Point"), start));
            ADD_FAILURE() << "no error thrown";
        } catch (const Error &e) {
            EXPECT_EQ(e.description(), QString::fromUtf8(expected));
        }
    }
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(CalendarManagerTest, AnErrorOfTheQuestionReachesTheCallerUnchanged)
{
    CalendarManager manager(
        [](CalendarManager::AccessKind) -> QCoro::Task<bool> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            // The error is thrown after a suspension, so it has to travel through the coroutine's
            // result to reach the caller.
            throw Error(QStringLiteral("AccessDialog"), 7, QStringLiteral("dialogue fermé"));
        },
        *settings, dataRoot());
    try {
        runTask(manager.addEvent(QStringLiteral("Point"), local(2025, 3, 10, 9), local(2025, 3, 10, 10)));
        ADD_FAILURE() << "no error thrown";
    } catch (const Error &e) {
        EXPECT_EQ(e.domain(), QStringLiteral("AccessDialog"));
        EXPECT_EQ(e.code(), 7);
        EXPECT_EQ(e.description(), QStringLiteral("dialogue fermé"));
    }
    // Nothing was answered: the question comes again next time.
    EXPECT_EQ(manager.accessStatus(CalendarManager::AccessKind::Events), CalendarManager::AccessStatus::NotDetermined);
    EXPECT_TRUE(files(QStringLiteral("calendar")).isEmpty());
}

TEST_F(CalendarManagerTest, CallsInFlightTogetherShareOneQuestionAndOutliveTheManager)
{
    auto manager = makeManager(true);
    // Both tasks are created before either one runs, and the question takes 20 ms to answer, so
    // the second call finds the first one's question still pending.
    auto first = manager->addEvent(QStringLiteral("A"), local(2025, 3, 10, 9), local(2025, 3, 10, 10));
    auto second = manager->addEvent(QStringLiteral("B"), local(2025, 3, 11, 9), local(2025, 3, 11, 10));
    // The menu that made the manager is gone before the user answers.
    manager.reset();
    // The tasks run only after the manager is destroyed, so completing them shows they do not need
    // it to stay alive.
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(files(QStringLiteral("calendar")).size(), 2);
    // The single granted answer is stored once, under the events key.
    EXPECT_EQ(settings->text(QStringLiteral("calendarAccess")), QStringLiteral("full"));
}

// ---- the files ----------------------------------------------------------------------------------

TEST_F(CalendarManagerTest, EventIsOneVeventWithUtcTimesAndTheTitleEscaped)
{
    // Makes local() build Paris times for the rest of the test.
    ScopedTimeZone zone("Europe/Paris");
    settings->setValue(QStringLiteral("calendarAccess"), QStringLiteral("full"));
    // Pins the clock, so DTSTAMP is exactly 12:00:05 UTC.
    FixedClock clock(utc(2025, 3, 1, 12, 0, 5));
    // Every character that needs escaping, a line break, and accented letters and an emoji
    // around the 75-octet folds.
    const QString title = QStringLiteral("Atelier; client, \"Dupont\\Fils\"\nsalle 2 — éèàçù 🎨 ") + QString(30, u'é') +
                          QStringLiteral(" - Devis n°12, phase; finale");
    // "full" is already stored, so the answer given here is never used: no question is asked.
    auto manager = makeManager(false);
    runTask(manager->addEvent(title, local(2025, 3, 10, 9, 30), local(2025, 3, 10, 11, 0)));

    EXPECT_TRUE(files(QStringLiteral("reminders")).isEmpty());
    const Component event = readOnly(QStringLiteral("calendar"));
    EXPECT_EQ(event.name, QStringLiteral("VEVENT"));
    // summaryOf unescapes the value and readCalendar has already undone the folds, so equality
    // with the raw title shows that every ";", ",", "\" and line feed came back unchanged.
    EXPECT_EQ(summaryOf(event), title);
    ASSERT_TRUE(event.one(QStringLiteral("DTSTART")));
    ASSERT_TRUE(event.one(QStringLiteral("DTEND")));
    ASSERT_TRUE(event.one(QStringLiteral("DTSTAMP")));
    // Paris is UTC+1 on that day.
    EXPECT_EQ(event.one(QStringLiteral("DTSTART"))->value, QStringLiteral("20250310T083000Z"));
    EXPECT_EQ(event.one(QStringLiteral("DTEND"))->value, QStringLiteral("20250310T100000Z"));
    EXPECT_EQ(event.one(QStringLiteral("DTSTAMP"))->value, QStringLiteral("20250301T120005Z"));
    EXPECT_TRUE(event.children.isEmpty()) << "no alarm on an event";
    EXPECT_TRUE(event.all(QStringLiteral("DESCRIPTION")).isEmpty());
    // The title's line feed is written as an escape: the line stays one line.
    EXPECT_EQ(lines, QStringList{QStringLiteral("✅ Événement ajouté : ") + Diagnostics::outside(title)});
    // The quotes and the backslash are printed as they are; only the line feed becomes a backslash
    // followed by "n".
    EXPECT_TRUE(lines.first().contains(QStringLiteral("\"Dupont\\Fils\"\\nsalle 2")));
}

TEST_F(CalendarManagerTest, AHugeTitleIsCutAtACharacterInTheFilesAndTheirLines)
{
    settings->setValue(QStringLiteral("calendarAccess"), QStringLiteral("full"));
    settings->setValue(QStringLiteral("remindersAccess"), QStringLiteral("full"));
    // A megabyte of title whose 1,000th unit is the first half of an emoji.
    const QString title = QString(999, u'a') + QStringLiteral("🎨") + QString(1'000'000, u'b');
    // The cut drops the whole emoji instead of keeping half of its surrogate pair, which leaves
    // exactly the 999 "a".
    const QString kept(999, u'a');
    auto manager = makeManager(false);
    runTask(manager->addEvent(title, local(2025, 3, 10, 9, 30), local(2025, 3, 10, 11, 0)));
    runTask(manager->addReminder(title, local(2025, 3, 10, 9, 30)));

    for (const char *folder : {"calendar", "reminders"}) {
        SCOPED_TRACE(folder);
        const QFileInfo file(dataRoot() + u'/' + QString::fromLatin1(folder) + u'/' +
                             files(QString::fromLatin1(folder)).value(0));
        // The file stays under 8,000 octets although the title is a megabyte, so the cut applies
        // to what is written, not only to what is printed.
        EXPECT_LT(file.size(), 8'000);
        // Still a valid file, read back whole by the strict reader.
        const Component item = readOnly(QString::fromLatin1(folder));
        EXPECT_EQ(summaryOf(item), kept);
    }
    // The reminder is read again for its alarm, whose DESCRIPTION carries the same cut title.
    const Component todo = readOnly(QStringLiteral("reminders"));
    ASSERT_EQ(todo.children.size(), 1);
    ASSERT_TRUE(todo.children.first().one(QStringLiteral("DESCRIPTION")));
    EXPECT_EQ(unescapeText(todo.children.first().one(QStringLiteral("DESCRIPTION"))->value), kept);
    // The printed lines carry the cut title as well, so the megabyte never reaches the output.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("✅ Événement ajouté : ") + kept,
                                  QStringLiteral("✅ Rappel ajouté : ") + kept}));
}

TEST_F(CalendarManagerTest, EventAcrossTheClockChangeKeepsItsInstants)
{
    ScopedTimeZone zone("Europe/Paris");
    settings->setValue(QStringLiteral("calendarAccess"), QStringLiteral("full"));
    auto manager = makeManager(false);
    // 30 March 2025: Paris moves from UTC+1 to UTC+2 at 02:00.
    const QDateTime start = local(2025, 3, 29, 23, 0);
    // The night spans the change: 23:00 is 22:00 UTC, while 09:00 the next morning is 07:00 UTC,
    // so each end has to be converted with its own offset.
    const QDateTime end = local(2025, 3, 30, 9, 0);
    runTask(manager->addEvent(QStringLiteral("Nuit"), start, end));
    const Component event = readOnly(QStringLiteral("calendar"));
    // QDateTime equality compares instants, so a UTC value can be compared directly with a local
    // time.
    EXPECT_EQ(parseUtc(event.one(QStringLiteral("DTSTART"))->value), start);
    EXPECT_EQ(parseUtc(event.one(QStringLiteral("DTEND"))->value), end);
}

struct ReminderCase {
    const char *zone;
    const char *dueUtc; // the expected DUE for local 2025-03-10 09:30:45
};
void PrintTo(const ReminderCase &c, std::ostream *os)
{
    *os << c.zone;
}

class ReminderFileTest : public CalendarManagerTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(ReminderFileTest, DueToTheMinuteWithAnAlarmTenMinutesBefore)
{
    // Asia/Kolkata is UTC+5:30, so the half-hour offset is checked too: 09:30 there is 04:00 UTC.
    ScopedTimeZone zone(GetParam().zone);
    settings->setValue(QStringLiteral("remindersAccess"), QStringLiteral("full"));
    auto manager = makeManager(false);
    const QString title = QStringLiteral("09:30 | Revue, maquettes - Projet; Lune");
    // The start has 45 seconds, which DUE must drop.
    runTask(manager->addReminder(title, local(2025, 3, 10, 9, 30, 45)));

    EXPECT_TRUE(files(QStringLiteral("calendar")).isEmpty());
    const Component todo = readOnly(QStringLiteral("reminders"));
    EXPECT_EQ(todo.name, QStringLiteral("VTODO"));
    // The colon, "|", "," and ";" of the title all come back unchanged after unescaping.
    EXPECT_EQ(summaryOf(todo), title);
    ASSERT_TRUE(todo.one(QStringLiteral("PRIORITY")));
    EXPECT_EQ(todo.one(QStringLiteral("PRIORITY"))->value, QStringLiteral("1"));
    ASSERT_TRUE(todo.one(QStringLiteral("DUE")));
    const QString due = todo.one(QStringLiteral("DUE"))->value;
    EXPECT_EQ(due, QString::fromUtf8(GetParam().dueUtc));
    // The due time is the start to the minute; the alarm rings ten minutes before it.
    EXPECT_EQ(parseUtc(due), local(2025, 3, 10, 9, 30));
    ASSERT_EQ(todo.children.size(), 1);
    const Component alarm = todo.children.first();
    EXPECT_EQ(alarm.name, QStringLiteral("VALARM"));
    ASSERT_TRUE(alarm.one(QStringLiteral("ACTION")));
    EXPECT_EQ(alarm.one(QStringLiteral("ACTION"))->value, QStringLiteral("DISPLAY"));
    EXPECT_TRUE(alarm.one(QStringLiteral("DESCRIPTION")));
    const auto trigger = alarm.one(QStringLiteral("TRIGGER"));
    ASSERT_TRUE(trigger);
    // The trigger counts from the end, which for a VTODO is its DUE.
    EXPECT_EQ(trigger->parameters, QStringList{QStringLiteral("RELATED=END")}) << "relative to DUE";
    const auto offset = parseDuration(trigger->value);
    ASSERT_TRUE(offset);
    EXPECT_EQ(*offset, -600);
    // Subtracting 600 seconds from 09:30 gives 09:20 local time.
    EXPECT_EQ(parseUtc(due).addSecs(*offset), local(2025, 3, 10, 9, 20));
    EXPECT_EQ(lines, QStringList{QStringLiteral("✅ Rappel ajouté : ") + title});
}

INSTANTIATE_TEST_SUITE_P(Zones, ReminderFileTest,
                         ::testing::Values(ReminderCase{"Europe/Paris", "20250310T083000Z"},
                                           ReminderCase{"UTC", "20250310T093000Z"},
                                           ReminderCase{"Asia/Kolkata", "20250310T040000Z"}),
                         [](const ::testing::TestParamInfo<ReminderCase> &info) {
                             // Test names may not contain "/", so "Europe/Paris" becomes
                             // "Europe_Paris".
                             QString name = QString::fromUtf8(info.param.zone);
                             name.replace(u'/', u'_');
                             return name.toStdString();
                         });

// An alarm relative to the due time needs a due time (RFC 5545): a reminder without a date
// is saved without an alarm.
TEST_F(CalendarManagerTest, ReminderWithoutDateHasNoAlarm)
{
    settings->setValue(QStringLiteral("remindersAccess"), QStringLiteral("full"));
    auto manager = makeManager(false);
    // An empty title and no date: the item is still saved.
    runTask(manager->addReminder(QString(), std::nullopt));
    const Component todo = readOnly(QStringLiteral("reminders"));
    EXPECT_TRUE(todo.all(QStringLiteral("DUE")).isEmpty());
    ASSERT_TRUE(todo.one(QStringLiteral("SUMMARY")));
    // The SUMMARY is written with an empty value instead of being left out.
    EXPECT_EQ(todo.one(QStringLiteral("SUMMARY"))->value, QString());
    EXPECT_EQ(todo.one(QStringLiteral("PRIORITY"))->value, QStringLiteral("1"));
    EXPECT_TRUE(todo.children.isEmpty());
    QFile file(dataRoot() + QStringLiteral("/reminders/") + files(QStringLiteral("reminders")).value(0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched as well, so a VALARM anywhere in the file fails the test, not
    // only one directly under the VTODO.
    EXPECT_FALSE(file.readAll().contains("VALARM"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("✅ Rappel ajouté : ")});
}

TEST_F(CalendarManagerTest, AStoreThatCannotSaveFailsWithoutTheSuccessLine)
{
    settings->setValue(QStringLiteral("calendarAccess"), QStringLiteral("full"));
    settings->setValue(QStringLiteral("remindersAccess"), QStringLiteral("full"));
    // The data folder is a plain file: nothing can be created below it.
    QFile blocker(m_dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No question function is given and access comes from the stored "full", so any failure here
    // comes from the store itself.
    CalendarManager manager({}, *settings, blocker.fileName());
    // Each failing call must also print nothing, because the success line comes only after a save.
    const auto expectStoreError = [this](QCoro::Task<void> task, int code) {
        try {
            runTask(std::move(task));
            ADD_FAILURE() << "no error thrown";
        } catch (const Error &e) {
            EXPECT_EQ(e.domain(), QStringLiteral("CalendarStore"));
            EXPECT_EQ(e.code(), code);
        }
        EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
    };
    // Code 1: the item could not be saved, for the event and for the reminder alike.
    expectStoreError(manager.addEvent(QStringLiteral("A"), local(2025, 3, 10, 9), local(2025, 3, 10, 10)), 1);
    expectStoreError(manager.addReminder(QStringLiteral("A"), local(2025, 3, 10, 9)), 1);
    // An event that ends before it starts is refused by the store as well.
    CalendarManager writable({}, *settings, dataRoot());
    // Code 2 sets this refusal apart from the write failure's code 1, and no file is made even
    // though this folder can be written.
    expectStoreError(writable.addEvent(QStringLiteral("A"), local(2025, 3, 10, 10), local(2025, 3, 10, 9)), 2);
    EXPECT_TRUE(files(QStringLiteral("calendar")).isEmpty());
}

// A disk that takes only part of an item (a child process's file-size limit, as a full disk):
// the item fails as not saved, no empty or cut file is left, and no success line is printed.
TEST_F(CalendarManagerTest, AnItemTheDiskCannotHoldLeavesNoFileAndNoSuccessLine)
{
    settings->setValue(QStringLiteral("calendarAccess"), QStringLiteral("full"));
    settings->setValue(QStringLiteral("remindersAccess"), QStringLiteral("full"));
    // The folders exist beforehand, so the only thing left to fail is the write of the item
    // itself.
    ASSERT_TRUE(QDir().mkpath(dataRoot() + QStringLiteral("/calendar")));
    ASSERT_TRUE(QDir().mkpath(dataRoot() + QStringLiteral("/reminders")));
    // About 2 KB in UTF-8 once written, over a limit of 1 KB.
    const QString title(CalendarManager::maxTitleLength, QChar(u'é'));
    // The lambda's result is checked through run.exitCode, which must be 0: both items failed as
    // not saved.
    const auto run = testing_support::runWithFileSizeLimit(1024, [&] {
        CalendarManager manager({}, *settings, dataRoot());
        // Access is granted, so nothing waits: the write runs before the task returns.
        const auto failsAsNotSaved = [](QCoro::Task<void> task) {
            // driveTask starts the task without running an event loop; the outcome records whether
            // it finished and any exception it threw.
            auto outcome = std::make_shared<testing_support::TaskOutcome<void>>();
            testing_support::driveTask(std::move(task), outcome);
            // A task that is still pending counts as wrong, and so does one that succeeded.
            if (!outcome->done || !outcome->error)
                return false;
            try {
                std::rethrow_exception(outcome->error);
            } catch (const Error &e) {
                return e.domain() == QStringLiteral("CalendarStore") && e.code() == 1;
            } catch (...) {
                return false;
            }
        };
        int code = 0;
        // Bit 1 marks the event and bit 2 the reminder, so an exit code of 3 means both went
        // wrong.
        if (!failsAsNotSaved(manager.addEvent(title, local(2025, 3, 10, 9), local(2025, 3, 10, 10))))
            code |= 1;
        if (!failsAsNotSaved(manager.addReminder(title, local(2025, 3, 10, 9))))
            code |= 2;
        return code;
    });
    EXPECT_EQ(run.exitCode, 0);
    // Checked after the child has exited: no empty or partly written file stayed behind.
    EXPECT_TRUE(files(QStringLiteral("calendar")).isEmpty())
        << files(QStringLiteral("calendar")).join(u' ').toStdString();
    EXPECT_TRUE(files(QStringLiteral("reminders")).isEmpty());
    // None of the child's printed lines may start with the success mark.
    for (const QString &line : run.lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("✅"))) << line.toStdString();
}

TEST_F(CalendarManagerTest, NobodyToAskIsARefusalThatIsNotRemembered)
{
    // With no question function the reminder is refused with the text that ends in 1, yet nothing
    // is stored, so a later manager that can ask will still ask.
    CalendarManager manager({}, *settings, dataRoot());
    try {
        runTask(manager.addReminder(QStringLiteral("A"), std::nullopt));
        ADD_FAILURE() << "no error thrown";
    } catch (const Error &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Accès aux rappels refusé 1"));
    }
    EXPECT_FALSE(settings->contains(QStringLiteral("remindersAccess")));
}

TEST(CalendarManagerPaths, ItemsLiveUnderTheUsersDataFolder)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    CalendarManager manager({}, settings);
    // The test requires XDG_DATA_HOME to be set; when no data root is passed, the manager places
    // its two folders under it, inside "Velmarine".
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(manager.calendarDirectory(), data + QStringLiteral("/Velmarine/calendar"));
    EXPECT_EQ(manager.remindersDirectory(), data + QStringLiteral("/Velmarine/reminders"));
}

// ---- the writer ---------------------------------------------------------------------------------

TEST(ICalWriterTest, TextEscaping)
{
    // Input paired with its escaped text: ":", quotes and tab pass unchanged, CR and CRLF each
    // become one "\n", and the control characters 0x07 and 0x7F are dropped.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a\\b"), QStringLiteral("a\\\\b")},
        {QStringLiteral("a;b,c"), QStringLiteral("a\\;b\\,c")},
        {QStringLiteral("one\ntwo\r\nthree\rfour"), QStringLiteral("one\\ntwo\\nthree\\nfour")},
        {QStringLiteral("a:b \"q\"\tt"), QStringLiteral("a:b \"q\"\tt")},
        {QStringLiteral("bell\x07 del\x7f"), QStringLiteral("bell del")},
        {QString(), QString()},
    };
    for (const auto &[text, escaped] : cases) {
        EXPECT_EQ(ICalWriter::escapeText(text), escaped);
        // Dropped control characters cannot come back, so the round trip is skipped for that case;
        // every other case must unescape to its input with each CR or CRLF turned into LF.
        if (!text.contains(QChar(7))) {
            QString lines = text;
            // CRLF is replaced first, so it becomes one LF rather than two.
            lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            EXPECT_EQ(unescapeText(escaped), lines);
        }
    }
}

TEST(ICalWriterTest, FoldingAt75OctetsWithoutSplittingCharacters)
{
    struct Case {
        QString line;
        QList<int> lengths; // octets of each physical line, without CRLF
    };
    // Worked lengths: 76 "a" give 75, then " a" of 2 octets; 75 + 74 fill two lines exactly,
    // because each continuation holds one space and 74 octets.
    const Case cases[] = {
        {QString(75, u'a'), {75}},
        {QString(76, u'a'), {75, 2}},
        {QString(75 + 74, u'a'), {75, 75}},
        {QString(75 + 74 + 1, u'a'), {75, 75, 2}},
        // "é" is two octets: the first line ends before a split would happen.
        {QString(74, u'a') + QString(3, u'é'), {74, 7}},
        // A four-octet emoji across the boundary moves whole to the next line.
        {QString(73, u'a') + QStringLiteral("🎨") + QStringLiteral("b"), {73, 6}},
    };
    for (const Case &c : cases) {
        const QByteArray folded = ICalWriter::foldLine(c.line.toUtf8());
        ASSERT_TRUE(folded.endsWith("\r\n"));
        const QList<QByteArray> physical = folded.chopped(2).split('\n');
        QList<int> lengths;
        QByteArray unfolded;
        for (qsizetype i = 0; i < physical.size(); ++i) {
            QByteArray line = physical.at(i);
            // Every line but the last ends in CR, because the final CRLF was chopped before the
            // split.
            if (i + 1 < physical.size()) {
                ASSERT_TRUE(line.endsWith('\r'));
                line.chop(1);
            }
            lengths.append(int(line.size()));
            // Continuation lines must start with a space, which is removed before the line is
            // decoded and joined.
            if (i > 0) {
                ASSERT_TRUE(line.startsWith(' '));
                line.remove(0, 1);
            }
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString unused = decoder(line);
            EXPECT_FALSE(decoder.hasError()) << "split inside a character";
            unfolded += line;
        }
        EXPECT_EQ(lengths, c.lengths);
        // Unfolding must give back the input exactly.
        EXPECT_EQ(QString::fromUtf8(unfolded), c.line);
    }
}

TEST(ICalWriterTest, UtcDateTimes)
{
    ScopedTimeZone zone("Europe/Paris");
    EXPECT_EQ(ICalWriter::utcDateTime(utc(2025, 1, 2, 3, 4, 5)), QStringLiteral("20250102T030405Z"));
    // A value already in UTC is written as it is; Paris is UTC+2 in July, so local 12:00 becomes
    // 10:00 UTC.
    EXPECT_EQ(ICalWriter::utcDateTime(local(2025, 7, 14, 12, 0)), QStringLiteral("20250714T100000Z"));
}
