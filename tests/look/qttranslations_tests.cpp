// Qt's own texts in French whatever the system's language: the file dialog a browser is
// chosen with and a text field's context menu; a missing catalogue costs only a line.

#include "diagnostics.h"
#include "qttranslations.h"
#include "testsupport.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

namespace {

// The visible texts of a menu's items, without mnemonics and shortcuts.
QStringList itemTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0).remove(u'&'));
    }
    return texts;
}

} // namespace

TEST(QtTranslations, QtsOwnDialogsAndMenusReadFrench)
{
    QTranslator *translator = QtTranslations::installFrench();
    ASSERT_NE(translator, nullptr) << "no qtbase_fr in " << QtTranslations::defaultDirectory().toStdString();
    const auto uninstall = qScopeGuard([translator] {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    });
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));

    QFileDialog dialog(nullptr, QStringLiteral("Choisissez un navigateur"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("Voir dans :"));
    const auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text().remove(u'&'), QStringLiteral("Ouvrir"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Annuler"));

    QLineEdit field(QStringLiteral("texte"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    EXPECT_EQ(itemTexts(*menu),
              (QStringList{"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"}));
}

TEST(QtTranslations, AMissingCatalogueLeavesQtInEnglishWithALine)
{
    QStringList lines;
    const int sink = Diagnostics::addSink([&](const QString &line) { lines.append(line); });
    const auto removeSink = qScopeGuard([sink] { Diagnostics::removeSink(sink); });
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());

    EXPECT_EQ(QtTranslations::installFrench(empty.path()), nullptr);
    EXPECT_EQ(lines,
              QStringList{QStringLiteral("⚠️ Traductions de Qt introuvables dans %1 : dialogues de Qt en anglais")
                              .arg(empty.path())});
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

// On a system in English, the start-up's French reaches the pieces Qt formats itself: the
// calendar a date picker pops up names its month and its days in French.
TEST(QtTranslations, ADatePickersCalendarNamesMonthAndDaysInFrench)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTranslator *translator = QtTranslations::useFrench();
    const auto restore = qScopeGuard([&] {
        QLocale::setDefault(before);
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });

    QDateEdit picker(QDate(2026, 12, 1));
    picker.setCalendarPopup(true);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // A click on the arrow at its right end opens the pop-up.
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(picker.width() - 6, picker.height() / 2));
    QCalendarWidget *calendar = picker.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(testing_support::spinUntil([&] { return calendar->isVisible(); }, std::chrono::seconds(2)));

    const auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("décembre"));
    const auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QStringList names;
    for (int column = 0; column < days->model()->columnCount(); ++column)
        names.append(days->model()->index(0, column).data().toString());
    names.removeAll(QString());
    // Monday first, as in France.
    EXPECT_EQ(names, (QStringList{"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."}));
}
