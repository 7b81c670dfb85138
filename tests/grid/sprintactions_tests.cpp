// What the grid does with its sprints: which get a block, the click that asks for the
// editor, the context menu with the calendar bridge (iCalendar files read back), the split
// in two halves and the delete decision, on a week from the loopback back end.

#include "alertdialog.h"
#include "calendaraccessquestion.h"
#include "calendarmanager.h"
#include "diagnostics.h"
#include "menulook.h"
#include "sprintweektest.h"
#include "symbolicon.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// ---- a small strict reader for the files the bridge writes ----------------------------------------

struct Component {
    QString name;
    QMultiMap<QString, QString> properties; // "NAME" or "NAME;PARAMS" → raw value
    QList<Component> children;
};

// Reads one iCalendar object: CRLF line ends, folded lines, BEGIN/END nesting. Fails the
// test on anything malformed.
std::optional<Component> readICalendar(const QByteArray &data)
{
    // The whole object must end with CRLF before it is split, so a file whose last line has no
    // line end fails at once.
    if (!data.endsWith("\r\n")) {
        ADD_FAILURE() << "no CRLF at the end";
        return std::nullopt;
    }
    QStringList lines;
    // Splitting on LF alone leaves each piece with its CR still attached, which the loop below
    // checks; the trailing CRLF makes the final piece empty.
    QList<QByteArray> parts = data.split('\n');
    parts.removeLast(); // what follows the last line end: nothing
    for (const QByteArray &raw : parts) {
        // A bare LF inside the data produces a piece without a CR, and that piece fails here.
        if (!raw.endsWith('\r')) {
            ADD_FAILURE() << "a line without CR: " << raw.constData();
            return std::nullopt;
        }
        // The 75-octet limit is counted in bytes before the CR, not in characters, so a UTF-8
        // accent counts twice; an overlong line is recorded as a failure but reading goes on.
        if (raw.size() - 1 > 75)
            ADD_FAILURE() << "a line longer than 75 octets";
        // The CR is chopped before decoding so that it never reaches the content line.
        const QString line = QString::fromUtf8(raw.chopped(1));
        // Unfolding: a line starting with one space continues the previous line, and only that
        // single space is dropped; a leading space on the very first line starts a line of its
        // own.
        if (line.startsWith(u' ') && !lines.isEmpty())
            lines.last() += line.mid(1);
        else
            lines.append(line);
    }
    // Components still open, innermost last; root is set only when the outermost one closes.
    QList<Component> stack;
    std::optional<Component> root;
    for (const QString &line : lines) {
        // The line splits at the first colon, so parameters stay in the name:
        // "TRIGGER;RELATED=END:-PT10M" gives name "TRIGGER;RELATED=END" and value "-PT10M", which
        // is the key looked up for the alarm below.
        const qsizetype colon = line.indexOf(u':');
        // A missing colon (-1) and an empty name (0) both fail.
        if (colon <= 0) {
            ADD_FAILURE() << "not a content line: " << line.toStdString();
            return std::nullopt;
        }
        const QString name = line.left(colon);
        const QString value = line.mid(colon + 1);
        if (name == QLatin1String("BEGIN")) {
            // The BEGIN value names the component, for example "VEVENT", with no properties or
            // children yet.
            stack.append(Component{value, {}, {}});
        } else if (name == QLatin1String("END")) {
            // END must close the innermost open component by the same name; a stray or crossed END
            // fails.
            if (stack.isEmpty() || stack.last().name != value) {
                ADD_FAILURE() << "unbalanced END:" << value.toStdString();
                return std::nullopt;
            }
            // A closed component attaches to its parent, or becomes the root when nothing is left
            // open.
            const Component done = stack.takeLast();
            if (stack.isEmpty())
                root = done;
            else
                stack.last().children.append(done);
        } else if (stack.isEmpty()) {
            // This catches properties placed before the first BEGIN or after the final END.
            ADD_FAILURE() << "a property outside any component";
            return std::nullopt;
        } else {
            stack.last().properties.insert(name, value);
        }
    }
    // Success requires every component to be closed, a root to exist and that root to be a
    // VCALENDAR.
    if (!stack.isEmpty() || !root || root->name != QLatin1String("VCALENDAR")) {
        ADD_FAILURE() << "not one VCALENDAR";
        return std::nullopt;
    }
    return root;
}

// Reverses the text escapes for newline, comma, semicolon and backslash, so "Atelier\; marque\,
// v2" becomes "Atelier; marque, v2"; replace works in place and returns the string, which is why
// the calls chain on the by-value copy.
QString unescaped(QString text)
{
    text.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\,"), QLatin1String(","));
    text.replace(QLatin1String("\\;"), QLatin1String(";")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return text;
}

// Returns the contents of the .ics files directly inside the directory, sorted by file name; a
// directory that does not exist gives an empty list, which the polling loops below use as "nothing
// written yet".
QList<QByteArray> itemFiles(const QString &directory)
{
    QList<QByteArray> out;
    for (const QFileInfo &info : QDir(directory).entryInfoList({"*.ics"}, QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        // A file that fails to open is recorded as a failure, and whatever readAll then returns is
        // still appended.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        out.append(file.readAll());
    }
    return out;
}

// Finds the first visible AlertDialog that has no choice yet, so a dialog just answered is skipped
// even while it is still closing.
AlertDialog *openAlert()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *alert = qobject_cast<AlertDialog *>(w);
        if (alert && alert->isVisible() && !alert->choice())
            return alert;
    }
    return nullptr;
}

class SprintActionsTest : public SprintWeekTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first; only then is the calendar data root wiped, so files or
        // blocking entries left by an earlier test cannot be counted by itemFiles.
        SprintWeekTest::SetUp();
        QDir(CalendarManager::defaultDataRoot()).removeRecursively();
    }

    // The menu a right click on the block opens.
    QMenu *contextMenuOf(EventView *b)
    {
        // contentRect is in the parent's coordinates, so subtracting the block's position gives a
        // point 20,10 into the content in the block's own coordinates; the global position is
        // mapped from that point.
        const QPoint local = (b->contentRect().topLeft() + QPointF(20, 10) - QPointF(b->pos())).toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, b->mapToGlobal(local));
        // The event is delivered synchronously, so any menu it opens already exists when the next
        // line looks for the active popup.
        QApplication::sendEvent(b, &event);
        // Null when the block opens no menu, as absence blocks do.
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    static QStringList describe(const QMenu *menu)
    {
        // Each entry reads text/symbol, plus "/destructive" when the action carries that property,
        // for example "Supprimer/trash/destructive".
        QStringList out;
        for (const QAction *a : menu->actions())
            out.append(a->text() + u'/' + SymbolIcon::nameOf(a) +
                       (a->property("destructive").toBool() ? QStringLiteral("/destructive") : QString()));
        return out;
    }
    static QAction *item(const QMenu *menu, const QString &text)
    {
        // Matching is on exact text; a missing item records a failure and returns null, so callers
        // assert on the result.
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    // Triggers the item of a freshly opened menu, as a click would (the menu then closes).
    void choose(EventView *b, const QString &text)
    {
        // A fresh menu is opened for every choice, so each trigger acts on a menu built from the
        // block as it is now.
        QMenu *menu = contextMenuOf(b);
        ASSERT_NE(menu, nullptr);
        QAction *action = item(menu, text);
        ASSERT_NE(action, nullptr);
        // trigger runs the action synchronously but does not close a popup, which is why the menu
        // is closed by hand afterwards.
        action->trigger();
        menu->close();
    }
    bool lineStartsWith(const QString &prefix) const
    {
        // Searches every diagnostic line captured so far, not only the latest one.
        for (const QString &line : captured->lines()) {
            if (line.startsWith(prefix))
                return true;
        }
        return false;
    }
};

TEST_F(SprintActionsTest, WhichSprintsGetABlock)
{
    // An empty week is shown only so the grid exists; the cases then call isTimedSprintShown
    // directly, without building any blocks.
    showWeek(QJsonArray{});
    // Builds a one-day sprint with id 9 whose end date equals its start date; passing std::nullopt
    // for end leaves the end hour unset, while "" sets it to an empty string.
    const auto make = [](const char *person, const char *day, std::optional<QString> start,
                         std::optional<QString> end) {
        records::Sprint s;
        s.id = QStringLiteral("9");
        s.title = QStringLiteral("Maquette");
        s.start_date = QString::fromLatin1(day);
        s.end_date = s.start_date;
        s.start_hour = start;
        s.end_hour = end;
        s.assigned_people = QString::fromLatin1(person);
        return s;
    };
    // assigned_people names only bob, but _users lists bob and ana; the case below shows that ana
    // alone in the selection is enough to show it.
    records::Sprint merged = make("bob", "2026-03-03", "09:00", "10:00");
    merged._users = QStringList{"bob", "ana"};
    struct Case {
        const char *name;
        records::Sprint sprint;
        QStringList selected;
        QDateTime weekDate;
        bool shown;
    };
    // A Wednesday in the week running from Monday 2 March to Sunday 8 March, which is why the
    // sprint on the 9th falls outside it.
    const QDateTime wednesday = local(2026, 3, 4, 10, 30);
    const Case cases[] = {
        {"a selected person's timed sprint", make("lea", "2026-03-02", "09:00", "10:00"), {"lea"}, wednesday, true},
        {"the same a week later", make("lea", "2026-03-09", "09:00", "10:00"), {"lea"}, wednesday, false},
        {"someone not selected", make("hugo", "2026-03-02", "09:00", "10:00"), {"lea"}, wednesday, false},
        {"no end hour is timed", make("lea", "2026-03-02", "09:00", std::nullopt), {"lea"}, wednesday, true},
        {"an empty end hour is all-day", make("lea", "2026-03-02", "09:00", ""), {"lea"}, wednesday, false},
        {"a holiday whatever the selection", make("holiday", "2026-03-05", "09:00", "18:00"), {}, wednesday, true},
        {"anyone whose pseudo holds holiday", make("xholidayx", "2026-03-05", "09:00", "18:00"), {}, wednesday, true},
        {"a merged sprint by any of its people", merged, {"ana"}, wednesday, true},
        {"selection compares exactly", merged, {"Ana"}, wednesday, false},
        {"nothing while the week date is a Sunday",
         make("lea", "2026-03-02", "09:00", "10:00"),
         {"lea"},
         local(2026, 3, 8, 12, 0),
         false},
        {"not even a holiday on a Sunday",
         make("holiday", "2026-03-05", "09:00", "18:00"),
         {},
         local(2026, 3, 8, 12, 0),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The week date is set on every pass because the Sunday cases change it for the rest of
        // the loop.
        state->setWeekDate(c.weekDate);
        EXPECT_EQ(grid->isTimedSprintShown(c.sprint, QSet<QString>(c.selected.cbegin(), c.selected.cend())), c.shown);
    }
    // The grid applies the test with the chosen people and keeps its blocks in step.
    showWeek(QJsonArray{sprintJson("9", "lea", "2026-03-02", "09:00", "10:00"),
                        sprintJson("10", "hugo", "2026-03-03", "09:00", "10:00")});
    EXPECT_EQ(grid->sprintBlocks().size(), 3);    // with Thursday's holiday
    // The blocks follow the week date without a reload: a Saturday date in the same week empties
    // them, as a Sunday date did in the cases.
    state->setWeekDate(local(2026, 3, 7, 12, 0)); // Saturday of the same week
    EXPECT_TRUE(grid->sprintBlocks().isEmpty());
    state->setWeekDate(wednesday);
    // Back on Wednesday, turning the car flag on still leaves no sprint block.
    state->setCarEnable(true);
    EXPECT_TRUE(grid->sprintBlocks().isEmpty());
}

TEST_F(SprintActionsTest, AClickAsksForTheEditorExceptOnReadOnlyBlocks)
{
    showWeek(QJsonArray{sprintJson("1", "hugo", "2026-03-02", "09:00", "10:30")},
             QJsonArray{absenceJson("a1", "lea", "2026-03-03")});
    // The spy counts editRequested on the grid for every block clicked, including the absence day
    // and the holiday.
    QSignalSpy edits(grid.get(), &DaysGrid::editRequested);
    for (EventView *b : grid->sprintBlocks()) {
        // A release 3 pixels from the press still counts as a click and not as a drag.
        press(inside(b));
        release(inside(b) + QPoint(3, 3));
    }
    // Only the sprint: not the absence day, not Thursday's holiday.
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.first().first().toString(), QLatin1String("1"));
    // The click also puts the session in edition mode with the very sprint the store holds.
    EXPECT_EQ(session().sprintViewType(), records::SprintViewType::edition);
    EXPECT_EQ(session().sprintViewEventUpdate(), store().sprints().first());
    ASSERT_TRUE(lineStartsWith(QStringLiteral("sprintViewEventUpdate {")));
    // Every sprintViewEventUpdate line, not just the first, must carry id "1".
    for (const QString &line : captured->lines()) {
        if (line.startsWith(QLatin1String("sprintViewEventUpdate "))) {
            EXPECT_TRUE(line.contains(QLatin1String("\"id\":\"1\""))) << line.toStdString();
        }
    }
    // A click only opens the editor; it sends nothing to the back end.
    EXPECT_TRUE(writes().isEmpty());
}

// Sprint texts come from the back end: in the block's diagnostic line a title cannot break
// the line, drive the terminal or turn the line's text around.
TEST_F(SprintActionsTest, TheEditorLineShowsATitlesControlsAsEscapes)
{
    // The title carries a direction override, a NEL line break and a terminal escape sequence, all
    // taken from the back end as they stand.
    showWeek(QJsonArray{sprintJson("1", "hugo", "2026-03-02", "09:00", "10:30", "Revue\u202e\u0085\u001b[2J")}, {});
    EventView *block = nullptr;
    // The block is looked up by sprint id, because the week also holds a holiday block.
    for (EventView *b : grid->sprintBlocks()) {
        if (b->sprint().id == QLatin1String("1"))
            block = b;
    }
    ASSERT_NE(block, nullptr);
    press(inside(block));
    release(inside(block) + QPoint(3, 3));
    ASSERT_TRUE(lineStartsWith(QStringLiteral("sprintViewEventUpdate {")));
    for (const QString &line : captured->lines()) {
        if (!line.startsWith(QLatin1String("sprintViewEventUpdate ")))
            continue;
        EXPECT_TRUE(line.contains(QStringLiteral("Revue\\u{202e}\\u{85}"))) << line.toStdString();
        // No character of the line, escapes included, may be one that Diagnostics counts as unsafe
        // in a line.
        for (const QChar c : line)
            EXPECT_FALSE(Diagnostics::isUnsafeInLine(c.unicode())) << int(c.unicode());
    }
}

TEST_F(SprintActionsTest, ContextMenuItemsByKindOfSprint)
{
    // The week holds a plain sprint, an absence and the holiday, which gives one of each kind of
    // block.
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")},
             QJsonArray{absenceJson("a1", "lea", "2026-03-03")});
    for (EventView *b : grid->sprintBlocks()) {
        const records::Sprint s = b->sprint();
        SCOPED_TRACE(s.title.toStdString());
        QMenu *menu = contextMenuOf(b);
        // Absence blocks open no menu at all.
        if (s.isAbsence) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        const QStringList calendarItems{"Ajouter à iCal/calendar.badge.plus", "Créer un rappel 10min avant/bell"};
        // The holiday gets only the two calendar items, while a plain sprint also gets Split and
        // the destructive Delete, in that order.
        if (s.assigned_people == QLatin1String("holiday")) {
            EXPECT_EQ(describe(menu), calendarItems);
        } else {
            const QStringList all =
                calendarItems + QStringList{"Splitter l'événement/square.split.1x2", "Supprimer/trash/destructive"};
            EXPECT_EQ(describe(menu), all);
        }
        // Each menu is closed before the next block is tried, so that contextMenuOf finds that
        // block's own popup.
        menu->close();
    }
}

TEST_F(SprintActionsTest, CalendarItemsWriteICalendarWithTheExactTitles)
{
    // The semicolon and comma in this title must survive the iCalendar escaping and come back
    // unchanged.
    QJsonObject quoted = sprintJson("2", "lea", "2026-03-03", "14:30", "16:00", "Atelier; marque, v2");
    quoted["proposal_id"] = "8";
    // Seeding proposal 8 makes sprint 2's summary end in " - Devis Brume".
    fake.seed("Proposal", QJsonArray{QJsonObject{{"id", "8"}, {"title", "Devis Brume"}, {"client_id", "3"}}});
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"), quoted});
    // The quote's title arrives in the store's local copy first.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return store().proposalTitle(block("2")->sprint()) == QStringLiteral("Devis Brume"); }, 5s));
    const QString calendarDir = CalendarManager::defaultDataRoot() + QStringLiteral("/calendar");
    const QString remindersDir = CalendarManager::defaultDataRoot() + QStringLiteral("/reminders");

    // First use: the access question, answered "Autoriser"; then the event is written.
    choose(block("1"), QStringLiteral("Ajouter à iCal"));
    AlertDialog *question = nullptr;
    ASSERT_TRUE(testing_support::spinUntil([&] { return (question = openAlert()) != nullptr; }, 2s));
    EXPECT_EQ(question->title(), QStringLiteral("Accès au calendrier"));
    QTest::mouseClick(question->button(QStringLiteral("Autoriser")), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return itemFiles(calendarDir).size() == 1; }, 5s));
    // Answering "Autoriser" is remembered as "full" in the settings.
    EXPECT_EQ(settings->text(QStringLiteral("calendarAccess")), QStringLiteral("full"));
    EXPECT_TRUE(captured->lines().contains(QStringLiteral("✅ Événement ajouté : Maquette - Site vitrine")));

    // Asked once: the next event goes straight in.
    choose(block("2"), QStringLiteral("Ajouter à iCal"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return itemFiles(calendarDir).size() == 2; }, 5s));
    // Because the answer is stored, the second add raises no question.
    EXPECT_EQ(openAlert(), nullptr);

    // The files are read in name order, so the summaries are sorted before they are compared.
    QStringList summaries;
    for (const QByteArray &data : itemFiles(calendarDir)) {
        const auto calendar = readICalendar(data);
        ASSERT_TRUE(calendar);
        ASSERT_EQ(calendar->children.size(), 1);
        const Component &event = calendar->children.first();
        EXPECT_EQ(event.name, QLatin1String("VEVENT"));
        const QString summary = unescaped(event.properties.value("SUMMARY"));
        summaries.append(summary);
        if (summary.startsWith(QLatin1String("Maquette"))) {
            // Times are written in UTC: 09:00 local gives 080000Z, so the test's local zone is one
            // hour ahead of UTC on that date; 10:30 gives 093000Z and, for sprint 2, 14:30 gives
            // 133000Z.
            EXPECT_EQ(event.properties.value("DTSTART"), QLatin1String("20260302T080000Z"));
            EXPECT_EQ(event.properties.value("DTEND"), QLatin1String("20260302T093000Z"));
        } else {
            EXPECT_EQ(event.properties.value("DTSTART"), QLatin1String("20260303T133000Z"));
            EXPECT_EQ(event.properties.value("DTEND"), QLatin1String("20260303T150000Z"));
        }
    }
    summaries.sort();
    EXPECT_EQ(summaries, (QStringList{"Atelier; marque, v2 - Devis Brume", "Maquette - Site vitrine"}));

    // Reminders: refused at the question, nothing is written and the menu prints the error.
    choose(block("1"), QStringLiteral("Créer un rappel 10min avant"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return (question = openAlert()) != nullptr; }, 2s));
    EXPECT_EQ(question->title(), QStringLiteral("Accès aux rappels"));
    // The refusal is counted: the error line ends in 1 here and in 2 on the next attempt.
    QTest::mouseClick(question->button(QStringLiteral("Refuser")), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return captured->lines().contains(QStringLiteral("⚠️ Erreur : Accès aux rappels refusé 1")); },
        2s));
    // A refusal writes no reminder file.
    EXPECT_TRUE(itemFiles(remindersDir).isEmpty());
    // Still refused later, without asking again.
    choose(block("1"), QStringLiteral("Créer un rappel 10min avant"));
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return captured->lines().contains(QStringLiteral("⚠️ Erreur : Accès aux rappels refusé 2")); },
        2s));
    // The refusal is stored, so the second attempt fails without showing the question again.
    EXPECT_EQ(openAlert(), nullptr);

    // Once allowed, the reminder is due at the start and rings ten minutes before.
    settings->setValue(QStringLiteral("remindersAccess"), QStringLiteral("full"));
    choose(block("2"), QStringLiteral("Créer un rappel 10min avant"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return itemFiles(remindersDir).size() == 1; }, 5s));
    const auto calendar = readICalendar(itemFiles(remindersDir).first());
    ASSERT_TRUE(calendar);
    ASSERT_EQ(calendar->children.size(), 1);
    const Component &todo = calendar->children.first();
    EXPECT_EQ(todo.name, QLatin1String("VTODO"));
    // A reminder's summary is its start hour, " | ", then the same title as the event.
    EXPECT_EQ(unescaped(todo.properties.value("SUMMARY")), QStringLiteral("14:30 | Atelier; marque, v2 - Devis Brume"));
    // DUE is the sprint's start, 14:30 local as 133000Z, and the alarm sits ten minutes before it,
    // measured from the end the TRIGGER relates to.
    EXPECT_EQ(todo.properties.value("DUE"), QLatin1String("20260303T133000Z"));
    ASSERT_EQ(todo.children.size(), 1);
    const Component &alarm = todo.children.first();
    EXPECT_EQ(alarm.name, QLatin1String("VALARM"));
    EXPECT_EQ(alarm.properties.value("TRIGGER;RELATED=END"), QLatin1String("-PT10M"));
    EXPECT_EQ(alarm.properties.value("ACTION"), QLatin1String("DISPLAY"));
    EXPECT_TRUE(
        captured->lines().contains(QStringLiteral("✅ Rappel ajouté : 14:30 | Atelier; marque, v2 - Devis Brume")));
    // None of these calendar actions sends a write to the back end.
    EXPECT_TRUE(writes().isEmpty());
}

// An item the calendar cannot save (its folder cannot be written: a plain file stands there)
// is told in the window, over the grid, with the reason; nothing says it was added.
TEST_F(SprintActionsTest, ACalendarItemThatCannotBeSavedIsToldInTheWindow)
{
    struct Case {
        const char *item;
        const char *folder;
        const char *alertTitle;
    };
    const Case cases[] = {{"Ajouter à iCal", "calendar", "Événement non ajouté"},
                          {"Créer un rappel 10min avant", "reminders", "Rappel non créé"}};
    // Both kinds of access are granted beforehand, so no question comes before the failure.
    settings->setValue(QStringLiteral("calendarAccess"), QStringLiteral("full"));
    settings->setValue(QStringLiteral("remindersAccess"), QStringLiteral("full"));
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Lines are cleared for each case, so the checks on "⚠️" and "✅" see only this case's
        // output.
        captured->clear();
        // A plain empty file is created where the folder should be, so the folder cannot be made;
        // the first case's blocker stays in place for the second, which does not touch it.
        const QString blocked = CalendarManager::defaultDataRoot() + u'/' + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(CalendarManager::defaultDataRoot()));
        QFile blocker(blocked);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        choose(block("1"), QString::fromUtf8(c.item));
        AlertDialog *alert = nullptr;
        ASSERT_TRUE(testing_support::spinUntil([&] { return (alert = openAlert()) != nullptr; }, 5s));
        EXPECT_EQ(alert->title(), QString::fromUtf8(c.alertTitle));
        // The alert's message must name the blocked path as the reason.
        EXPECT_TRUE(alert->message().contains(blocked)) << alert->message().toStdString();
        // The alert belongs to the grid's window, not to a window of its own.
        EXPECT_EQ(alert->parentWidget()->window(), grid->window());
        EXPECT_TRUE(lineStartsWith(QStringLiteral("⚠️ Erreur : ")));
        EXPECT_FALSE(lineStartsWith(QStringLiteral("✅")));
        QTest::mouseClick(alert->button(QStringLiteral("OK")), Qt::LeftButton);
        // The test waits for the alert to close, so openAlert in the next case cannot return this
        // one.
        ASSERT_TRUE(testing_support::spinUntil([&] { return openAlert() == nullptr; }, 2s));
    }
}

TEST_F(SprintActionsTest, SplitWritesTheFirstHalfThenCreatesTheSecondForEveryone)
{
    // The same hours on the same day for hugo and lea merge into one block whose _users lists
    // both.
    showWeek(QJsonArray{sprintJson("1", "hugo", "2026-03-02", "09:00", "10:30"),
                        sprintJson("2", "lea", "2026-03-02", "09:00", "10:30")});
    ASSERT_NE(block("1"), nullptr);
    ASSERT_EQ(block("1")->sprint()._users, (QStringList{"hugo", "lea"}));
    choose(block("1"), QStringLiteral("Splitter l'événement"));
    // No question, even though the sprint is shared with the current user.
    EXPECT_EQ(openAlert(), nullptr);
    ASSERT_TRUE(testing_support::spinUntil([&] { return writes().size() == 4; }, 5s));
    ASSERT_TRUE(settle());
    // Both people's records are shortened first, then both second halves are created: 09:00–10:30
    // is 90 minutes, so the cut falls at 09:45.
    EXPECT_EQ(writes(), (QStringList{"PUT update hugo", "PUT update lea", "POST create hugo", "POST create lea"}));
    for (int n : {0, 1}) {
        EXPECT_EQ(writeData(n)["start_hour"], "09:00");
        EXPECT_EQ(writeData(n)["end_hour"], "09:45");
    }
    for (int n : {2, 3}) {
        EXPECT_EQ(writeData(n)["start_date"], "2026-03-02");
        EXPECT_EQ(writeData(n)["start_hour"], "09:45");
        EXPECT_EQ(writeData(n)["end_hour"], "10:30");
    }
    QStringList hours;
    // Holidays are skipped; the store must end up with two merged sprints, each covering both
    // people.
    for (const records::Sprint &s : store().sprints()) {
        if (s.assigned_people != QLatin1String("holiday"))
            hours.append(s.start_hour.value_or("") + u'-' + s.end_hour.value_or("") + u' ' +
                         s._users.value_or(QStringList()).join(u','));
    }
    EXPECT_EQ(hours, (QStringList{"09:00-09:45 hugo,lea", "09:45-10:30 hugo,lea"}));
}

// When the second half cannot be created, the first half is put back to the sprint's own
// hours instead of leaving the back end with half of the time.
TEST_F(SprintActionsTest, ASplitWhoseSecondHalfFailsGivesTheSprintItsHoursBack)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    ASSERT_NE(block("1"), nullptr);
    // Only sprint creation is scripted to fail, with a body whose success is false; the first
    // update still succeeds.
    fake.script("POST", "/sprint/", "create",
                FakeBackend::Script{}.withBody(R"({"success":false,"message":{"error":"refusé"}})"));
    choose(block("1"), QStringLiteral("Splitter l'événement"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return writes().size() == 3; }, 5s));
    ASSERT_TRUE(settle());
    // The second PUT puts back the original hours after the failed POST.
    EXPECT_EQ(writes(), (QStringList{"PUT update lea", "POST create lea", "PUT update lea"}));
    const QJsonObject stored = fake.collection("Sprint").first().toObject();
    EXPECT_EQ(stored["start_hour"].toString(), QStringLiteral("09:00"));
    EXPECT_EQ(stored["end_hour"].toString(), QStringLiteral("10:30"));
    // The back end keeps one record, so no partial second half is left behind.
    EXPECT_EQ(fake.collection("Sprint").size(), 1);
    EXPECT_TRUE(lines().contains(QStringLiteral("⚠️ Split interrompu : le sprint 1 reprend ses horaires")));
}

TEST_F(SprintActionsTest, AMenuBuiltBeforeTheWeekChangedActsOnNothing)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"),
                        sprintJson("2", "lea", "2026-03-03", "09:00", "10:30")});
    // The menu is built from the block's ref while sprint 1 is still shown.
    std::unique_ptr<QMenu> menu(grid->sprintActions()->sprintContextMenu(block("1")->ref()));
    ASSERT_NE(menu, nullptr);
    // Meanwhile the sprint was deleted elsewhere and the week reloaded without it.
    fake.seed("Sprint", QJsonArray{sprintJson("2", "lea", "2026-03-03", "09:00", "10:30")});
    // The week is reloaded from a back end that holds only sprint 2, so sprint 1 is no longer
    // displayed.
    runTask(store().fetchWeekSprints({"hugo", "ines", "lea"}, clock->now(), false));
    // The log is cleared so that writes() counts only what the stale menu might send.
    fake.clearLog();
    item(menu.get(), QStringLiteral("Splitter l'événement"))->trigger();
    item(menu.get(), QStringLiteral("Supprimer"))->trigger();
    // Waiting gives any queued work from the two triggers time to run before the checks.
    pumpEvents(100ms);
    EXPECT_TRUE(writes().isEmpty());
    // Delete acting on the stale ref raises no delete alert either.
    EXPECT_FALSE(session().showAlertDeleteAll());
    EXPECT_TRUE(
        lineStartsWith(QStringLiteral("⚠️ Splitter l'événement abandonné : le sprint 1 n'est plus affiché")));
}

TEST_F(SprintActionsTest, SupprimerIsDrawnAsADestructiveItem)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    QMenu *menu = contextMenuOf(block("1"));
    ASSERT_NE(menu, nullptr);
    // Red pixels (the text and the symbol) in each item's row.
    const auto redIn = [&](const QString &text) { return menulook::redPixelsIn(menu, item(menu, text)); };
    // Delete must be clearly red, while the three other items must have no red pixel at all.
    EXPECT_GT(redIn(QStringLiteral("Supprimer")), 20);
    for (const char *plain : {"Ajouter à iCal", "Créer un rappel 10min avant", "Splitter l'événement"})
        EXPECT_EQ(redIn(QString::fromUtf8(plain)), 0) << plain;
    menu->close();
}

TEST_F(SprintActionsTest, AMenuOrADialogTakingThePointerClearsTheHoverLook)
{
    // lea's sprint is shared with hugo: a move asks whom it is for.
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"),
                        sprintJson("2", "hugo", "2026-03-02", "09:00", "10:30")});
    EventView *b = block("1");
    ASSERT_NE(b, nullptr);

    // The pointer is over the block. Under X11 the menu's pointer grab reaches the window as
    // a leave that Qt drops, so the block hears nothing: here the block is told of the pointer
    // directly, so that no window-system leave reaches it either (the last widget the pointer
    // entered is the rows).
    QTest::mouseMove(grid->timeGrid(), QPoint(5, 5));
    b->onHoverChanged(true);
    // Hover shows as a fill opacity of 0.8, and clearing it restores 1.0.
    EXPECT_DOUBLE_EQ(b->fillOpacity(), 0.8);
    QMenu *menu = contextMenuOf(b);
    ASSERT_NE(menu, nullptr);
    // Opening the menu alone must clear the hover, since no leave arrives.
    EXPECT_EQ(b->hoveredSprintID(), std::nullopt);
    EXPECT_DOUBLE_EQ(b->fillOpacity(), 1.0);
    menu->close();
    // Events are pumped so that the menu's closing is handled before the tooltip check.
    pumpEvents(20ms);

    // A tooltip takes nothing away.
    b->onHoverChanged(true);
    // A tooltip window appearing must leave the hover in place.
    QWidget tip(nullptr, Qt::ToolTip);
    tip.show();
    pumpEvents(20ms);
    EXPECT_TRUE(b->hoveredSprintID().has_value());
    tip.hide();
    b->onHoverChanged(false);

    // The question after a move, under the pointer that dropped the block.
    QTest::mouseMove(grid->timeGrid(), inside(b));
    // Here hover comes from a real pointer move over the block, so the test waits until it is
    // seen.
    ASSERT_TRUE(testing_support::spinUntil([&] { return b->hoveredSprintID().has_value(); }, 2s));
    // Dragging 60 pixels down moves the shared sprint, and that raises the shared-edit question.
    drag(inside(b), inside(b) + QPoint(0, 60));
    ASSERT_NE(b->sharedEditAlert(), nullptr);
    // The question taking the pointer must clear the hover, just as the menu did.
    EXPECT_EQ(b->hoveredSprintID(), std::nullopt);
    EXPECT_DOUBLE_EQ(b->fillOpacity(), 1.0);
    // Cancelling leaves the sprint unmoved, and settle lets the dialog finish closing.
    QTest::mouseClick(b->sharedEditAlert()->button(QStringLiteral("Annuler")), Qt::LeftButton);
    settle();
}

TEST_F(SprintActionsTest, DeleteDecisionRecordsWhichConfirmation)
{
    struct Case {
        const char *name;
        const char *id;
        // askMulti and all are the expected values of the two session delete flags after the
        // decision.
        const char *line; // nullptr: nothing decided
        bool askMulti, all;
    };
    // Only the shared sprint asks which people to delete for; own and foreign sprints go straight
    // to deleting all.
    const Case cases[] = {
        {"the current user's own sprint", "1", "SINGLE USER, user OK > DON'T ASK", false, true},
        {"somebody else's sprint", "2", "user NOT OK > DON'T ASK", false, true},
        {"shared with the current user", "3", "MULTI USER, user OK > ASK", true, false},
        {"a holiday is read-only", "holiday_2026-03-05", nullptr, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sprints 3 and 4 share their hours and title, so they merge into one shared block for lea
        // and ines.
        showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"),
                            sprintJson("2", "hugo", "2026-03-03", "09:00", "10:30"),
                            sprintJson("3", "lea", "2026-03-04", "09:00", "10:30", "Atelier"),
                            sprintJson("4", "ines", "2026-03-04", "09:00", "10:30", "Atelier")});
        EventView *b = block(QString::fromLatin1(c.id));
        ASSERT_NE(b, nullptr);
        // The delete is requested on the ref directly, without going through a menu.
        grid->sprintActions()->requestDelete(b->ref());
        EXPECT_EQ(session().showAlertDeleteAskMulti(), c.askMulti);
        EXPECT_EQ(session().showAlertDeleteAll(), c.all);
        if (c.line) {
            // Exactly one line is logged, naming the branch taken.
            EXPECT_EQ(captured->lines(), QStringList{QString::fromLatin1(c.line)});
            EXPECT_EQ(session().sprintViewEventUpdate().id, QString::fromLatin1(c.id));
        } else {
            EXPECT_TRUE(captured->lines().isEmpty());
            // With no decision, the chosen sprint keeps id "x", which no sprint of this week has.
            EXPECT_EQ(session().sprintViewEventUpdate().id, QLatin1String("x"));
        }
        pumpEvents(20ms);
        EXPECT_TRUE(writes().isEmpty()); // the confirmation's buttons delete, not the decision
        // Grid and store are reset so that each case starts from a freshly shown week.
        grid.reset();
        resetStore();
    }
}

} // namespace
