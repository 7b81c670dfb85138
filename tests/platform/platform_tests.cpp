// Settings, the sync-store file, service addresses and the browser opener.

#include "baseurl.h"
#include "browseropener.h"
#include "settings.h"
#include "syncstore.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

// A fresh file gives each key's default, and the changed signal fires only when the stored value
// differs: the first false fires, the repeated false does not, and the removal fires because the
// key goes back to absent, so three calls make two signals.
TEST(SettingsTest, DefaultsWhileAbsentAndChangeSignals)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("s.ini"));
    EXPECT_TRUE(settings.get(SettingKeys::isMultiUser));
    EXPECT_EQ(settings.get(SettingKeys::userEntity), QStringLiteral("7_tisserans"));
    EXPECT_EQ(settings.get(SettingKeys::userName), QString());
    QSignalSpy changed(&settings, &Settings::changed);
    settings.setValue("isMultiUser", false);
    settings.setValue("isMultiUser", false);
    EXPECT_FALSE(settings.get(SettingKeys::isMultiUser));
    settings.remove("isMultiUser");
    EXPECT_TRUE(settings.get(SettingKeys::isMultiUser));
    // The count of 2 depends on the second setValue being a no-op; an emission for an equal value
    // would make it 3.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).first().toString(), QStringLiteral("isMultiUser"));
    // Values survive a new instance on the same file.
    settings.setValue("selectPeople", QByteArray(R"([{"id":"1"}])"));
    // sync writes the pending change to disk so that a second Settings on the same path finds it
    // there.
    settings.sync();
    Settings again(dir.filePath("s.ini"));
    EXPECT_EQ(again.bytes("selectPeople"), QByteArray(R"([{"id":"1"}])"));
}

// The names are what stored files hold: a key read or written typed lands under its own name.
TEST(SettingsTest, TypedKeysKeepTheStoredNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    {
        Settings settings(path);
        settings.set(SettingKeys::userName, QStringLiteral("lea"));
        settings.set(SettingKeys::isMultiUser, false);
        settings.set(SettingKeys::fontSize, 14.5);
        settings.set(SettingKeys::calHours, QStringLiteral("18,36"));
        settings.set(SettingKeys::selectPeople, QByteArray(R"([{"id":"1"}])"));
        // A key built from a year gets its name from that year; 2026 lands under
        // "holidays_FR_2026_lastFetch", as checked below.
        settings.set(SettingKeys::holidaysLastFetch(2026), 12.5);
        settings.sync();
    }
    // A raw QSettings in INI format reads what is on disk with no typed layer, so each check is
    // against the stored name itself.
    QSettings raw(path, QSettings::IniFormat);
    EXPECT_EQ(raw.value("userName").toString(), QStringLiteral("lea"));
    EXPECT_FALSE(raw.value("isMultiUser").toBool());
    EXPECT_EQ(raw.value("fontSize").toDouble(), 14.5);
    EXPECT_EQ(raw.value("calHours").toString(), QStringLiteral("18,36"));
    EXPECT_EQ(raw.value("selectPeople").toByteArray(), QByteArray(R"([{"id":"1"}])"));
    EXPECT_EQ(raw.value("holidays_FR_2026_lastFetch").toDouble(), 12.5);
    // Keys never written here are checked by name alone: renaming any of them would orphan values
    // already in users' files.
    const QStringList names{SettingKeys::userEntity.name,
                            SettingKeys::userId.name,
                            SettingKeys::selectedBrowser.name,
                            SettingKeys::hoursOff.name,
                            SettingKeys::dadudedTokenValidUntil.name,
                            SettingKeys::projectsData.name,
                            SettingKeys::lastUsersUpdate.name,
                            SettingKeys::holidays(2026).name,
                            SettingKeys::dadudedBaseURL.name,
                            SettingKeys::googleClientID.name,
                            SettingKeys::meetingServiceDomain.name};
    EXPECT_EQ(names, (QStringList{"userEntity", "userId", "selectedBrowser", "hoursOff", "dadudedTokenValidUntil",
                                  "projectsData", "lastUsersUpdate", "holidays_FR_2026", "dadudedBaseURL",
                                  "googleClientID", "meetingServiceDomain"}));
}

// "fontSize" is read in one place: a text that is no finite number counts as absent.
TEST(SettingsTest, FontSizeReadsOnlyAFiniteNumber)
{
    struct Case {
        const char *stored; // nullptr: absent
        double read;
    };
    // The default 12 stands for absent, non-numeric, empty, "nan" and "inf" alike; 0.5 and -3 come
    // back as stored, so the reader applies no range.
    const Case cases[] = {
        {nullptr, 12}, {"14.5", 14.5}, {"0.5", 0.5}, {"-3", -3}, {"abc", 12}, {"", 12}, {"nan", 12}, {"inf", 12},
    };
    QTemporaryDir dir;
    Settings settings(dir.filePath("s.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored)
            settings.setValue(QStringLiteral("fontSize"), QString::fromLatin1(c.stored));
        else
            settings.remove(SettingKeys::fontSize);
        EXPECT_EQ(settings.get(SettingKeys::fontSize), c.read);
    }
}

// The readers without a default: a number only while a finite one is stored, a text only
// while one plain text is (a value written without quotes that holds a comma is a list).
TEST(SettingsTest, StoredValuesWithoutTheirDefaults)
{
    struct Case {
        const char *name;
        std::optional<QVariant> stored; // nothing: absent
        std::optional<double> number;
        std::optional<QString> text;
    };
    // "12.5" as text counts both as a number and as a text, while a list counts as neither; an
    // empty text is a text but not a number.
    const Case cases[] = {
        {"absent", std::nullopt, std::nullopt, std::nullopt},
        {"a number", QVariant(1767225600.5), 1767225600.5, std::nullopt},
        {"a number written as text", QVariant(QStringLiteral("12.5")), 12.5, QStringLiteral("12.5")},
        {"an empty text", QVariant(QString()), std::nullopt, QString()},
        {"a word", QVariant(QStringLiteral("abc")), std::nullopt, QStringLiteral("abc")},
        {"not finite", QVariant(QStringLiteral("inf")), std::nullopt, QStringLiteral("inf")},
        {"a list", QVariant(QStringList{"a", "b"}), std::nullopt, std::nullopt},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    const SettingKey<double> number = SettingKeys::holidaysLastFetch(2026);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            Settings writer(path);
            // Both keys are cleared first, so a value left by the previous case cannot stand in
            // for an absent one.
            writer.remove(number);
            writer.remove(SettingKeys::googleClientID);
            if (c.stored) {
                // One value is put under both keys, so number() and plainText() are checked
                // against the same stored input.
                writer.setValue(number.name, *c.stored);
                writer.setValue(SettingKeys::googleClientID.name, *c.stored);
            }
        }
        // Read back from the file, as a later start reads it.
        Settings settings(path);
        EXPECT_EQ(settings.number(number), c.number);
        EXPECT_EQ(settings.plainText(SettingKeys::googleClientID), c.text);
    }
}

// onChange follows its own key only, its removal included, and stops with its context.
TEST(SettingsTest, OnChangeFollowsOneKey)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("s.ini"));
    int calls = 0;
    auto context = std::make_unique<QObject>();
    // The callback is tied to context: it fires for calHours alone and stops once context is
    // destroyed.
    settings.onChange(SettingKeys::calHours, context.get(), [&] { ++calls; });
    settings.set(SettingKeys::hoursOff, QStringLiteral("18"));
    settings.set(SettingKeys::calHours, QStringLiteral("18,36"));
    settings.set(SettingKeys::calHours, QStringLiteral("18,36")); // unchanged: no signal
    settings.remove(SettingKeys::calHours);
    // Two calls: the first calHours set and its removal; the hoursOff set and the repeated equal
    // set add none.
    EXPECT_EQ(calls, 2);
    context.reset();
    settings.set(SettingKeys::calHours, QStringLiteral("20,30"));
    EXPECT_EQ(calls, 2);
}

TEST(SyncStoreTest, OneJsonFileRewrittenOnEveryChange)
{
    QTemporaryDir dir;
    // The "nested" folder does not exist yet; the store has to create it when it writes.
    const QString path = dir.filePath("nested/sync-store.json");
    {
        SyncStore store(path);
        // Valid JSON is saved as JSON (an array here), text that is not JSON is saved as a string,
        // and data() returns the bytes given in both cases.
        store.setData("usersData", R"([{"id":"1","pseudo":"a"}])");
        store.setData("odd", "not json");
        EXPECT_EQ(store.data("usersData"), QByteArray(R"([{"id":"1","pseudo":"a"}])"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_TRUE(saved.value("usersData").isArray());
    EXPECT_EQ(saved.value("odd").toString(), QStringLiteral("not json"));
    SyncStore reopened(path);
    EXPECT_EQ(reopened.data("odd"), QByteArray("not json"));
    reopened.remove("usersData");
    // A new store on the same path already lacks the key, so remove() rewrote the file at once
    // rather than at destruction.
    EXPECT_FALSE(SyncStore(path).contains("usersData"));
    // An unknown key reads as empty bytes, not as an error.
    EXPECT_TRUE(reopened.data("absent").isEmpty());

    // An unreadable file starts empty instead of failing.
    QFile broken(dir.filePath("broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{oops");
    broken.close();
    EXPECT_FALSE(SyncStore(dir.filePath("broken.json")).contains("oops"));
}

TEST(BaseUrls, OnlyHttpsOrLoopbackHttpWithTheRightPath)
{
    struct Case {
        const char *text;
        const char *path;
        const char *accepted; // nullptr: refused
    };
    // From these cases: https is accepted on any host, http only on 127.x.x.x, localhost or ::1; a
    // trailing slash is dropped; user info, a query or a fragment is refused; the path must equal
    // the expected one exactly, and an empty expected path allows none.
    const Case cases[] = {
        {"https://erp.example.com/api/v2", "/api/v2", "https://erp.example.com/api/v2"},
        {"https://erp.example.com/api/v2/", "/api/v2", "https://erp.example.com/api/v2"},
        {"http://127.0.0.1:8080/api/v2", "/api/v2", "http://127.0.0.1:8080/api/v2"},
        {"http://127.9.9.9/api/v2", "/api/v2", "http://127.9.9.9/api/v2"},
        {"http://localhost/api/v2", "/api/v2", "http://localhost/api/v2"},
        {"http://[::1]:1/api/v2", "/api/v2", "http://[::1]:1/api/v2"},
        {"https://holidays.example.org", "", "https://holidays.example.org"},
        {"http://erp.example.com/api/v2", "/api/v2", nullptr},
        {"http://128.0.0.1/api/v2", "/api/v2", nullptr},
        {"https://u:p@erp.example.com/api/v2", "/api/v2", nullptr},
        {"https://erp.example.com/api/v2#x", "/api/v2", nullptr},
        {"https://erp.example.com/api/v2?a=b", "/api/v2", nullptr},
        {"https://erp.example.com/api", "/api/v2", nullptr},
        {"https://holidays.example.org/x", "", nullptr},
        {"file:///etc/passwd", "", nullptr},
        {"", "/api/v2", nullptr},
        {"not a url", "/api/v2", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const BaseUrlCheck check = checkBaseUrl(QString::fromLatin1(c.text), QString::fromLatin1(c.path));
        if (c.accepted) {
            // The problem text is printed so that a wrongly refused case shows why.
            ASSERT_TRUE(check.url.has_value()) << check.problem.toStdString();
            EXPECT_EQ(check.url->toString(), QString::fromLatin1(c.accepted));
        } else {
            EXPECT_FALSE(check.url.has_value());
            // Every refusal carries a non-empty explanation for the user.
            EXPECT_FALSE(check.problem.isEmpty());
        }
    }
}

TEST(BrowserOpenerTest, CommandsUseArgumentListsAndOnlyWebLinks)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("browser");
    ASSERT_TRUE(testing_support::writeExecutable(exe, "#!/bin/sh\n"));
    const QString notExecutable = dir.filePath("plain");
    // Created empty and without the executable bit, so it exists but cannot be run.
    QFile(notExecutable).open(QIODevice::WriteOnly);
    // The .desktop file is written without the executable bit too: it is accepted for its suffix
    // and launched through gio, not run.
    const QString desktop = dir.filePath("b.desktop");
    QFile d(desktop);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("[Desktop Entry]\n");
    d.close();

    const QUrl web(QStringLiteral("https://meet.example.com/x?a=1&b=2"));
    EXPECT_FALSE(SystemBrowserOpener::command(QString(), web));
    EXPECT_FALSE(SystemBrowserOpener::command(notExecutable, web));
    EXPECT_FALSE(SystemBrowserOpener::command(dir.filePath("missing"), web));
    for (const char *bad : {"javascript:alert(1)", "file:///etc/passwd", "relative/path", "https://", "mailto:a@b.c"})
        EXPECT_FALSE(SystemBrowserOpener::command(exe, QUrl(QString::fromLatin1(bad)))) << bad;
    const auto direct = SystemBrowserOpener::command(exe, web);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->first, exe);
    // The link, fully encoded, is the only argument: no shell, so no quoting is involved.
    EXPECT_EQ(direct->second, QStringList{web.toString(QUrl::FullyEncoded)});
    const auto viaDesktop = SystemBrowserOpener::command(desktop, web);
    ASSERT_TRUE(viaDesktop);
    EXPECT_EQ(viaDesktop->first, QStringLiteral("gio"));
    EXPECT_EQ(viaDesktop->second, (QStringList{"launch", desktop, web.toString(QUrl::FullyEncoded)}));
}

// A relative browser name would run a file of that name from the folder the application was
// started in: only an absolute path is used.
TEST(BrowserOpenerTest, OnlyAnAbsolutePathIsABrowser)
{
    QTemporaryDir dir;
    for (const char *name : {"browser", "b.desktop"}) {
        // Both candidates really exist in the folder made current below, so a relative name would
        // find a runnable file there.
        ASSERT_TRUE(testing_support::writeExecutable(dir.filePath(QString::fromLatin1(name)),
                                                     QByteArray(name).endsWith(".desktop") ? "[Desktop Entry]\n"
                                                                                           : "#!/bin/sh\n"));
    }
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The guard restores the previous folder even when a failed ASSERT leaves the test early, so
    // later tests do not run from the temporary folder.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QUrl web(QStringLiteral("https://meet.example.com/x"));
    for (const char *relative : {"browser", "./browser", "b.desktop", "../"}) {
        SCOPED_TRACE(relative);
        EXPECT_FALSE(SystemBrowserOpener::command(QString::fromLatin1(relative), web));
    }
    EXPECT_TRUE(SystemBrowserOpener::command(dir.filePath(QStringLiteral("browser")), web));
    EXPECT_TRUE(SystemBrowserOpener::command(dir.filePath(QStringLiteral("b.desktop")), web));
}

// A real launch: the "browser" records its arguments; shell characters in the link reach it
// unchanged, as one argument.
TEST(BrowserOpenerTest, LaunchPassesTheLinkAsOneArgument)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("args.txt");
    const QString exe = dir.filePath("browser");
    ASSERT_TRUE(testing_support::writeExecutable(
        exe, QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '%1'\n").arg(record).toUtf8()));
    Settings settings(dir.filePath("s.ini"));
    SystemBrowserOpener opener(settings);
    // The semicolon, "$(id)" and the encoded space would each be acted on by a shell; if "touch"
    // ran, a file named x would appear.
    const QUrl link(QStringLiteral("https://zoom.example.com/j/1?pwd=a;touch%20x&$(id)"));
    EXPECT_FALSE(opener.open(link)); // no browser chosen: nothing opens
    settings.setValue("selectedBrowser", exe);
    ASSERT_TRUE(opener.open(link));
    // The launch does not wait for the browser, so the test waits for the record file to appear.
    ASSERT_TRUE(testing_support::spinUntil([&] { return QFile::exists(record); }, std::chrono::seconds(5)));
    // The redirection creates the file before printf fills it, so a short pause lets the write
    // finish before the read.
    pumpEvents(std::chrono::milliseconds(100));
    QFile out(record);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()), QStringLiteral("1|") + link.toString(QUrl::FullyEncoded) + u'|');
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

// A chosen browser that cannot be started says why, for the place where the user asked, and
// prints it; with none chosen nothing opens and the opener tells that none is chosen, for the
// place that asked to say it; a link that is not a web address is neither.
TEST(BrowserOpenerTest, AChosenBrowserThatCannotStartSaysWhy)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("browser");
    ASSERT_TRUE(testing_support::writeExecutable(exe, "#!/bin/sh\n"));
    const QString plain = dir.filePath("notes.txt");
    QFile(plain).open(QIODevice::WriteOnly);
    struct Case {
        QString selected;
        QString reason; // empty: nothing to say
    };
    // Reasons are checked in this order: not absolute, path carrying arguments, missing file, then
    // neither executable nor .desktop, which a directory is too.
    const QList<Case> cases{
        {QString(), QString()},
        {QStringLiteral("firefox"), QStringLiteral("« firefox » n'est pas un chemin absolu")},
        {QStringLiteral("./browser"), QStringLiteral("« ./browser » n'est pas un chemin absolu")},
        {exe + QStringLiteral(" --new-window %u"),
         QStringLiteral("« %1 --new-window %u » n'est pas un fichier : un chemin seul est attendu, sans arguments")
             .arg(exe)},
        {dir.filePath("missing"), QStringLiteral("« %1 » est introuvable").arg(dir.filePath("missing"))},
        {plain, QStringLiteral("« %1 » n'est ni un programme ni une application (.desktop)").arg(plain)},
        {dir.path(), QStringLiteral("« %1 » n'est ni un programme ni une application (.desktop)").arg(dir.path())},
    };
    Settings settings(dir.filePath("s.ini"));
    SystemBrowserOpener opener(settings);
    const QUrl link(QStringLiteral("https://meet.example.com/x"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        // Captured per case, so each case sees only the lines its own open() printed.
        CapturedLines lines;
        if (c.selected.isEmpty())
            settings.remove("selectedBrowser");
        else
            settings.setValue("selectedBrowser", c.selected);
        EXPECT_FALSE(opener.open(link));
        // noBrowserChosen is true only while no browser is set; a set but unusable one is a start
        // failure instead.
        EXPECT_EQ(opener.noBrowserChosen(), c.selected.isEmpty());
        if (c.reason.isEmpty()) {
            EXPECT_EQ(opener.startFailure(), QString());
            EXPECT_TRUE(lines.lines().isEmpty());
            continue;
        }
        // startFailure() holds the prefix and the reason; the printed line adds its own warning
        // prefix to that same text.
        const QString failure = QStringLiteral("le navigateur choisi ne peut pas être lancé : ") + c.reason;
        EXPECT_EQ(opener.startFailure(), failure);
        EXPECT_EQ(lines.lines(), QStringList{QStringLiteral("⚠️ Lien non ouvert : ") + failure});
    }
    // A link that is not a web address is no browser's fault.
    settings.setValue("selectedBrowser", QStringLiteral("firefox"));
    // The link is refused before the browser is looked at, so the unusable "firefox" gives no
    // start failure.
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_EQ(opener.startFailure(), QString());
    settings.remove("selectedBrowser");
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("file:///etc/passwd"))));
    // Even with no browser set, a refused link does not report that none is chosen.
    EXPECT_FALSE(opener.noBrowserChosen());
}

TEST(SettingsTest, HandWrittenListValuesReadAsTheirText)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("s.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\ncalHours=16,38\nhoursOff=\"1,2;3\"\n"); // ";" starts a comment unless quoted
    file.close();
    Settings settings(dir.filePath("s.ini"));
    // Unquoted, "16,38" is read by QSettings as a two-item list; text() still gives the text as
    // written.
    EXPECT_EQ(settings.text("calHours"), QStringLiteral("16,38"));
    EXPECT_EQ(settings.text("hoursOff"), QStringLiteral("1,2;3"));
}
