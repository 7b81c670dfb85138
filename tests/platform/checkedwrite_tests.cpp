// Files the application keeps under a disk that refuses bytes: the checked write, the sync
// store and the settings keep their previous file, say why, and never report a success. The
// refusal is a child process's file-size limit (as a full disk, without root).

#include "checkedwrite.h"
#include "diagnostics.h"
#include "filesizelimit.h"
#include "settings.h"
#include "syncstore.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using testing_support::runWithFileSizeLimit;

namespace {

constexpr qint64 limit = 4096;

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<absent>";
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What a folder holds besides the named file (a temporary file left behind, say).
QStringList othersIn(const QString &folder, const QString &name)
{
    QStringList others = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    others.removeAll(name);
    return others;
}

} // namespace

// Sizes either side of the limit: under it the file is replaced; over it, whether Qt keeps the
// bytes in its buffer (a failure seen only at the flush) or writes them at once (a short
// write), the previous file stays and the failure says why.
TEST(CheckedWriteTest, AFileIsReplacedOnlyByAWholeWrite)
{
    struct Case {
        qsizetype size;
        bool fits;
    };
    for (const Case c : {Case{4000, true}, Case{9665, false}, Case{40000, false}}) {
        SCOPED_TRACE(c.size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.json"));
        writeFile(path, "previous\n");
        const QByteArray replacement(c.size, 'x');
        const auto run = runWithFileSizeLimit(limit, [&] {
            const std::optional<QString> failure = CheckedWrite::replaceFile(path, replacement);
            if (failure)
                Diagnostics::print(*failure);
            return failure ? 1 : 0;
        });
        EXPECT_EQ(run.exitCode, c.fits ? 0 : 1);
        EXPECT_EQ(contentOf(path), c.fits ? replacement : QByteArray("previous\n"));
        EXPECT_TRUE(othersIn(dir.path(), QStringLiteral("kept.json")).isEmpty());
        if (!c.fits) {
            ASSERT_EQ(run.lines.size(), 1);
            EXPECT_TRUE(run.lines.first().startsWith(QStringLiteral("impossible d'écrire ") + path));
        }
    }
}

TEST(SyncStoreTest, AStoreThatCannotBeWrittenKeepsItsPreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sync-store.json"));
    {
        SyncStore store(path);
        store.setData(QStringLiteral("usersData"), R"([{"id":"1","pseudo":"lea"}])");
    }
    const QByteArray before = contentOf(path);
    const auto run = runWithFileSizeLimit(limit, [&] {
        SyncStore store(path);
        store.setData(QStringLiteral("projectsData"), QByteArray("\"") + QByteArray(9000, 'p') + '"');
        // The value stays in memory for the next write, and the failure is told.
        return (store.contains(QStringLiteral("projectsData")) ? 0 : 1) | (store.writeError().isEmpty() ? 2 : 0) |
               (store.synchronize() ? 4 : 0);
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(contentOf(path), before);
    EXPECT_TRUE(othersIn(dir.path(), QStringLiteral("sync-store.json")).isEmpty());
    ASSERT_EQ(run.lines.size(), 2) << run.lines.join(u'\n').toStdString();
    EXPECT_TRUE(run.lines.first().startsWith(QStringLiteral("❌ sync store not written: impossible d'écrire ")));
    EXPECT_EQ(SyncStore(path).data(QStringLiteral("usersData")), QByteArray(R"([{"id":"1","pseudo":"lea"}])"));
}

// The settings file: Qt writes it itself and reports success after a cut write, so the file
// is read back. The complete file goes back in place and its values are the ones held.
TEST(SettingsTest, ASettingThatDoesNotFitIsToldAndTheFileKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velmarine.conf"));
    {
        Settings settings(path);
        settings.setValue(QStringLiteral("userName"), QStringLiteral("lea"));
        settings.setValue(QStringLiteral("fontSize"), 12.0);
    }
    const QByteArray before = contentOf(path);
    const auto run = runWithFileSizeLimit(limit, [&] {
        Settings settings(path);
        QStringList failed;
        QObject::connect(&settings, &Settings::saveFailed,
                         [&failed](const QString &key, const QString &) { failed.append(key); });
        settings.setValue(QStringLiteral("projectsData"), QByteArray(9000, 'p'));
        int code = 0;
        if (failed != QStringList{QStringLiteral("projectsData")})
            code |= 1;
        if (settings.saveError().isEmpty())
            code |= 2;
        // What is held is what is kept: the value that was not saved is not shown as set.
        if (settings.contains(QStringLiteral("projectsData")) ||
            settings.get(SettingKeys::userName) != QStringLiteral("lea"))
            code |= 4;
        // A change that fits is saved again, and the error goes.
        settings.setValue(QStringLiteral("fontSize"), 14.0);
        if (!settings.saveError().isEmpty() || failed.size() != 1)
            code |= 8;
        return code;
    });
    EXPECT_EQ(run.exitCode, 0) << run.lines.join(u'\n').toStdString();
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_TRUE(run.lines.first().startsWith(QStringLiteral("❌ Réglage « projectsData » non enregistré : ")))
        << run.lines.first().toStdString();
    EXPECT_EQ(run.lines.size(), 1) << run.lines.join(u'\n').toStdString();
    Settings after(path);
    EXPECT_FALSE(after.contains(QStringLiteral("projectsData")));
    EXPECT_EQ(after.get(SettingKeys::userName), QStringLiteral("lea"));
    EXPECT_EQ(after.value(QStringLiteral("fontSize")).toDouble(), 14.0);
    EXPECT_NE(contentOf(path), before); // the change that fitted
    EXPECT_TRUE(othersIn(dir.path(), QStringLiteral("Velmarine.conf")).isEmpty());
}

// A configuration folder that cannot be written (here a plain file stands where the folder
// should be, which stops root as well): every change is told as not saved.
TEST(SettingsTest, AFolderThatCannotBeWrittenIsToldOnEveryChange)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("config")), "not a folder");
    Settings settings(dir.filePath(QStringLiteral("config/Velmarine/Velmarine.conf")));
    QSignalSpy failed(&settings, &Settings::saveFailed);
    CapturedLines lines;
    settings.setValue(QStringLiteral("fontSize"), 15.0);
    settings.setValue(QStringLiteral("fontSize"), 16.0);
    EXPECT_FALSE(settings.sync());
    settings.remove(QStringLiteral("fontSize"));
    ASSERT_EQ(failed.count(), 4);
    const QStringList keys{failed.at(0).at(0).toString(), failed.at(1).at(0).toString(), failed.at(2).at(0).toString(),
                           failed.at(3).at(0).toString()};
    EXPECT_EQ(keys, (QStringList{"fontSize", "fontSize", QString(), "fontSize"}));
    EXPECT_TRUE(failed.at(0).at(1).toString().contains(QStringLiteral("ne peut pas être écrit")));
    EXPECT_FALSE(settings.saveError().isEmpty());
    ASSERT_EQ(lines.lines().size(), 4);
    EXPECT_TRUE(lines.lines().first().startsWith(QStringLiteral("❌ Réglage « fontSize » non enregistré : ")));
}
