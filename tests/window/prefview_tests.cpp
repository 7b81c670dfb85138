// The preferences panel against a store loaded from the loopback back end: every control
// writes its setting at once in its stored form, "calHours" and "hoursOff" round trips, the
// current user found again by id, the data reset and the relaunch it offers, the browser
// chooser, calendar access, the update button, and the window's grid following the panel.

#include "accessibility.h"
#include "alertdialog.h"
#include "calendarhours.h"
#include "calendarview.h"
#include "dadudedapi.h"
#include "daysgrid.h"
#include "eventview.h"
#include "inspectorpanel.h"
#include "maintoolbar.h"
#include "mainview.h"
#include "mainwindow.h"
#include "preferencetexts.h"
#include "prefview.h"
#include "relaunch.h"
#include "roundedrow.h"
#include "sectionheader.h"
#include "segmentedpicker.h"
#include "stepper.h"
#include "storefixture.h"
#include "switchtoggle.h"
#include "symbolbutton.h"
#include "updatecontroller.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;
using User = records::User;
using AccessKind = CalendarManager::AccessKind;

namespace {

const QList<User> agency{
    {"1", "camille", "interne", "E74C3C"},   {"2", "hugo", "interne", "3498DB"},
    {"3", "jules", "interne", "F1C40F"},     {"4", "lea", "7_tisserans", "2ECC71"},
    {"5", "malik", "7_tisserans", "9B59B6"}, {"6", "ines", "7_tisserans", "E67E22"},
    {"7", "theo", "mira_solne", "1ABC9C"},   {"8", "sarah", "mira_solne", "34495E"},
};

QJsonArray peopleJson(const QList<User> &people)
{
    QJsonArray out;
    for (const User &u : people)
        out.append(QJsonObject{{"id", u.id}, {"pseudo", u.pseudo}, {"entity", u.entity}, {"api_id", u.api_id}});
    return out;
}

// An executable that writes its own path into `out`, standing for the application.
bool writeProbe(const QString &path, const QString &out)
{
    return testing_support::writeExecutable(path, "#!/bin/sh\nprintf '%s' \"$0\" > '" + QFile::encodeName(out) + "'\n");
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->metaObject()->className();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// What a screen reader is told the control is called.
QString spokenName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

class PrefViewTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        signIn(QDateTime::currentDateTime().addSecs(3600));
        ASSERT_TRUE(fake.seed(QStringLiteral("User"), peopleJson(agency)));
        runTask(store().reference().loadUsers(false));
        ASSERT_EQ(store().users().size(), agency.size());
        relauncher.setExecutable(m_files.filePath(QStringLiteral("velmarine app")));
        relauncher.setTerminate([this] { ++terminations; });
        ASSERT_TRUE(writeProbe(relauncher.executable(), relaunchOut()));
    }
    void TearDown() override
    {
        host.reset();
        StoreTest::TearDown();
    }

    PrefView &panel(QAction *checkForUpdates = nullptr)
    {
        if (!m_panel) {
            host = std::make_unique<QWidget>();
            host->resize(InspectorPanel::columnWidth, 1400);
            m_panel = new PrefView(store(), checkForUpdates, relauncher, host.get());
            m_panel->resize(host->size());
            host->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        }
        return *m_panel;
    }
    // The panel made anew, as when the inspector opens again.
    PrefView &reopen()
    {
        host.reset();
        m_panel = nullptr;
        return panel();
    }
    QString setting(const char *key) const { return settings->text(QString::fromLatin1(key)); }
    bool has(const char *key) const { return settings->contains(QString::fromLatin1(key)); }
    QStringList slotLabels()
    {
        QStringList out;
        for (RoundedRow *row : panel().slotRows()) {
            if (!row->isHidden())
                out.append(row->text());
        }
        return out;
    }
    RoundedRow *slotRow(int slot)
    {
        for (RoundedRow *row : panel().slotRows()) {
            if (row->text() == PreferenceTexts::slotRangeLabel(slot))
                return row;
        }
        return nullptr;
    }
    // The slots shown light (working) on the selected day.
    QList<int> lightSlots()
    {
        QList<int> out;
        for (RoundedRow *row : panel().slotRows()) {
            if (!row->isHidden() && row->fillOpacity() == 0.1)
                out.append(row->property("slot").toInt());
        }
        return out;
    }
    RoundedRow *userRow(const QString &pseudo)
    {
        for (RoundedRow *row : panel().userRows()) {
            if (row->text() == pseudo)
                return row;
        }
        return nullptr;
    }
    QStringList userRowTexts()
    {
        QStringList out;
        for (RoundedRow *row : panel().userRows())
            out.append(row->text());
        return out;
    }
    QStringList highlighted()
    {
        QStringList out;
        for (RoundedRow *row : panel().userRows()) {
            if (row->fillOpacity() == 0.7)
                out.append(row->text());
        }
        return out;
    }
    void expandUsers()
    {
        click(panel().userSectionToggle());
        ASSERT_TRUE(panel().isExpandedPeople());
        pumpEvents(10ms);
    }
    // Types the path into the open chooser and confirms it, as a user would.
    void typeIntoChooser(const QString &path)
    {
        QFileDialog *dialog = panel().browserDialog();
        ASSERT_NE(dialog, nullptr);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        pumpEvents(10ms);
    }
    QString relaunchOut() const { return m_files.filePath(QStringLiteral("relaunched.txt")); }
    // The INI file as written, key by key ("calHours=\"17,38\"").
    QString iniLine(const QString &key)
    {
        settings->sync();
        for (const QString &line : fileText(settingsPath()).split(u'\n')) {
            if (line.startsWith(key + QLatin1Char('=')))
                return line;
        }
        return {};
    }

    QTemporaryDir m_files;
    Relauncher relauncher;
    int terminations = 0;
    std::unique_ptr<QWidget> host;

private:
    PrefView *m_panel = nullptr;
};

} // namespace

// ---- texts --------------------------------------------------------------------------------------

TEST(PreferenceTexts, SlotLabelsAndTheBrowserName)
{
    const QList<QPair<int, const char *>> labels{{16, "08h00"}, {17, "08h30"}, {13, "06h30"}, {39, "19h30"},
                                                 {0, "00h00"},  {47, "23h30"}, {24, "12h00"}};
    for (const auto &[slot, text] : labels)
        EXPECT_EQ(PreferenceTexts::slotLabel(slot), QString::fromUtf8(text)) << slot;
    const QList<QPair<int, const char *>> ranges{
        {16, "8h00 - 8h30"}, {17, "8h30 - 9h00"}, {23, "11h30 - 12h00"}, {39, "19h30 - 20h00"}, {0, "0h00 - 0h30"}};
    for (const auto &[slot, text] : ranges)
        EXPECT_EQ(PreferenceTexts::slotRangeLabel(slot), QString::fromUtf8(text)) << slot;
    EXPECT_EQ(PreferenceTexts::startLabel(12), QStringLiteral("Début: 06h00"));
    EXPECT_EQ(PreferenceTexts::endLabel(42), QStringLiteral("Fin: 21h30"));
    EXPECT_EQ(PreferenceTexts::multiUserLabel(true), QStringLiteral("Mutliuser: Fusionner"));
    EXPECT_EQ(PreferenceTexts::multiUserLabel(false), QStringLiteral("Mutliuser: Séparer"));

    const QList<QPair<const char *, const char *>> names{{"/Applications/Firefox.app", "Firefox"},
                                                         {"/Applications/Google Chrome.app", "Google Chrome"},
                                                         {"/usr/bin/firefox-esr", "firefox-esr"},
                                                         {"/usr/share/applications/org.mozilla.firefox.desktop", "org"},
                                                         {"/opt/browsers//chromium/", "chromium"},
                                                         {"/opt/.hidden", "hidden"},
                                                         {"/opt/...", ""},
                                                         {"/", ""},
                                                         {"", ""}};
    for (const auto &[path, name] : names)
        EXPECT_EQ(PreferenceTexts::browserName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
    EXPECT_EQ(PreferenceTexts::browserButtonTitle(std::nullopt), QStringLiteral("Choisir un navigateur"));
    EXPECT_EQ(PreferenceTexts::browserButtonTitle(QStringLiteral("/Applications/Firefox.app")),
              QStringLiteral("Navigateur : Firefox"));
}

// ---- what shows with nothing stored ---------------------------------------------------------------

TEST_F(PrefViewTest, NothingStoredShowsTheDefaultsAndWritesNothing)
{
    PrefView &view = panel();
    QStringList headers;
    for (SectionHeader *header : view.findChildren<SectionHeader *>())
        headers.append(header->title() + QLatin1Char('/') + header->symbolName());
    EXPECT_EQ(headers, (QStringList{"UTILISATEUR/gearshape", "CONFIGURATION/calendar", "ENREGISTREMENT/person"}));
    EXPECT_FALSE(view.isExpandedPeople());
    EXPECT_EQ(view.entityPicker(), nullptr);
    EXPECT_TRUE(view.userRows().isEmpty());

    EXPECT_TRUE(view.multiUserToggle()->isChecked());
    EXPECT_EQ(view.multiUserToggle()->text(), QStringLiteral("Mutliuser: Fusionner"));
    EXPECT_EQ(view.fontSizeStepper()->labelText(), QStringLiteral("Taille des typos"));
    EXPECT_EQ(view.fontSizeStepper()->label()->font().pixelSize(), 12);
    EXPECT_EQ(view.startStepper()->labelText(), QStringLiteral("Début: 08h00"));
    EXPECT_EQ(view.endStepper()->labelText(), QStringLiteral("Fin: 19h30"));
    EXPECT_EQ(view.dayPicker()->currentIndex(), 0);

    const QStringList rows = slotLabels();
    ASSERT_EQ(rows.size(), 23);
    EXPECT_EQ(rows.first(), QStringLiteral("8h00 - 8h30"));
    EXPECT_EQ(rows.last(), QStringLiteral("19h00 - 19h30"));
    const QList<int> mondayToThursday{18, 19, 20, 21, 22, 23, 24, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    EXPECT_EQ(lightSlots(), mondayToThursday);
    click(view.dayPicker()->segments().at(4));
    EXPECT_EQ(view.selectedDay(), 4);
    EXPECT_EQ(lightSlots(), mondayToThursday.mid(0, 14)); // Friday: 35 and 36 are dark
    EXPECT_EQ(view.browserButton()->text(), QStringLiteral("Choisir un navigateur"));
    EXPECT_EQ(view.resetButton()->text(), QStringLiteral("Reset données"));
    EXPECT_EQ(view.updateButton(), nullptr); // no update command: no row

    for (const char *key :
         {"isMultiUser", "fontSize", "calHours", "hoursOff", "selectedBrowser", "userEntity", "userName", "userId"})
        EXPECT_FALSE(has(key)) << key;
}

TEST_F(PrefViewTest, EveryControlHasAnAccessibleName)
{
    QAction command(QStringLiteral("Vérifier les mises à jour…"));
    PrefView &view = panel(&command);
    expandUsers();
    for (QAbstractButton *button : view.findChildren<QAbstractButton *>()) {
        if (button->isVisible()) {
            EXPECT_FALSE(spokenName(button).isEmpty()) << button->metaObject()->className();
        }
    }
    const QList<QPair<QWidget *, const char *>> named{
        {view.userSectionToggle(), "UTILISATEUR"},
        {view.entityPicker()->segments().at(0), "7°tisserans"},
        {view.entityPicker()->segments().at(1), "Mirasolene"},
        {userRow(QStringLiteral("lea")), "lea"},
        {view.multiUserToggle(), "Mutliuser: Fusionner"},
        {view.fontSizeStepper()->decrementButton(), "Diminuer Taille des typos"},
        {view.fontSizeStepper()->incrementButton(), "Augmenter Taille des typos"},
        {view.startStepper()->decrementButton(), "Diminuer Début"},
        {view.startStepper()->incrementButton(), "Augmenter Début"},
        {view.endStepper()->decrementButton(), "Diminuer Fin"},
        {view.endStepper()->incrementButton(), "Augmenter Fin"},
        {view.startStepper(), "Début: 08h00"},
        {view.dayPicker()->segments().at(2), "Mer"},
        {slotRow(20), "10h00 - 10h30"},
        {view.browserButton(), "Choisir un navigateur"},
        {view.resetButton(), "Reset données"},
        {view.updateButton(), "Vérifier les mises à jour…"},
        {view.accessButton(AccessKind::Events), "Autoriser"},
    };
    for (const auto &[widget, name] : named) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(spokenName(widget), QString::fromUtf8(name));
    }
    // The working slots say whether they are working time.
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(slotRow(20));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->state().checkable);
    EXPECT_TRUE(row->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(slotRow(16))->state().checked);
}

// ---- each control writes its key at once -----------------------------------------------------------

TEST_F(PrefViewTest, EachControlWritesItsKeyAtOnceInItsStoredForm)
{
    PrefView &view = panel();

    click(view.multiUserToggle());
    EXPECT_EQ(settings->value(QStringLiteral("isMultiUser")), QVariant(false));
    EXPECT_EQ(iniLine(QStringLiteral("isMultiUser")), QStringLiteral("isMultiUser=false"));
    EXPECT_EQ(view.multiUserToggle()->text(), QStringLiteral("Mutliuser: Séparer"));
    click(view.multiUserToggle());
    EXPECT_EQ(iniLine(QStringLiteral("isMultiUser")), QStringLiteral("isMultiUser=true"));
    EXPECT_EQ(view.multiUserToggle()->text(), QStringLiteral("Mutliuser: Fusionner"));

    click(view.fontSizeStepper()->incrementButton());
    EXPECT_EQ(settings->value(QStringLiteral("fontSize")).typeId(), QMetaType::Double);
    EXPECT_EQ(settings->value(QStringLiteral("fontSize")).toDouble(), 13.0);
    EXPECT_EQ(iniLine(QStringLiteral("fontSize")), QStringLiteral("fontSize=13"));
    EXPECT_EQ(view.fontSizeStepper()->label()->font().pixelSize(), 13); // the label previews the size

    // The start: "calHours" is the first and last slot joined by ","; the rows follow.
    click(view.startStepper()->incrementButton());
    EXPECT_EQ(setting("calHours"), QStringLiteral("17,38"));
    EXPECT_EQ(iniLine(QStringLiteral("calHours")), QStringLiteral("calHours=\"17,38\""));
    EXPECT_EQ(view.startStepper()->labelText(), QStringLiteral("Début: 08h30"));
    EXPECT_EQ(slotLabels().first(), QStringLiteral("8h30 - 9h00"));
    EXPECT_EQ(slotLabels().size(), 22);
    click(view.endStepper()->decrementButton());
    EXPECT_EQ(setting("calHours"), QStringLiteral("17,37"));
    EXPECT_EQ(view.endStepper()->labelText(), QStringLiteral("Fin: 19h00"));
    EXPECT_EQ(slotLabels().last(), QStringLiteral("18h30 - 19h00"));

    click(slotRow(20));
    EXPECT_EQ(setting("hoursOff").section(u';', 0, 0), QStringLiteral("18,19,21,22,23,24,28,29,30,31,32,33,34,35,36"));

    const QString firefox = m_files.filePath(QStringLiteral("Firefox.app"));
    ASSERT_TRUE(writeProbe(firefox, relaunchOut()));
    click(view.browserButton());
    ASSERT_NE(view.browserDialog(), nullptr);
    typeIntoChooser(firefox);
    EXPECT_EQ(setting("selectedBrowser"), firefox);
    EXPECT_EQ(view.browserButton()->text(), QStringLiteral("Navigateur : Firefox"));

    expandUsers();
    click(view.entityPicker()->segments().at(1));
    EXPECT_EQ(setting("userEntity"), QStringLiteral("mira_solne"));
    EXPECT_EQ(userRowTexts(), (QStringList{"theo", "sarah"}));
    click(userRow(QStringLiteral("sarah")));
    EXPECT_EQ(setting("userName"), QStringLiteral("sarah"));
    EXPECT_EQ(setting("userId"), QStringLiteral("8"));
}

TEST_F(PrefViewTest, StepperBoundsAndTheirLabels)
{
    PrefView &view = panel();
    Stepper *start = view.startStepper();
    for (int i = 0; i < 4; ++i)
        click(start->decrementButton());
    EXPECT_EQ(start->labelText(), QStringLiteral("Début: 06h00"));
    EXPECT_EQ(setting("calHours"), QStringLiteral("12,38"));
    EXPECT_FALSE(start->decrementButton()->isEnabled());
    start->stepDown(); // a press at the bound changes nothing
    EXPECT_EQ(setting("calHours"), QStringLiteral("12,38"));
    click(start->incrementButton());
    EXPECT_EQ(start->labelText(), QStringLiteral("Début: 06h30"));
    for (int i = 0; i < 12; ++i)
        start->stepUp();
    EXPECT_EQ(setting("calHours"), QStringLiteral("23,38"));
    EXPECT_FALSE(start->incrementButton()->isEnabled());

    Stepper *end = view.endStepper();
    for (int i = 0; i < 6; ++i)
        end->stepUp();
    EXPECT_EQ(end->labelText(), QStringLiteral("Fin: 21h30"));
    EXPECT_EQ(setting("calHours"), QStringLiteral("23,42"));
    EXPECT_FALSE(end->incrementButton()->isEnabled());
    for (int i = 0; i < 10; ++i)
        end->stepDown();
    EXPECT_EQ(setting("calHours"), QStringLiteral("23,34"));
    EXPECT_FALSE(end->decrementButton()->isEnabled());
    EXPECT_EQ(slotLabels().size(), 12);
}

// ---- "calHours" and "hoursOff" ---------------------------------------------------------------------

TEST_F(PrefViewTest, StoredCalHoursAreShownAndWrittenBackAsTheirTwoEnds)
{
    struct Case {
        const char *stored;
        const char *after; // the text once the panel was shown
        int start, end;
        QStringList rows;
    };
    const QList<Case> cases{
        {"20", "20,20", 20, 20, {"10h00 - 10h30"}},
        {"16,30,38", "16,30,38", 16, 38, {}}, // the ends are the defaults: no change to write
        {"x", "x", 16, 38, {}},               // the defaults: nothing to write back
        {"38,16", "38,16", 38, 16, {}},       // an end before the start: no row, no crash
        {"16,45", "16,45", 16, 45, {}},       // an end beyond the stepper survives
        {"14,36", "14,36", 14, 36, {}},
    };
    for (const Case &c : cases) {
        settings->setValue(QStringLiteral("calHours"), QString::fromUtf8(c.stored));
        PrefView &view = reopen();
        EXPECT_EQ(setting("calHours"), QString::fromUtf8(c.after)) << c.stored;
        EXPECT_EQ(view.startStepper()->value(), c.start) << c.stored;
        EXPECT_EQ(view.endStepper()->value(), c.end) << c.stored;
        const int rows = std::max(0, c.end - c.start + 1);
        EXPECT_EQ(slotLabels().size(), rows) << c.stored;
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(slotLabels(), c.rows) << c.stored;
        }
    }
    // From beyond its bounds a press brings the stepper back inside them.
    settings->setValue(QStringLiteral("calHours"), QStringLiteral("16,45"));
    PrefView &view = reopen();
    EXPECT_EQ(view.endStepper()->labelText(), QStringLiteral("Fin: 23h00"));
    EXPECT_FALSE(view.endStepper()->incrementButton()->isEnabled());
    click(view.endStepper()->decrementButton());
    EXPECT_EQ(setting("calHours"), QStringLiteral("16,42"));
}

TEST_F(PrefViewTest, WorkingSlotsToggleInTextOrderAndKeepEmptyDays)
{
    CapturedLines printed;
    PrefView &view = panel();
    const QString standard = CalendarHours::defaultHoursOffText();
    ASSERT_EQ(standard.size(), 233);

    // A slot added and removed again gives back exactly the default text.
    click(slotRow(16));
    EXPECT_EQ(setting("hoursOff").section(u';', 0, 0),
              QStringLiteral("18,19,20,21,22,23,24,28,29,30,31,32,33,34,35,36,16"));
    click(slotRow(16));
    EXPECT_EQ(setting("hoursOff"), standard);

    // Off and on again: the slot goes to the end, nothing is sorted.
    click(slotRow(20));
    EXPECT_EQ(lightSlots().contains(20), false);
    click(slotRow(20));
    EXPECT_EQ(setting("hoursOff").section(u';', 0, 0),
              QStringLiteral("18,19,21,22,23,24,28,29,30,31,32,33,34,35,36,20"));
    EXPECT_EQ(setting("hoursOff").section(u';', 1), standard.section(u';', 1)); // other days unchanged
    EXPECT_EQ(printed.lines(), (QStringList{"toggle ON 16", "toggle OFF 16", "toggle OFF 20", "toggle ON 20"}));

    // Tuesday emptied: an empty group between two ";", still there when shown again.
    click(view.dayPicker()->segments().at(1));
    for (int slot : lightSlots())
        click(slotRow(slot));
    EXPECT_TRUE(setting("hoursOff").contains(QStringLiteral("36,20;;18,19")));
    PrefView &again = reopen();
    click(again.dayPicker()->segments().at(1));
    EXPECT_TRUE(lightSlots().isEmpty());
    EXPECT_EQ(slotLabels().size(), 23); // the rows are there, all dark
    click(again.dayPicker()->segments().at(2));
    EXPECT_EQ(lightSlots().size(), 16);
}

// The working slots, the days, the firms and the people of the panel as a screen reader or
// voice control meets them: a slot is a check box, a day, a firm and a person radio buttons,
// each checked as shown, whose toggle does what a click does.
TEST_F(PrefViewTest, SlotsDaysFirmsAndPeopleAnswerTheAccessibilityInterface)
{
    PrefView &view = panel();
    const QString standard = CalendarHours::defaultHoursOffText();
    EXPECT_EQ(accessibility::facts(slotRow(16)),
              (accessibility::Facts{QAccessible::CheckBox, "8h00 - 8h30", false, {accessibility::toggle}}));
    ASSERT_TRUE(accessibility::act(slotRow(16), accessibility::toggle));
    EXPECT_EQ(setting("hoursOff").section(u';', 0, 0),
              QStringLiteral("18,19,20,21,22,23,24,28,29,30,31,32,33,34,35,36,16"));
    EXPECT_EQ(accessibility::facts(slotRow(16)).on, true);
    ASSERT_TRUE(accessibility::act(slotRow(16), accessibility::toggle));
    EXPECT_EQ(setting("hoursOff"), standard);
    EXPECT_EQ(accessibility::facts(slotRow(16)).on, false);

    // Radio buttons: the one chosen through the interface alone is checked, and it is chosen.
    const auto checked = [](const auto &buttons) {
        QStringList out;
        for (QWidget *b : buttons) {
            const accessibility::Facts f = accessibility::facts(b);
            EXPECT_EQ(f.role, QAccessible::RadioButton) << f.name.toStdString();
            EXPECT_EQ(f.actions, QStringList{accessibility::toggle}) << f.name.toStdString();
            if (f.on == true)
                out.append(f.name);
        }
        return out;
    };
    ASSERT_TRUE(accessibility::act(view.dayPicker()->segments().at(1), accessibility::toggle));
    EXPECT_EQ(checked(view.dayPicker()->segments()), QStringList{"Mar"});
    EXPECT_EQ(accessibility::facts(slotRow(20)).on, true); // Tuesday's slots now
    ASSERT_TRUE(accessibility::act(slotRow(20), accessibility::toggle));
    EXPECT_FALSE(setting("hoursOff").section(u';', 1, 1).split(u',').contains(QStringLiteral("20")));
    EXPECT_EQ(setting("hoursOff").section(u';', 0, 0), standard.section(u';', 0, 0));

    expandUsers();
    ASSERT_TRUE(accessibility::act(view.entityPicker()->segments().at(1), accessibility::toggle));
    EXPECT_EQ(checked(view.entityPicker()->segments()), QStringList{"Mirasolene"});
    EXPECT_EQ(userRowTexts(), (QStringList{"theo", "sarah"}));
    EXPECT_TRUE(checked(view.userRows()).isEmpty());
    ASSERT_TRUE(accessibility::act(userRow(QStringLiteral("sarah")), accessibility::toggle));
    EXPECT_EQ(setting("userName"), QStringLiteral("sarah"));
    EXPECT_EQ(checked(view.userRows()), QStringList{"sarah"});
}

TEST_F(PrefViewTest, DaysTheTextDoesNotReachShowNoRowsAndExtraGroupsAreKept)
{
    settings->setValue(QStringLiteral("hoursOff"), QStringLiteral("18;19;20"));
    PrefView &view = panel();
    click(view.dayPicker()->segments().at(3));
    EXPECT_TRUE(slotLabels().isEmpty());
    click(view.dayPicker()->segments().at(4));
    EXPECT_TRUE(slotLabels().isEmpty());
    click(view.dayPicker()->segments().at(2));
    EXPECT_EQ(lightSlots(), QList<int>{20});

    settings->setValue(QStringLiteral("hoursOff"), QStringLiteral("18;19;20;21;22;23,24;25"));
    PrefView &more = reopen();
    click(more.dayPicker()->segments().at(4));
    click(slotRow(30));
    EXPECT_EQ(setting("hoursOff"), QStringLiteral("18;19;20;21;22,30;23,24;25"));

    // The empty text has no group at all: no day can be edited, nothing is written.
    settings->setValue(QStringLiteral("hoursOff"), QString());
    reopen();
    EXPECT_TRUE(slotLabels().isEmpty());
    EXPECT_EQ(setting("hoursOff"), QString());
}

TEST_F(PrefViewTest, AFontSizeBelowOneIsKeptAndAppliedAsOne)
{
    PrefView &view = panel();
    for (int i = 0; i < 13; ++i)
        view.fontSizeStepper()->stepDown();
    EXPECT_EQ(settings->value(QStringLiteral("fontSize")).toDouble(), -1.0);
    EXPECT_EQ(view.fontSizeStepper()->label()->font().pixelSize(), 1);
    PrefView &again = reopen();
    EXPECT_EQ(again.fontSizeStepper()->value(), -1.0);
    click(again.fontSizeStepper()->incrementButton());
    EXPECT_EQ(settings->value(QStringLiteral("fontSize")).toDouble(), 0.0);
}

// "Taille des typos" previews the size on the whole stepper: its label and both buttons are
// drawn at the size, and the buttons grow to hold their sign; the hour steppers keep theirs.
TEST_F(PrefViewTest, TheTextSizeStepperPreviewsTheSizeOnItsButtonsToo)
{
    struct Case {
        const char *stored; // nullptr: key absent
        int pixels;
    };
    const QList<Case> cases{{nullptr, 12}, {"13", 13}, {"30", 30}, {"-4", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored)
            settings->setValue(QStringLiteral("fontSize"), QString::fromUtf8(c.stored));
        else
            settings->remove(QStringLiteral("fontSize"));
        Stepper *stepper = reopen().fontSizeStepper();
        for (QWidget *part : std::initializer_list<QWidget *>{stepper->label(), stepper->decrementButton(),
                                                              stepper->incrementButton()}) {
            EXPECT_EQ(part->font().pixelSize(), c.pixels) << part->accessibleName().toStdString();
        }
        for (QToolButton *button : {stepper->decrementButton(), stepper->incrementButton()}) {
            const QSize sign = button->fontMetrics().size(Qt::TextSingleLine, button->text());
            EXPECT_GE(button->height(), sign.height()) << button->accessibleName().toStdString();
            EXPECT_GE(button->width(), sign.width()) << button->accessibleName().toStdString();
            EXPECT_GE(button->height(), 22) << "still easy to hit";
        }
    }
    // Changed with the stepper itself, the preview follows at once.
    settings->setValue(QStringLiteral("fontSize"), 20.0);
    PrefView &view = reopen();
    click(view.fontSizeStepper()->incrementButton());
    EXPECT_EQ(view.fontSizeStepper()->decrementButton()->font().pixelSize(), 21);
    EXPECT_EQ(view.fontSizeStepper()->incrementButton()->font().pixelSize(), 21);
    EXPECT_NE(view.startStepper()->incrementButton()->font().pixelSize(), 21);
}

// ---- the current user -------------------------------------------------------------------------------

TEST_F(PrefViewTest, TheFirmPickerListsItsPeopleAndATapMakesTheCurrentUser)
{
    struct Case {
        const char *stored; // "userEntity" (nullptr: absent)
        int segment;
        QStringList people;
    };
    const QList<Case> cases{{nullptr, 0, {"lea", "malik", "ines"}},
                            {"mira_solne", 1, {"theo", "sarah"}},
                            {"interne", -1, {"camille", "hugo", "jules"}},
                            {"someone else", 0, {"lea", "malik", "ines"}}};
    for (const Case &c : cases) {
        if (c.stored)
            settings->setValue(QStringLiteral("userEntity"), QString::fromUtf8(c.stored));
        PrefView &view = reopen();
        expandUsers();
        EXPECT_EQ(view.entityPicker()->currentIndex(), c.segment) << c.stored;
        EXPECT_EQ(userRowTexts(), c.people) << c.stored;
        EXPECT_TRUE(highlighted().isEmpty()) << c.stored;
    }

    settings->remove(QStringLiteral("userEntity"));
    PrefView &view = reopen();
    expandUsers();
    click(userRow(QStringLiteral("malik")));
    EXPECT_EQ(setting("userName"), QStringLiteral("malik"));
    EXPECT_EQ(setting("userId"), QStringLiteral("5"));
    EXPECT_EQ(highlighted(), QStringList{"malik"});
    click(userRow(QStringLiteral("ines")));
    EXPECT_EQ(highlighted(), QStringList{"ines"});
    QSignalSpy changes(settings.get(), &Settings::changed);
    click(userRow(QStringLiteral("ines"))); // already the current user: nothing written
    EXPECT_EQ(changes.count(), 0);

    // Another firm: the current user is not listed, the settings stay.
    click(view.entityPicker()->segments().at(1));
    EXPECT_TRUE(highlighted().isEmpty());
    EXPECT_EQ(setting("userName"), QStringLiteral("ines"));
    EXPECT_EQ(setting("userId"), QStringLiteral("6"));
    // Collapsed, the content is gone; expanded again, it is made anew.
    click(view.userSectionToggle());
    EXPECT_EQ(view.entityPicker(), nullptr);
    EXPECT_TRUE(view.userRows().isEmpty());
}

TEST_F(PrefViewTest, TheCurrentUserIsFoundAgainByIdAfterAColourOrNameChange)
{
    settings->setValue(QStringLiteral("userId"), QStringLiteral("4"));
    settings->setValue(QStringLiteral("userName"), QStringLiteral("lea"));
    PrefView &view = panel();
    EXPECT_FALSE(view.selectPeople().has_value()); // nothing until the list is shown
    expandUsers();
    EXPECT_EQ(highlighted(), QStringList{"lea"});

    // Lea's colour changes on the back end and the people are fetched again.
    QList<User> recoloured = agency;
    recoloured[3].api_id = QStringLiteral("FF8800");
    ASSERT_TRUE(fake.seed(QStringLiteral("User"), peopleJson(recoloured)));
    runTask(store().reference().fetchUsers());
    ASSERT_EQ(store().users().at(3).api_id, QStringLiteral("FF8800"));
    EXPECT_EQ(highlighted(), QStringList{"lea"});
    ASSERT_TRUE(view.selectPeople().has_value());
    EXPECT_EQ(view.selectPeople()->api_id, QStringLiteral("FF8800"));

    // A new pseudo reaches "userName".
    recoloured[3].pseudo = QStringLiteral("léa");
    ASSERT_TRUE(fake.seed(QStringLiteral("User"), peopleJson(recoloured)));
    runTask(store().reference().fetchUsers());
    EXPECT_EQ(highlighted(), QStringList{"léa"});
    EXPECT_EQ(setting("userName"), QStringLiteral("léa"));
    EXPECT_EQ(setting("userId"), QStringLiteral("4"));

    // An id nobody has: nothing highlighted, nothing written.
    settings->setValue(QStringLiteral("userId"), QStringLiteral("99"));
    reopen();
    QSignalSpy changes(settings.get(), &Settings::changed);
    expandUsers();
    EXPECT_TRUE(highlighted().isEmpty());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PrefViewTest, TwoPeopleWithOneIdTheFirstIsRestored)
{
    QList<User> doubled = agency;
    doubled.append({"5", "malik2", "7_tisserans", "000000"});
    ASSERT_TRUE(fake.seed(QStringLiteral("User"), peopleJson(doubled)));
    runTask(store().reference().fetchUsers());
    settings->setValue(QStringLiteral("userId"), QStringLiteral("5"));
    panel();
    expandUsers();
    EXPECT_EQ(highlighted(), QStringList{"malik"});
    EXPECT_EQ(setting("userName"), QStringLiteral("malik"));
}

// ---- data reset and relaunch --------------------------------------------------------------------------

TEST_F(PrefViewTest, TheResetRemovesExactlyTheCachedListsAndOffersTheRelaunch)
{
    const QStringList synced{"proposalsData", "clientsData",  "usersData",     "projectsData",
                             "ratecardsData", "selectPeople", "equipmentsData"};
    for (const QString &key : synced)
        syncStore->setData(key, R"({"1":"x"})");
    const QStringList preferences{"proposalsData", "clientsData", "projectsData",   "ratecardsData",
                                  "selectPeople",  "userName",    "lastUsersUpdate"};
    for (const QString &key : preferences)
        settings->setValue(key, QByteArray("[]"));

    PrefView &view = panel();
    click(view.resetButton());
    // Kept: equipment in the synchronised store; the saved choice and the rest in the preferences.
    for (const QString &key : synced) {
        EXPECT_EQ(syncStore->contains(key), key == QLatin1String("equipmentsData")) << key.toStdString();
    }
    for (const QString &key : preferences) {
        const bool kept = key == QLatin1String("selectPeople") || key == QLatin1String("userName") ||
                          key == QLatin1String("lastUsersUpdate");
        EXPECT_EQ(settings->contains(key), kept) << key.toStdString();
    }
    // What a later start reads back: the files themselves.
    SyncStore reread(syncStorePath());
    EXPECT_FALSE(reread.contains(QStringLiteral("usersData")));
    EXPECT_TRUE(reread.contains(QStringLiteral("equipmentsData")));
    Settings rereadSettings(settingsPath());
    EXPECT_FALSE(rereadSettings.contains(QStringLiteral("projectsData")));
    EXPECT_TRUE(rereadSettings.contains(QStringLiteral("selectPeople")));
    // The store keeps what it holds.
    EXPECT_EQ(store().users().size(), agency.size());

    AlertDialog *alert = view.resetAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Reset données"));
    EXPECT_EQ(alert->message(), QStringLiteral("Le reset des données à été effectué. L'application va redémarrer."));
    ASSERT_EQ(alert->buttonSpecs().size(), 2);
    EXPECT_EQ(alert->buttonSpecs().at(0).text, QStringLiteral("Annuler"));
    EXPECT_EQ(alert->buttonSpecs().at(0).role, AlertButton::Role::cancel);
    EXPECT_EQ(alert->buttonSpecs().at(1).text, QStringLiteral("Relancer l'application"));
    EXPECT_EQ(alert->buttonSpecs().at(1).role, AlertButton::Role::destructive);

    // "Annuler": no relaunch, the keys stay removed.
    click(alert->button(QStringLiteral("Annuler")));
    pumpEvents(1500ms);
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(QFile::exists(relaunchOut()));
    EXPECT_FALSE(syncStore->contains(QStringLiteral("usersData")));

    // Again, and "Relancer l'application": the application is started anew at its path
    // (blanks included) and this one ends.
    click(view.resetButton());
    ASSERT_NE(view.resetAlert(), nullptr);
    click(view.resetAlert()->button(QStringLiteral("Relancer l'application")));
    ASSERT_TRUE(testing_support::spinUntil([&] { return terminations == 1; }, 5s));
    ASSERT_TRUE(testing_support::spinUntil([&] { return QFile::exists(relaunchOut()); }, 10s));
    EXPECT_TRUE(testing_support::spinUntil([&] { return fileText(relaunchOut()) == relauncher.executable(); }, 5s))
        << fileText(relaunchOut()).toStdString();
}

// A configuration file that cannot be written (a folder stands where it should be, which
// stops root as well as a read-only folder stops a user): the change is printed and told in an
// alert, one at a time, never taken as saved.
TEST_F(PrefViewTest, ASettingThatCannotBeSavedIsToldInAnAlert)
{
    CapturedLines printed;
    PrefView &view = panel();
    ASSERT_TRUE(QFile::remove(settingsPath()) || !QFile::exists(settingsPath()));
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    click(view.fontSizeStepper()->incrementButton());
    AlertDialog *alert = view.saveAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Réglage non enregistré"));
    EXPECT_TRUE(
        alert->message().startsWith(QStringLiteral("Le réglage n'a pas été enregistré : le fichier ") + settingsPath()))
        << alert->message().toStdString();
    EXPECT_TRUE(printed.lines().contains(QStringLiteral("❌ Réglage « fontSize » non enregistré : le fichier ") +
                                         settingsPath() +
                                         QStringLiteral(" ne peut pas être écrit (dossier en lecture seule, plein "
                                                        "ou absent)")))
        << printed.lines().join(u'|').toStdString();
    // A second failure while the alert is open does not stack another one.
    view.setSelectedDay(1);
    click(slotRow(20));
    EXPECT_EQ(view.saveAlert(), alert);
    EXPECT_EQ(host->window()->findChildren<AlertDialog *>().size(), 1);
    click(alert->button(QStringLiteral("OK")));
    ASSERT_TRUE(testing_support::spinUntil([&] { return view.saveAlert() == nullptr; }, 2s));
    // The next failure is told again.
    click(view.multiUserToggle());
    EXPECT_NE(view.saveAlert(), nullptr);
}

// The reset that cannot write the synchronised store says so, and offers no relaunch.
TEST_F(PrefViewTest, AResetThatCannotBeWrittenSaysSo)
{
    syncStore->setData(QStringLiteral("usersData"), R"([{"id":"1"}])");
    ASSERT_TRUE(QFile::remove(syncStorePath()));
    ASSERT_TRUE(QDir().mkpath(syncStorePath()));
    PrefView &view = panel();
    click(view.resetButton());
    AlertDialog *alert = view.resetAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->message().startsWith(QStringLiteral("Le reset des données n'a pas pu être enregistré : ")))
        << alert->message().toStdString();
    ASSERT_EQ(alert->buttonSpecs().size(), 1);
    EXPECT_EQ(alert->buttonSpecs().at(0).text, QStringLiteral("OK"));
    click(alert->button(QStringLiteral("OK")));
    pumpEvents(50ms);
    EXPECT_EQ(terminations, 0);
}

TEST_F(PrefViewTest, ARelaunchThatCannotStartKeepsTheApplicationAndThePanel)
{
    CapturedLines printed;
    relauncher.setShell(m_files.filePath(QStringLiteral("no shell here")));
    PrefView &view = panel();
    click(view.resetButton());
    ASSERT_NE(view.resetAlert(), nullptr);
    click(view.resetAlert()->button(QStringLiteral("Relancer l'application")));
    pumpEvents(1500ms);
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(std::any_of(printed.lines().begin(), printed.lines().end(), [](const QString &l) {
        return l.startsWith(QStringLiteral("❌ Relance impossible"));
    })) << printed.lines().join(u'|').toStdString();
}

// ---- the browser ----------------------------------------------------------------------------------------

TEST_F(PrefViewTest, TheBrowserChooserTakesAProgramOrADesktopEntryOnly)
{
    PrefView &view = panel();
    click(view.browserButton());
    QFileDialog *dialog = view.browserDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choisissez un navigateur"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->reject(); // cancelled: nothing changes
    pumpEvents(10ms);
    EXPECT_FALSE(has("selectedBrowser"));

    const QString entry = m_files.filePath(QStringLiteral("org.mozilla.firefox.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox %u\n");
    file.close();
    view.browserChosen(entry);
    EXPECT_EQ(setting("selectedBrowser"), entry);
    EXPECT_EQ(view.browserButton()->text(), QStringLiteral("Navigateur : org"));

    // A file that is neither: told, and the choice stays.
    const QString text = m_files.filePath(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    view.browserChosen(text);
    EXPECT_EQ(setting("selectedBrowser"), entry);
    auto *alert = host->window()->findChild<AlertDialog *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->message().contains(QStringLiteral("notes.txt")));
    alert->choose(0);
}

// ---- calendar access and the update command -----------------------------------------------------------------

TEST_F(PrefViewTest, CalendarAndReminderAccessShowTheirStateAndCanBeGranted)
{
    settings->setValue(CalendarManager::settingsKey(AccessKind::Reminders).name, QStringLiteral("denied"));
    PrefView &view = panel();
    EXPECT_EQ(view.accessStateLabel(AccessKind::Events)->text(), QStringLiteral("Non demandé"));
    EXPECT_EQ(view.accessStateLabel(AccessKind::Reminders)->text(), QStringLiteral("Refusé"));
    EXPECT_TRUE(view.accessButton(AccessKind::Reminders)->isEnabled());

    click(view.accessButton(AccessKind::Reminders));
    EXPECT_EQ(setting("remindersAccess"), QStringLiteral("full"));
    EXPECT_EQ(view.accessStateLabel(AccessKind::Reminders)->text(), QStringLiteral("Autorisé"));
    EXPECT_FALSE(view.accessButton(AccessKind::Reminders)->isEnabled());
    EXPECT_EQ(CalendarManager::accessStatus(*settings, AccessKind::Reminders),
              CalendarManager::AccessStatus::FullAccess);
    EXPECT_FALSE(has("calendarAccess"));

    // An answer given elsewhere (the grid's question) shows at once.
    settings->setValue(CalendarManager::settingsKey(AccessKind::Events).name, QStringLiteral("denied"));
    EXPECT_EQ(view.accessStateLabel(AccessKind::Events)->text(), QStringLiteral("Refusé"));
}

TEST_F(PrefViewTest, TheUpdateButtonIsTheMenuCommand)
{
    UpdateController updates(*settings);
    QAction command(QStringLiteral("Vérifier les mises à jour…"));
    command.setEnabled(updates.canCheckForUpdates());
    QObject::connect(&updates, &UpdateController::canCheckForUpdatesChanged, &command, &QAction::setEnabled);
    QSignalSpy triggered(&command, &QAction::triggered);
    PrefView &view = panel(&command);
    ASSERT_NE(view.updateButton(), nullptr);
    EXPECT_EQ(view.updateButton()->text(), QStringLiteral("Vérifier les mises à jour…"));
    EXPECT_FALSE(view.updateButton()->isEnabled());
    settings->setValue(QStringLiteral("updateFeedURL"), QStringLiteral("https://updates.velmarine.test/latest.json"));
    EXPECT_TRUE(view.updateButton()->isEnabled());
    click(view.updateButton());
    EXPECT_EQ(triggered.count(), 1);
    settings->remove(QStringLiteral("updateFeedURL"));
    EXPECT_FALSE(view.updateButton()->isEnabled());
}

// ---- in the window ----------------------------------------------------------------------------------------

class PrefWindowTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        clock.emplace(local(2026, 3, 4, 10, 30)); // a Wednesday
        signIn(clock->now().addSecs(3600));
        ASSERT_TRUE(fake.seed(QStringLiteral("User"), peopleJson(agency)));
        fake.seed("Project",
                  QJsonArray{QJsonObject{
                      {"id", "12"}, {"title", "Site vitrine"}, {"is_internal", "0"}, {"is_rate_card_project", "0"}}});
        // One sprint shared by lea and malik: one block merged, two separated.
        QJsonArray sprints;
        for (const auto &[id, person] : {std::pair{"41", "lea"}, std::pair{"42", "malik"}})
            sprints.append(QJsonObject{{"id", id},
                                       {"title", "Atelier"},
                                       {"time", 0.25},
                                       {"start_date", "2026-03-04"},
                                       {"start_hour", "09:00"},
                                       {"end_date", "2026-03-04"},
                                       {"end_hour", "11:00"},
                                       {"assigned_people", person},
                                       {"project_id", "12"},
                                       {"proposal_id", "0"},
                                       {"last_update", "2026-02-27 10:12:00"}});
        ASSERT_TRUE(fake.seed(QStringLiteral("Sprint"), sprints));
        settings->setValue(QStringLiteral("userName"), QStringLiteral("lea"));
        settings->setValue(QStringLiteral("selectPeople"),
                           QByteArray(R"([{"id":"4","pseudo":"lea","entity":"7_tisserans","api_id":"2ECC71"},)"
                                      R"({"id":"5","pseudo":"malik","entity":"7_tisserans","api_id":"9B59B6"}])"));
    }
    void TearDown() override
    {
        window.reset();
        updates.reset();
        StoreTest::TearDown();
        clock.reset();
    }

    std::optional<FixedClock> clock;
    std::unique_ptr<UpdateController> updates;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PrefWindowTest, TheInspectorHoldsThePanelAndTheGridFollowsItAtOnce)
{
    updates = std::make_unique<UpdateController>(*settings);
    window = std::make_unique<MainWindow>(store(), *updates);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    MainView &view = *window->mainView();
    DaysGrid &grid = *view.calendarView()->daysGrid();
    ASSERT_TRUE(testing_support::spinUntil([&] { return store().sprints().size() == 1; }, 10s));
    EXPECT_EQ(store().sprints().at(0)._users, (QStringList{"lea", "malik"}));

    click(view.toolbar()->button(MainToolbar::Item::preferences));
    auto *panel = qobject_cast<PrefView *>(view.inspector()->content());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->updateButton()->text(), window->checkForUpdatesAction()->text());
    EXPECT_EQ(panel->updateButton()->isEnabled(), window->checkForUpdatesAction()->isEnabled());

    // "Début:" one step later: the grid's first row moves at once.
    EXPECT_EQ(grid.calStart(), 16);
    click(panel->startStepper()->incrementButton());
    EXPECT_EQ(grid.calStart(), 17);
    EXPECT_EQ(grid.metrics().rowCount(), 22);
    click(panel->endStepper()->incrementButton());
    EXPECT_EQ(grid.calEnd(), 39);

    // Working slots and text size reach the grid too.
    RoundedRow *earlyRow = nullptr;
    for (RoundedRow *row : panel->slotRows()) {
        if (row->text() == QStringLiteral("8h30 - 9h00"))
            earlyRow = row;
    }
    click(earlyRow); // Monday 8h30: now working
    EXPECT_TRUE(CalendarHours::isOpen(grid.hoursOff(), 17, 0));
    click(panel->fontSizeStepper()->incrementButton());
    EXPECT_EQ(grid.fontSize(), 13);

    // Separating shared sprints rebuilds the week already loaded, without a request.
    const int loads = fake.requestCount(QStringLiteral("/sprint/"), "GET");
    click(panel->multiUserToggle());
    ASSERT_TRUE(testing_support::spinUntil([&] { return store().sprints().size() == 2; }, 5s));
    click(panel->multiUserToggle());
    ASSERT_TRUE(testing_support::spinUntil([&] { return store().sprints().size() == 1; }, 5s));
    EXPECT_EQ(fake.requestCount(QStringLiteral("/sprint/"), "GET"), loads);

    // Closed, the panel goes; opened again, a new one reads the settings afresh.
    click(view.toolbar()->button(MainToolbar::Item::preferences));
    pumpEvents(10ms);
    EXPECT_EQ(view.inspector()->content(), nullptr);
    click(view.toolbar()->button(MainToolbar::Item::preferences));
    panel = qobject_cast<PrefView *>(view.inspector()->content());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->startStepper()->labelText(), QStringLiteral("Début: 08h30"));
}

// "Reset données" removes the stored copies for the next start; "Annuler" keeps this one running
// with what it read: the blocks keep their project and quote lines and the project search its
// list, and nothing is fetched again.
TEST_F(PrefWindowTest, AResetThenAnnulerLeavesWhatTheRunningWindowShows)
{
    fake.seed("Proposal", QJsonArray{QJsonObject{{"id", "15"}, {"client_id", "3"}, {"title", "Refonte du site"}}});
    QJsonArray sprints = fake.collection(QStringLiteral("Sprint"));
    QJsonObject quoted = sprints[0].toObject();
    quoted["id"] = "43";
    quoted["start_date"] = quoted["end_date"] = "2026-03-05";
    quoted["proposal_id"] = "15";
    sprints.append(quoted);
    ASSERT_TRUE(fake.seed(QStringLiteral("Sprint"), sprints));
    updates = std::make_unique<UpdateController>(*settings);
    window = std::make_unique<MainWindow>(store(), *updates);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    MainView &view = *window->mainView();
    DaysGrid &grid = *view.calendarView()->daysGrid();
    const auto secondLine = [&](const char *id) -> std::optional<QString> {
        for (EventView *b : grid.sprintBlocks()) {
            if (b->sprint().id == QLatin1String(id))
                return b->secondLineText();
        }
        return QStringLiteral("no block");
    };
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return secondLine("43") == std::optional<QString>(QStringLiteral("Refonte du site")); }, 10s));
    ASSERT_EQ(secondLine("41"), QStringLiteral("Site vitrine"));
    ASSERT_FALSE(store().syncedProjects().isEmpty());
    const int projectReads = fake.requestCount(QStringLiteral("/project/"));
    const int quoteReads = fake.requestCount(QStringLiteral("/proposal/"));

    click(view.toolbar()->button(MainToolbar::Item::preferences));
    auto *panel = qobject_cast<PrefView *>(view.inspector()->content());
    ASSERT_NE(panel, nullptr);
    click(panel->resetButton());
    ASSERT_NE(panel->resetAlert(), nullptr);
    click(panel->resetAlert()->button(QStringLiteral("Annuler")));
    pumpEvents(300ms);

    // Gone for the next start...
    EXPECT_FALSE(syncStore->contains(QStringLiteral("projectsData")));
    EXPECT_FALSE(settings->contains(QStringLiteral("proposalsData")));
    // ...and still there for this one.
    EXPECT_EQ(secondLine("41"), QStringLiteral("Site vitrine"));
    EXPECT_EQ(secondLine("43"), QStringLiteral("Refonte du site"));
    EXPECT_EQ(store().syncedProjects().size(), 1);
    EXPECT_EQ(fake.requestCount(QStringLiteral("/project/")), projectReads);
    EXPECT_EQ(fake.requestCount(QStringLiteral("/proposal/")), quoteReads);

    // A later reload of the week reads the same lines.
    click(view.toolbar()->button(MainToolbar::Item::reload));
    pumpEvents(300ms);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !view.calendarView()->isReloading(); }, 5s));
    pumpEvents(100ms);
    EXPECT_EQ(secondLine("41"), QStringLiteral("Site vitrine"));
    EXPECT_EQ(secondLine("43"), QStringLiteral("Refonte du site"));
}
