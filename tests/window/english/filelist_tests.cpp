// The browser chooser's file list on a system in English (this program runs with LANG and
// LC_ALL set to en_US.UTF-8): its sizes, dates, type names and column headers read French, as
// the rest of the window does.

#include "prefview.h"
#include "qttranslations.h"
#include "relaunch.h"
#include "storefixture.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

using namespace std::chrono_literals;

namespace {

// A file of `bytes` bytes last changed at `modified`.
bool writeFile(const QString &path, qint64 bytes, const QDateTime &modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(bytes, 'x')) != bytes || !file.flush())
        return false;
    return file.setFileTime(modified, QFileDevice::FileModificationTime);
}

class EnglishSystemFileListTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        translator = QtTranslations::installFrench();
        ASSERT_NE(translator, nullptr);
    }
    void TearDown() override
    {
        host.reset();
        QCoreApplication::removeTranslator(translator);
        delete translator;
        StoreTest::TearDown();
    }

    QTemporaryDir m_files;
    QTranslator *translator = nullptr;
    Relauncher relauncher;
    std::unique_ptr<QWidget> host;
};

TEST_F(EnglishSystemFileListTest, TheBrowserChoosersListReadsFrench)
{
    // The machine speaks English; the application has set French as its own language.
    ASSERT_EQ(QLocale::system().language(), QLocale::English);
    ASSERT_EQ(QLocale().language(), QLocale::French);

    const QDateTime modified(QDate(2026, 12, 1), QTime(0, 12, 50));
    ASSERT_TRUE(writeFile(m_files.filePath(QStringLiteral("navigateur")), 1001, modified));
    ASSERT_TRUE(writeFile(m_files.filePath(QStringLiteral("gros.desktop")), 6461, modified));
    ASSERT_TRUE(QDir(m_files.path()).mkdir(QStringLiteral("profils")));
    // The chooser opens on the folder of the browser chosen so far.
    settings->setValue(QStringLiteral("selectedBrowser"), m_files.filePath(QStringLiteral("navigateur")));

    host = std::make_unique<QWidget>();
    auto *view = new PrefView(store(), nullptr, relauncher, host.get());
    host->resize(400, 1400);
    view->resize(host->size());
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    QTest::mouseClick(view->browserButton(), Qt::LeftButton);
    QFileDialog *dialog = view->browserDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    dialog->setViewMode(QFileDialog::Detail);
    auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel *model = list->model();

    // The list as the detail view shows it, once the folder is read: each file's row.
    const auto row = [&](const QString &name) -> QStringList {
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r) {
            if (model->index(r, 0, root).data().toString() != name)
                continue;
            QStringList texts;
            for (int column = 0; column < model->columnCount(root); ++column)
                texts.append(model->index(r, column, root).data().toString());
            return texts;
        }
        return {};
    };
    ASSERT_TRUE(testing_support::spinUntil(
        [&] {
            return !row(QStringLiteral("navigateur")).isEmpty() && !row(QStringLiteral("gros.desktop")).isEmpty() &&
                   !row(QStringLiteral("profils")).isEmpty();
        },
        5s));
    // French groups thousands with a narrow no-break space; sizes are in kibioctets. A desktop
    // entry's type, which the system's type database names in English only, is named too.
    const QString date = QStringLiteral("01/12/2026 00:12");
    EXPECT_EQ(row(QStringLiteral("navigateur")),
              (QStringList{"navigateur", QStringLiteral("1\u202F001 octets"), "document texte brut", date}));
    EXPECT_EQ(row(QStringLiteral("gros.desktop")),
              (QStringList{"gros.desktop", QStringLiteral("6,31 Kio"), QStringLiteral("entrée de bureau"), date}));
    const QStringList folder = row(QStringLiteral("profils"));
    ASSERT_EQ(folder.size(), 4);
    EXPECT_EQ(folder.mid(1, 2), (QStringList{QString(), "Dossier"}));
    // Day, month, four-digit year, 24-hour clock.
    static const QRegularExpression frenchShortDate(QStringLiteral(R"(^\d\d/\d\d/\d{4} \d\d:\d\d$)"));
    EXPECT_TRUE(frenchShortDate.match(folder.at(3)).hasMatch()) << folder.at(3).toStdString();

    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers.append(model->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headers, (QStringList{"Nom", "Taille", "Type", QStringLiteral("Dernière modification")}));
    dialog->reject();
}

} // namespace
