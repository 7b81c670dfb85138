// The editor's sections with real events: the team's firms and chips, the dates and hours,
// the description with its meeting button, the equipment choice, and the footers' labels,
// enabling rules and "Supprimer".

#include "bookingfooter.h"
#include "capsulelook.h"
#include "editortest.h"
#include "personcapsule.h"
#include "schedulechanges.h"
#include "sectiondateview.h"
#include "sectiondescriptionview.h"
#include "sectionequipmentview.h"
#include "sectionteamview.h"
#include "sectiontitleview.h"
#include "segmentedpicker.h"
#include "sprintfooter.h"
#include "switchtoggle.h"
#include "symbolbutton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

using Section = SprintView::Section;

namespace {

// The pseudos of the chips, in the order the team section lists them.
QStringList pseudos(const QList<PersonCapsule *> &chips)
{
    QStringList out;
    for (PersonCapsule *chip : chips)
        out.append(chip->person().pseudo);
    return out;
}

// The segments' labels as shown.
QStringList labels(const SegmentedPicker *picker)
{
    QStringList out;
    for (QToolButton *b : picker->segments())
        out.append(b->text());
    return out;
}

// The texts of the checked segments. A comparison against a one-element list therefore also proves
// that no second segment is checked.
QStringList checked(const SegmentedPicker *picker)
{
    QStringList out;
    for (QToolButton *b : picker->segments()) {
        if (b->isChecked())
            out.append(b->text());
    }
    return out;
}

// The segment whose accessible name (its label as given) is `label`.
QToolButton *segment(const SegmentedPicker *picker, const QString &label)
{
    for (QToolButton *b : picker->segments()) {
        if (b->accessibleName() == label)
            return b;
    }
    // Reports the missing label by name, so a lookup failure is told apart from a later failure on
    // the null it returns.
    ADD_FAILURE() << "no segment " << label.toStdString();
    return nullptr;
}

} // namespace

// team() and dates() look their section up on every call instead of keeping a pointer. Tests that
// delete the sheet and open another one depend on this.
class SectionsTest : public EditorTest {
protected:
    SectionTeamView *team() { return section<SectionTeamView>(Section::team); }
    SectionDateView *dates() { return section<SectionDateView>(Section::date); }
    PersonCapsule *chip(const QString &pseudo)
    {
        for (PersonCapsule *c : team()->chips()) {
            if (c->person().pseudo == pseudo)
                return c;
        }
        ADD_FAILURE() << "no chip " << pseudo.toStdString();
        return nullptr;
    }
    // tap clicks the middle of the chip. pickFirm goes through segment(), so it matches on the
    // accessible name, not the displayed text.
    void tap(const QString &pseudo) { QTest::mouseClick(chip(pseudo), Qt::LeftButton); }
    void pickFirm(const QString &label) { QTest::mouseClick(segment(team()->firmPicker(), label), Qt::LeftButton); }
};

// ---- team ------------------------------------------------------------------------------------------

// A title given by an assistive tool, set whole or changed in part through its interface, is
// the user's edit: the sprint takes it, and so does the opener's copy.
TEST_F(SectionsTest, TitleChangedThroughTheAccessibilityInterfaceIsAnEdit)
{
    struct Case {
        const char *change;
        std::function<void(QAccessibleInterface *)> apply;
        QString title;
    };
    // The expected titles show that the stored sprint's title is "Atelier marque". Inserting at 0
    // prefixes it; replacing 8 to 14 swaps "marque" for "logo"; deleting 7 to 14 drops " marque".
    const QList<Case> cases{
        {"set", [](QAccessibleInterface *a) { a->setText(QAccessible::Value, "Revue de maquettes"); },
         "Revue de maquettes"},
        {"insert", [](QAccessibleInterface *a) { a->editableTextInterface()->insertText(0, "Pré-"); },
         "Pré-Atelier marque"},
        {"replace", [](QAccessibleInterface *a) { a->editableTextInterface()->replaceText(8, 14, "logo"); },
         "Atelier logo"},
        {"delete", [](QAccessibleInterface *a) { a->editableTextInterface()->deleteText(7, 14); }, "Atelier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // Every case opens a fresh sheet from the stored sprint and deletes it at the end, so no
        // case sees the edits of another.
        open(storedSprint(), SprintViewType::edition);
        QLineEdit *title = section<SectionTitleView>(Section::title)->titleField();
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(title);
        ASSERT_TRUE(field && field->editableTextInterface());
        c.apply(field);
        EXPECT_EQ(title->text(), c.title);
        EXPECT_EQ(state().sprint().title, c.title);
        // The opener's copy agreeing shows that an assistive-tool edit goes the same way as a
        // typed one, not just into the widget.
        EXPECT_EQ(openerSprint.title, c.title);
        // sheet.data() yields the widget itself; deleting it closes this sheet before the next
        // case opens one.
        delete sheet.data();
    }

    // On a new sprint, the title so given is what makes it savable.
    open(draftSprint(), SprintViewType::creation);
    // A new sprint starts with an empty title, so save stays off until some title arrives.
    EXPECT_FALSE(sheet->footer()->saveButton()->isEnabled());
    QAccessible::queryAccessibleInterface(section<SectionTitleView>(Section::title)->titleField())
        ->setText(QAccessible::Value, "Revue");
    EXPECT_TRUE(sheet->footer()->saveButton()->isEnabled());
}

TEST_F(SectionsTest, FirmPickerFollowsTheSettingAndListsThatFirmsPeople)
{
    open(storedSprint(), SprintViewType::edition);
    // Only the two firms are offered here: there is no internal segment, unlike in the project
    // search.
    EXPECT_EQ(labels(team()->firmPicker()), (QStringList{"7°tisserans", "Mirasolene"}));
    EXPECT_EQ(checked(team()->firmPicker()), QStringList{"7°tisserans"}) << "no setting: 7°tisserans";
    EXPECT_EQ(pseudos(team()->chips()), (QStringList{"hugo", "ines", "lea"}));

    pickFirm("Mirasolene");
    EXPECT_EQ(checked(team()->firmPicker()), QStringList{"Mirasolene"});
    EXPECT_EQ(pseudos(team()->chips()), (QStringList{"camille", "maya"})) << "internal people under Mirasolene";
    // Changing firm changes only which chips are listed; lea, chosen under the first firm, stays
    // in selectPeople.
    EXPECT_EQ(state().selectPeople(), QSet<User>{lea}) << "people of the other firm stay chosen";
    delete sheet.data();

    // With this setting the picker starts on the Mirasolene segment, as the next check shows.
    settings->setValue(QStringLiteral("userEntity"), QStringLiteral("mira_solne"));
    open(storedSprint(), SprintViewType::edition);
    EXPECT_EQ(checked(team()->firmPicker()), QStringList{"Mirasolene"});
    // The picker starts from the setting while the chosen people stay those of the sprint.
    EXPECT_EQ(state().selectPeople(), QSet<User>{lea}) << "the picker does not move with the preselection";
}

TEST_F(SectionsTest, InternalUserSeesNoSegmentAndNoChipUntilPickingAFirm)
{
    settings->setValue(QStringLiteral("userEntity"), QStringLiteral("interne"));
    open(draftSprint(), SprintViewType::creation);
    // An internal user's picker starts with no firm, and no firm means no chips to tap.
    EXPECT_TRUE(checked(team()->firmPicker()).isEmpty());
    EXPECT_TRUE(team()->chips().isEmpty());
    pickFirm("Mirasolene");
    EXPECT_EQ(pseudos(team()->chips()), (QStringList{"camille", "maya"}));
}

TEST_F(SectionsTest, ChipsToggleForSprintsAndLookChosen)
{
    open(draftSprint(), SprintViewType::creation);
    // Opening a new sprint preselects the current user, lea.
    EXPECT_EQ(state().selectPeople(), QSet<User>{lea}) << "a new sprint: the current user";
    EXPECT_EQ(chip("lea")->look(), CapsuleLook::team(lea, true));
    EXPECT_EQ(chip("hugo")->look(), CapsuleLook::team(hugo, false));

    tap("hugo");
    tap("ines");
    EXPECT_EQ(state().selectPeople(), (QSet<User>{hugo, ines, lea}));
    // A second tap on a chosen chip removes that person again.
    tap("lea");
    EXPECT_EQ(state().selectPeople(), (QSet<User>{hugo, ines}));
    // An unchosen chip draws at 0.3 opacity.
    EXPECT_EQ(chip("lea")->look().opacity, 0.3);
    pickFirm("Mirasolene");
    tap("maya");
    // People chosen under one firm add to those chosen under the other.
    EXPECT_EQ(state().selectPeople(), (QSet<User>{hugo, ines, maya})) << "across both firms";
}

TEST_F(SectionsTest, TeamChipLooks)
{
    const CapsuleLook chosen = CapsuleLook::team(ines, true);
    EXPECT_EQ(chosen.fill, QColor::fromRgbF(0xF1 / 255.f, 0xC4 / 255.f, 0x0F / 255.f));
    EXPECT_EQ(chosen.opacity, 1.0);
    EXPECT_EQ(chosen.textColor, QColor(Qt::white));
    EXPECT_EQ(chosen.textStyle, CapsuleLook::TextStyle::headline);
    // An unchosen look with a five-digit colour text gets a black fill, 0.3 opacity, black text
    // and caption style.
    const CapsuleLook other = CapsuleLook::team(User{"9", "zoe", "", "12345"}, false);
    EXPECT_EQ(other.fill, QColor(0, 0, 0));
    EXPECT_EQ(other.opacity, 0.3);
    EXPECT_EQ(other.textColor, QColor(Qt::black));
    EXPECT_EQ(other.textStyle, CapsuleLook::TextStyle::caption);
    // Leading '#' signs are skipped however many there are, so both colour texts give the same
    // fill.
    EXPECT_EQ(CapsuleLook::team(User{"9", "zoe", "", "##1A2B3C"}, true).fill,
              CapsuleLook::team(User{"9", "zoe", "", "1A2B3C"}, true).fill);
}

TEST_F(SectionsTest, BookingKeepsExactlyOnePerson)
{
    open(draftSprint(), SprintViewType::reservation);
    // Booking mode is single-person: tapping another chip replaces the choice, and tapping the
    // only chosen person again keeps them, so there is never nobody.
    EXPECT_FALSE(team()->multiUser());
    EXPECT_EQ(state().selectPeople(), QSet<User>{lea});
    tap("hugo");
    EXPECT_EQ(state().selectPeople(), QSet<User>{hugo});
    tap("hugo");
    EXPECT_EQ(state().selectPeople(), QSet<User>{hugo});
}

TEST_F(SectionsTest, PersonRecolouredInTheStoreIsNoLongerChosen)
{
    open(storedSprint(), SprintViewType::edition);
    User recoloured = lea;
    recoloured.api_id = QStringLiteral("000000");
    // setPersonColor writes the new colour into the person's api_id. The chip then holds the
    // recoloured record and draws as unchosen, even though lea was chosen before.
    runTask(store().changes().setPersonColor(lea, QStringLiteral("000000")));
    EXPECT_EQ(chip("lea")->person(), recoloured);
    EXPECT_EQ(chip("lea")->look().opacity, 0.3);
}

// ---- dates and hours ---------------------------------------------------------------------------

TEST_F(SectionsTest, AllDaySwitchOrHourPickers)
{
    struct Case {
        const char *what;
        std::optional<QString> start;
        std::optional<QString> end;
        bool allDay;
    };
    // The switch shows when the start hour is missing or when the end hour is an empty string. A
    // start hour with no end hour at all shows the pickers, with the end at midnight. An empty end
    // and a missing end are therefore treated differently.
    const QList<Case> cases{
        {"end hour empty", QString("10:00"), QString(""), true},
        {"no start hour", std::nullopt, QString("12:00"), true},
        {"no start hour, no end hour", std::nullopt, std::nullopt, true},
        {"start hour, no end hour", QString("10:00"), std::nullopt, false},
        {"hours", QString("10:00"), QString("12:00"), false},
    };
    for (const Case &c : cases) {
        Sprint s = storedSprint();
        s.start_hour = c.start;
        s.end_hour = c.end;
        open(s, SprintViewType::edition);
        EXPECT_EQ(dates()->allDaySwitch()->isVisible(), c.allDay) << c.what;
        EXPECT_EQ(dates()->startPicker()->isVisible(), !c.allDay) << c.what;
        EXPECT_EQ(dates()->endPicker()->isVisible(), !c.allDay) << c.what;
        if (c.allDay) {
            EXPECT_TRUE(dates()->allDaySwitch()->isChecked()) << c.what;
        } else if (!c.end) {
            EXPECT_EQ(dates()->endPicker()->time(), QTime(0, 0)) << c.what;
        }
        // Showing the pickers must not write anything back, such as a midnight end hour.
        EXPECT_EQ(state().sprint(), s) << "showing the section changes nothing: " << c.what;
        delete sheet.data();
    }
}

TEST_F(SectionsTest, TurningAllDayOffGivesHours)
{
    struct Case {
        std::optional<QString> start;
        float time;
        QString startHour;
        QString endHour;
    };
    // Turning all-day off starts at the sprint's start hour, or at 09:00 when there is none, and
    // ends eight hours times time later. For example: 1.0 gives 09:00 to 17:00, 0.5 gives 09:00 to
    // 13:00, and 14:00 with 0.5 gives 18:00.
    const QList<Case> cases{{std::nullopt, 1.0f, "09:00", "17:00"},
                            {std::nullopt, 0.5f, "09:00", "13:00"},
                            {QString("14:00"), 0.5f, "14:00", "18:00"}};
    for (const Case &c : cases) {
        Sprint s = storedSprint();
        s.start_hour = c.start;
        s.end_hour = QString();
        // The end day is set later than the start day, to show that leaving all-day also brings
        // the end day back to the start day.
        s.end_date = QStringLiteral("2026-03-05");
        s.time = c.time;
        open(s, SprintViewType::edition);
        QTest::mouseClick(dates()->allDaySwitch(), Qt::LeftButton);
        EXPECT_EQ(state().sprint().start_hour, c.startHour);
        EXPECT_EQ(state().sprint().end_hour, c.endHour);
        EXPECT_EQ(state().sprint().start_date, QStringLiteral("2026-03-03"));
        EXPECT_EQ(state().sprint().end_date, QStringLiteral("2026-03-03"));
        EXPECT_FALSE(dates()->allDaySwitch()->isVisible());
        EXPECT_TRUE(dates()->startPicker()->isVisible());
        EXPECT_EQ(dates()->startPicker()->time(), QTime::fromString(c.startHour, "HH:mm"));
        delete sheet.data();
    }
}

TEST_F(SectionsTest, StartChangesBringTheEndDayToTheStartDay)
{
    Sprint s = storedSprint();
    s.end_date = QStringLiteral("2026-03-04");
    open(s, SprintViewType::edition);
    EXPECT_EQ(state().sprint().end_date, QStringLiteral("2026-03-04")) << "opening changes nothing";

    // Only the end: the days stay.
    dates()->endPicker()->setFocus();
    // Changing only the end hour leaves both days as they were.
    dates()->endPicker()->setTime(QTime(18, 0));
    EXPECT_EQ(state().sprint().end_hour, QStringLiteral("18:00"));
    EXPECT_EQ(state().sprint().end_date, QStringLiteral("2026-03-04"));
    EXPECT_EQ(state().sprint().start_date, QStringLiteral("2026-03-03"));

    // The start hour, stepped up with the keyboard.
    dates()->startPicker()->setFocus();
    dates()->startPicker()->setSelectedSection(QDateTimeEdit::HourSection);
    // One Up on the hour section moves the stored start hour from 14:00 to 15:00. Changing the
    // start also pulls the end day back to the start day.
    QTest::keyClick(dates()->startPicker(), Qt::Key_Up);
    EXPECT_EQ(state().sprint().start_hour, QStringLiteral("15:00"));
    EXPECT_EQ(state().sprint().end_date, QStringLiteral("2026-03-03"));

    // The day: the start hour stays.
    dates()->dayPicker()->setDate(QDate(2026, 3, 6));
    EXPECT_EQ(state().sprint().start_date, QStringLiteral("2026-03-06"));
    EXPECT_EQ(state().sprint().start_hour, QStringLiteral("15:00"));
    // Moving the day moves the end day with it.
    EXPECT_EQ(state().sprint().end_date, QStringLiteral("2026-03-06"));
    // The opener's copy has followed every one of these edits.
    EXPECT_EQ(openerSprint, state().sprint());
}

TEST_F(SectionsTest, DayTextsAreTheLocalDay)
{
    // 00:30 in Paris is the previous day in UTC: a UTC formatter would write the 5th.
    Sprint s = storedSprint();
    s.start_hour = QStringLiteral("00:30");
    s.end_hour = QStringLiteral("02:00");
    open(s, SprintViewType::edition);
    dates()->dayPicker()->setDate(QDate(2026, 3, 6));
    EXPECT_EQ(state().sprint().start_date, QStringLiteral("2026-03-06"));
    EXPECT_EQ(state().sprint().start_hour, QStringLiteral("00:30"));
    EXPECT_EQ(state().sprint().end_date, QStringLiteral("2026-03-06"));
}

// ---- description --------------------------------------------------------------------------------

TEST_F(SectionsTest, DescriptionEditsAreStoredAndClearingStoresEmptyText)
{
    open(storedSprint(), SprintViewType::edition);
    auto *view = section<SectionDescriptionView>(Section::description);
    // The stored sprint has no description. An empty editor must not turn that none into an empty
    // string.
    EXPECT_EQ(view->editor()->toPlainText(), QString());
    EXPECT_FALSE(state().sprint().description.has_value()) << "showing it changes nothing";
    EXPECT_FALSE(view->meetingButton()->isVisible());

    view->editor()->setFocus();
    // Markup typed in goes into the description as plain characters, unchanged.
    QTest::keyClicks(view->editor(), "Brief <b>client</b>");
    EXPECT_EQ(state().sprint().description, QStringLiteral("Brief <b>client</b>"));
    view->editor()->selectAll();
    QTest::keyClick(view->editor(), Qt::Key_Backspace);
    EXPECT_EQ(state().sprint().description, QString()) << "an empty description, not none";
    // Clearing stores an empty string rather than dropping the field.
    EXPECT_TRUE(state().sprint().description.has_value());
}

TEST_F(SectionsTest, MeetingLinkInTheDescriptionGetsItsButton)
{
    Sprint s = storedSprint();
    // The meeting address sits mid-line among other words; the button must open exactly that
    // address, query included.
    s.description = QStringLiteral("Ordre du jour\nVisio : https://zoom.us/j/123456?pwd=SeCrEt42 puis déjeuner");
    open(s, SprintViewType::edition);
    auto *view = section<SectionDescriptionView>(Section::description);
    EXPECT_EQ(view->editor()->toPlainText(), *s.description);
    // printed holds the logged lines; "new visio" marks that a meeting link was found.
    EXPECT_TRUE(printed.contains("new visio"));
    ASSERT_TRUE(view->meetingButton()->isVisible());
    EXPECT_EQ(view->meetingButton()->accessibleName(), QStringLiteral("Ouvrir la visio"));
    QTest::mouseClick(view->meetingButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://zoom.us/j/123456?pwd=SeCrEt42")});
    EXPECT_TRUE(printed.contains("open url https://zoom.us/j/123456"));
    // The logged address is cut before its query, so the passcode parameter never reaches the
    // logs.
    EXPECT_FALSE(printed.join('\n').contains("SeCrEt42")) << "the passcode stays out of the lines";
    delete sheet.data();

    // An address without a meeting keyword gives no button.
    s.description = QStringLiteral("https://calendar.example.com/event?eid=1");
    open(s, SprintViewType::edition);
    EXPECT_FALSE(section<SectionDescriptionView>(Section::description)->meetingButton()->isVisible());
}

// ---- equipment ----------------------------------------------------------------------------------

TEST_F(SectionsTest, EquipmentSegmentsFirstChosenAndReload)
{
    loadEquipments({{"7", "Kangoo & remorque", "Utilitaire"}, {"8", "Clio", "Citadine"}});
    open(draftSprint(), SprintViewType::reservation);
    auto *view = section<SectionEquipmentView>(Section::equipment);
    // Each '&' is doubled in the segment text so it shows literally and is not taken as a
    // mnemonic. segment() matches the accessible name, which holds the plain label.
    EXPECT_EQ(labels(view->picker()), (QStringList{"Kangoo && remorque", "Clio"})) << "plain text, no mnemonic";
    // With no earlier choice, the first listed equipment is the one chosen.
    EXPECT_EQ(state().equipment(), QStringLiteral("7"));
    EXPECT_EQ(checked(view->picker()), QStringList{"Kangoo && remorque"});
    QTest::mouseClick(segment(view->picker(), "Clio"), Qt::LeftButton);
    EXPECT_EQ(state().equipment(), QStringLiteral("8"));
    EXPECT_TRUE(sheet->bookingFooter()->addButton()->isEnabled());

    // The reload asks the back end; the list replaces the segments, the choice stays.
    fake.seed("EquipmentRoom", QJsonArray{QJsonObject{{"id", "8"}, {"label", "Clio"}, {"description", "Citadine"}},
                                          QJsonObject{{"id", "9"}, {"label", "Zoé"}, {"description", "Électrique"}}});
    EXPECT_EQ(view->reloadButton()->accessibleName(), QStringLiteral("Recharger les équipements"));
    QTest::mouseClick(view->reloadButton(), Qt::LeftButton);
    // The reload drops equipment 7 and keeps 8, so the choice of 8 survives the new list.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return labels(view->picker()).size() == 2 && labels(view->picker()).contains("Zoé"); }, 3s));
    EXPECT_EQ(labels(view->picker()), (QStringList{"Clio", "Zoé"}));
    EXPECT_EQ(state().equipment(), QStringLiteral("8"));
    EXPECT_EQ(checked(view->picker()), QStringList{"Clio"});

    // A failed reload leaves everything as it was.
    fake.script("GET", "/equipment-room/", FakeBackend::Script().withStatus(500));
    // Counting the requests before the click lets the test wait until the failing GET has actually
    // gone out before checking that nothing changed.
    const int before = fake.requestCount();
    QTest::mouseClick(view->reloadButton(), Qt::LeftButton);
    ASSERT_TRUE(fake.waitForRequests(before + 1));
    pumpEvents(50ms);
    EXPECT_EQ(labels(view->picker()), (QStringList{"Clio", "Zoé"}));
    EXPECT_EQ(state().equipment(), QStringLiteral("8"));
}

TEST_F(SectionsTest, NoEquipmentNoBooking)
{
    open(draftSprint(), SprintViewType::reservation);
    EXPECT_TRUE(labels(section<SectionEquipmentView>(Section::equipment)->picker()).isEmpty());
    EXPECT_EQ(state().equipment(), QString());
    EXPECT_FALSE(sheet->bookingFooter()->addButton()->isEnabled()) << "equipment 1 is never booked by default";
    // Setting equipment "1" directly also keeps the add button off.
    state().setEquipment(QStringLiteral("1"));
    EXPECT_FALSE(sheet->bookingFooter()->addButton()->isEnabled());
}

TEST_F(SectionsTest, BookingButtonWaitsForAProjectChoice)
{
    loadEquipments({{"7", "Kangoo", "Utilitaire"}});
    open(draftSprint(), SprintViewType::reservation);
    QPushButton *add = sheet->bookingFooter()->addButton();
    EXPECT_EQ(add->text(), QStringLiteral("Ajouter"));
    // Here the booking button depends only on changeProjectIsValid: an empty title does not hold
    // it back.
    EXPECT_TRUE(add->isEnabled()) << "an empty title and the default choice are booked as they are";
    state().setChangeProjectIsValid(false);
    EXPECT_FALSE(add->isEnabled());
    state().setChangeProjectIsValid(true);
    EXPECT_TRUE(add->isEnabled());
}

// ---- sprint footer ------------------------------------------------------------------------------

TEST_F(SectionsTest, FooterOfANewAndOfAStoredSprint)
{
    open(draftSprint(), SprintViewType::creation);
    SprintFooter *footer = sheet->footer();
    // A new sprint gets no delete button and an "Ajouter" save; a stored one below gets delete and
    // "Modifier".
    EXPECT_FALSE(footer->deleteButton()->isVisible());
    EXPECT_EQ(footer->saveButton()->text(), QStringLiteral("Ajouter"));
    EXPECT_EQ(footer->lastUpdateLabel()->text(), QStringLiteral("Dernières modifications : "));
    delete sheet.data();

    // The last-update text contains markup on purpose: with PlainText format the label must show
    // the tags rather than render them.
    const Sprint s = withLastUpdate(storedSprint(), QStringLiteral("<i>2026-02-27 10:00:00</i>"));
    open(s, SprintViewType::edition);
    footer = sheet->footer();
    EXPECT_TRUE(footer->deleteButton()->isVisible());
    EXPECT_EQ(footer->saveButton()->text(), QStringLiteral("Modifier"));
    EXPECT_EQ(footer->lastUpdateLabel()->text(),
              QStringLiteral("Dernières modifications : <i>2026-02-27 10:00:00</i>"));
    EXPECT_EQ(footer->lastUpdateLabel()->textFormat(), Qt::PlainText);
}

TEST_F(SectionsTest, SupprimerOnlyCallsRemove)
{
    open(storedSprint(), SprintViewType::edition);
    const int requests = fake.requestCount();
    // Delete only fires the remove callback. No result or cancel is counted and no request goes
    // out.
    QTest::mouseClick(sheet->footer()->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(removes, 1);
    EXPECT_EQ(results + cancels, 0);
    pumpEvents(50ms);
    EXPECT_EQ(fake.requestCount(), requests) << "nothing is sent";
}

TEST_F(SectionsTest, SaveButtonNeedsATitleAPersonAndAProjectChoice)
{
    open(draftSprint(), SprintViewType::creation);
    QPushButton *save = sheet->footer()->saveButton();
    EXPECT_FALSE(save->isEnabled()) << "no title";
    QLineEdit *title = section<SectionTitleView>(Section::title)->titleField();
    title->setFocus();
    // A single space is enough as a title; it is not trimmed away.
    QTest::keyClick(title, Qt::Key_Space);
    EXPECT_TRUE(save->isEnabled()) << "a title of spaces counts";
    // Tapping lea removes the only chosen person, which disables save.
    tap("lea");
    EXPECT_FALSE(save->isEnabled()) << "nobody";
    tap("lea");
    EXPECT_TRUE(save->isEnabled());
    state().setChangeProjectIsValid(false);
    EXPECT_FALSE(save->isEnabled());

    // Ctrl+End with the button disabled does nothing.
    const int requests = fake.requestCount();
    // Sent to the title field while save is off, the key combination must neither send a request
    // nor log a save.
    QTest::keyClick(title, Qt::Key_End, Qt::ControlModifier);
    pumpEvents(50ms);
    EXPECT_EQ(fake.requestCount(), requests);
    EXPECT_FALSE(printed.join('\n').contains("sprintSave"));
}
