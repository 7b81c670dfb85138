// Files the application keeps under a disk that refuses bytes: the checked write and the
// sync store keep their previous file, say why, and never report a success. The
// refusal is a child process's file-size limit (as a full disk, without root).

#include "checkedwrite.h"
#include "diagnostics.h"
#include "filesizelimit.h"
#include "syncstore.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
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
