// The project search and the title section as the user meets them: real clicks and keys on the
// widgets, a store on the loopback fake back end.

#include "accessibility.h"
#include "choicerow.h"
#include "namedcolors.h"
#include "projectchoicetest.h"
#include "projectlabels.h"
#include "projectlistcolumn.h"
#include "projectsearchsection.h"
#include "ratecardcolumn.h"
#include "segmentedpicker.h"
#include "switchtoggle.h"
#include "symbolbutton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

QStringList texts(const QList<ChoiceRow *> &rows)
{
    QStringList out;
    for (const ChoiceRow *row : rows)
        out.append(row->leadingText().isEmpty() ? row->text() : row->leadingText() + u' ' + row->text());
    return out;
}

ChoiceRow *rowNamed(const QList<ChoiceRow *> &rows, const QString &text)
{
    for (ChoiceRow *row : rows) {
        if (row->text() == text)
            return row;
    }
    return nullptr;
}

// The colour a row paints at its trailing end, on its fill and clear of its texts, over a
// transparent ground.
QColor groundOf(ChoiceRow *row)
{
    QImage image(row->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    row->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(image.width() - 3, image.height() / 2);
}

void click(QWidget *w)
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, w->height() / 2));
}

} // namespace

class ProjectSearchTest : public ProjectChoiceTest {
protected:
    void TearDown() override
    {
        section.reset();
        ProjectChoiceTest::TearDown();
    }
    ProjectSearchSection &showSection()
    {
        section = std::make_unique<ProjectSearchSection>(choice());
        section->resize(520, 500);
        section->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(section.get()));
        return *section;
    }
    QList<ChoiceRow *> projectRows() const { return section->projectColumn()->visibleRows(); }
    QList<ChoiceRow *> lineRows() const { return section->rateCardColumn()->rows(); }
    QToolButton *segment(const char *label) const
    {
        for (QToolButton *b : section->firmPicker()->segments()) {
            if (b->text() == QString::fromUtf8(label))
                return b;
        }
        return nullptr;
    }
    bool linesShown(const QString &firstLine)
    {
        return testing_support::spinUntil(
            [&] { return !lineRows().isEmpty() && lineRows().first()->text() == firstLine; }, 5s);
    }

    std::unique_ptr<ProjectSearchSection> section;
};

TEST_F(ProjectSearchTest, FirmSegmentsSearchAndAPlainProject)
{
    ProjectSearchSection &s = showSection();
    QStringList segments;
    for (QToolButton *b : s.firmPicker()->segments())
        segments.append(b->text());
    EXPECT_EQ(segments, (QStringList{"Interne", "7°tisserans", "Mirasolene"}));
    EXPECT_TRUE(segment("7°tisserans")->isChecked());
    EXPECT_EQ(texts(projectRows()), (QStringList{"Site vitrine", "Catalogue", "Charte graphique"}));
    EXPECT_EQ(s.title(), "Recherche dans Daduded");

    QLineEdit *search = s.projectColumn()->searchField();
    EXPECT_EQ(search->placeholderText(), "Rechercher...");
    EXPECT_FALSE(s.projectColumn()->clearAction()->isVisible());
    QTest::keyClicks(search, "CHAR");
    EXPECT_EQ(texts(projectRows()), (QStringList{"Charte graphique"}));
    EXPECT_TRUE(s.projectColumn()->clearAction()->isVisible());
    // The clear button lies inside the field, at its trailing end.
    QToolButton *clear = nullptr;
    for (QToolButton *b : search->findChildren<QToolButton *>()) {
        if (b->defaultAction() == s.projectColumn()->clearAction())
            clear = b;
    }
    ASSERT_TRUE(clear);
    EXPECT_GT(clear->geometry().center().x(), search->width() / 2);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(projectRows().size(), 3);

    click(segment("Interne"));
    EXPECT_EQ(texts(projectRows()), (QStringList{"Intranet"}));
    EXPECT_FALSE(state().changeProjectIsValid());
    click(rowNamed(projectRows(), "Intranet"));
    EXPECT_EQ(sprint().project_id, "20");
    EXPECT_EQ(sprint().title, "Intranet");
    EXPECT_TRUE(state().changeProjectIsValid());
    EXPECT_EQ(projectRows().first()->fill(), NamedColors::withOpacity(NamedColors::orange(), 0.3));
    click(segment("Mirasolene"));
    EXPECT_EQ(texts(projectRows()), (QStringList{"Boutique"}));
    EXPECT_EQ(projectRows().first()->fill(), NamedColors::withOpacity(NamedColors::gray(), 0.1));

    // Hiding the section discards its state; showing it again starts on the user's firm.
    s.hide();
    s.show();
    EXPECT_TRUE(segment("7°tisserans")->isChecked());
    EXPECT_EQ(projectRows().size(), 3);
}

TEST_F(ProjectSearchTest, RateCardLinesGroupedDimmedAndFiltered)
{
    ProjectSearchSection &s = showSection();
    EXPECT_TRUE(s.rateCardColumn()->unitFilter()->isHidden()); // no line, no switch
    click(rowNamed(projectRows(), "Catalogue"));
    ASSERT_TRUE(linesShown("Maquettes"));
    SwitchToggle *filter = s.rateCardColumn()->unitFilter();
    EXPECT_FALSE(filter->isHidden());
    EXPECT_EQ(filter->text(), "Filtrer les lignes \"unités\"");
    QStringList titles;
    QList<double> opacities;
    for (QLabel *t : s.rateCardColumn()->categoryTitles()) {
        titles.append(t->text());
        opacities.append(t->property("opacity").toDouble());
    }
    EXPECT_EQ(titles, (QStringList{"Design", "Dev"}));
    EXPECT_EQ(opacities, (QList<double>{1, 0.3}));
    EXPECT_EQ(texts(lineRows()), (QStringList{"2j Maquettes", "3u Unités de test"}));
    EXPECT_EQ(lineRows()[0]->contentOpacity(), 1);
    EXPECT_EQ(lineRows()[1]->contentOpacity(), 0.3);

    QTest::mouseClick(filter, Qt::LeftButton, Qt::NoModifier, QPoint(5, filter->height() / 2));
    EXPECT_TRUE(choice().filterUnit());
    EXPECT_EQ(texts(lineRows()), (QStringList{"2j Maquettes"}));
    EXPECT_EQ(s.rateCardColumn()->categoryTitles().size(), 2); // the emptied category keeps its title

    click(rowNamed(lineRows(), "Maquettes"));
    EXPECT_EQ(sprint().project_id, "11");
    EXPECT_EQ(sprint().project_rate_card_id, "111");
    EXPECT_EQ(sprint().title, "Maquettes");
    EXPECT_TRUE(state().changeProjectIsValid());
    EXPECT_NE(lineRows()[0]->fill(), NamedColors::withOpacity(NamedColors::gray(), 0.1));
}

TEST_F(ProjectSearchTest, ADoneLineIsDimmedWholeItsFillIncluded)
{
    showSection();
    click(rowNamed(projectRows(), "Catalogue"));
    ASSERT_TRUE(linesShown("Maquettes"));
    pumpEvents(20ms); // laid out
    ChoiceRow *open = rowNamed(lineRows(), "Maquettes");
    ChoiceRow *done = rowNamed(lineRows(), "Unités de test");
    ASSERT_FALSE(open->size().isEmpty());
    ASSERT_FALSE(done->size().isEmpty());
    ASSERT_EQ(done->contentOpacity(), 0.3);
    // Both unchosen: the same grey fill, the done line's at 0.3 of the other's.
    const QColor fill = NamedColors::withOpacity(NamedColors::gray(), 0.1);
    ASSERT_EQ(open->fill(), fill);
    ASSERT_EQ(done->fill(), fill);
    EXPECT_NEAR(groundOf(open).alphaF(), fill.alphaF(), 0.01);
    EXPECT_NEAR(groundOf(done).alphaF(), fill.alphaF() * 0.3, 0.01);
}

// A search text given by an assistive tool (set, or pasted through its interface) filters the
// list as typing does.
TEST_F(ProjectSearchTest, SearchTextSetThroughTheAccessibilityInterfaceFilters)
{
    showSection();
    QLineEdit *search = section->projectColumn()->searchField();
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(search);
    ASSERT_TRUE(field && field->editableTextInterface());

    field->setText(QAccessible::Value, "CHAR");
    EXPECT_EQ(choice().searchText(), "CHAR");
    EXPECT_EQ(texts(projectRows()), (QStringList{"Charte graphique"}));
    EXPECT_TRUE(section->projectColumn()->clearAction()->isVisible());

    field->editableTextInterface()->deleteText(0, 4);
    field->editableTextInterface()->insertText(0, "cat");
    EXPECT_EQ(choice().searchText(), "cat");
    EXPECT_EQ(texts(projectRows()), (QStringList{"Catalogue"}));

    // The clear button's emptying is the editor's own: the field follows it.
    section->projectColumn()->clearAction()->trigger();
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(projectRows().size(), 3);
}

// Choosing a rate-card project, then quickly another while the first one's reply is held back:
// the late reply changes nothing and only the second project's line can reach the sprint.
TEST_F(ProjectSearchTest, ALateReplyDoesNotReplaceTheChosenProjectsLines)
{
    showSection();
    holdRateCards(fake);
    click(rowNamed(projectRows(), "Catalogue"));
    ASSERT_TRUE(rateCardRequestHeld(fake));
    click(rowNamed(projectRows(), "Charte graphique"));
    ASSERT_TRUE(linesShown("Logo"));
    click(rowNamed(lineRows(), "Logo"));
    EXPECT_EQ(sprint().project_id, "12");
    EXPECT_EQ(sprint().project_rate_card_id, "121");

    deliverHeldReply(fake);
    EXPECT_EQ(texts(lineRows()), (QStringList{"1.5j Logo", "4j Déclinaisons"}));
    EXPECT_EQ(sprint().project_id, "12");
    EXPECT_EQ(sprint().project_rate_card_id, "121");
    EXPECT_TRUE(state().changeProjectIsValid());
}

TEST_F(ProjectSearchTest, LinesOfThePreviousProjectCannotBeTapped)
{
    showSection();
    click(rowNamed(projectRows(), "Charte graphique"));
    ASSERT_TRUE(linesShown("Logo"));
    holdRateCards(fake);
    click(rowNamed(projectRows(), "Catalogue"));
    EXPECT_FALSE(lineRows().first()->isEnabled());
    click(rowNamed(lineRows(), "Logo"));
    EXPECT_EQ(sprint().project_rate_card_id, std::nullopt);
    EXPECT_FALSE(state().changeProjectIsValid());
    ASSERT_TRUE(releaseRateCards(fake));
    ASSERT_TRUE(linesShown("Maquettes"));
    EXPECT_TRUE(lineRows().first()->isEnabled());
    // Made while the column was disabled, the titles still draw in the normal text colour.
    const QColor text = section->rateCardColumn()->palette().color(QPalette::Active, QPalette::WindowText);
    const QColor title =
        section->rateCardColumn()->categoryTitles().first()->palette().color(QPalette::Active, QPalette::WindowText);
    EXPECT_EQ(title.rgb(), text.rgb());
    EXPECT_EQ(title.alphaF(), 1.0f);
}

TEST_F(ProjectSearchTest, ARefusedFetchShowsTheErrorAndLeavesNoLineToChoose)
{
    showSection();
    click(rowNamed(projectRows(), "Charte graphique"));
    ASSERT_TRUE(linesShown("Logo"));
    QSignalSpy message(&state(), &EditorState::messageChanged);
    fake.script("GET", "/project-rate-card/", FakeBackend::Script().withStatus(403));
    click(rowNamed(projectRows(), "Catalogue"));
    ASSERT_TRUE(message.wait(5000));
    ASSERT_TRUE(state().message());
    EXPECT_TRUE(state().message()->startsWith("Erreur: "));
    pumpEvents(20ms);
    EXPECT_TRUE(lineRows().isEmpty());
    EXPECT_TRUE(section->rateCardColumn()->categoryTitles().isEmpty());
    EXPECT_TRUE(section->rateCardColumn()->unitFilter()->isHidden());
    EXPECT_FALSE(state().changeProjectIsValid());
}

TEST_F(ProjectSearchTest, ReloadButtonFetchesAllProjects)
{
    ProjectSearchSection &s = showSection();
    EXPECT_EQ(s.reloadButton()->symbolName(), "arrow.counterclockwise.square.fill");
    EXPECT_EQ(s.reloadButton()->accessibleName(), "Recharger les projets");
    fake.seed("Project", QJsonArray{projectJson("13", "Affiche", "7_tisserans", "0", "0")});
    QTest::mouseClick(s.reloadButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return store().projects().size() == 1; }, 5s));
    EXPECT_EQ(projectRows().size(), 3); // the list on screen stays until the next listing
    click(segment("Interne"));
    click(segment("7°tisserans"));
    EXPECT_EQ(texts(projectRows()), (QStringList{"Affiche"}));
}

// The project search as a screen reader or voice control meets it: the firms are radio
// buttons, the projects and the rate-card lines list items, selected while chosen, whose press
// chooses as a click does; a line that cannot be chosen offers no press.
TEST_F(ProjectSearchTest, FirmsProjectsAndLinesAreChosenThroughTheAccessibilityInterface)
{
    using namespace accessibility;
    showSection();
    ASSERT_TRUE(act(segment("Interne"), toggle));
    EXPECT_EQ(texts(projectRows()), (QStringList{"Intranet"}));
    EXPECT_EQ(facts(segment("Interne")), (Facts{QAccessible::RadioButton, "Interne", true, {toggle}}));
    EXPECT_EQ(facts(segment("7°tisserans")).on, false);
    EXPECT_EQ(facts(projectRows().first()), (Facts{QAccessible::ListItem, "Intranet", false, {press}}));
    ASSERT_TRUE(act(projectRows().first(), press));
    EXPECT_EQ(sprint().project_id, "20");
    EXPECT_EQ(facts(projectRows().first()).on, true);

    ASSERT_TRUE(act(segment("7°tisserans"), toggle));
    ASSERT_TRUE(act(rowNamed(projectRows(), "Catalogue"), press));
    ASSERT_TRUE(linesShown("Maquettes"));
    EXPECT_EQ(facts(rowNamed(projectRows(), "Catalogue")).on, true);
    EXPECT_EQ(facts(lineRows().first()), (Facts{QAccessible::ListItem, "2j Maquettes", false, {press}}));
    ASSERT_TRUE(act(lineRows().first(), press));
    EXPECT_EQ(sprint().project_rate_card_id, "111");
    EXPECT_EQ(facts(lineRows().first()).on, true);

    // Another project chosen, its lines not come yet: the lines on screen cannot be chosen.
    holdRateCards(fake);
    ASSERT_TRUE(act(rowNamed(projectRows(), "Charte graphique"), press));
    EXPECT_TRUE(facts(lineRows().first()).actions.isEmpty());
    EXPECT_FALSE(act(lineRows().first(), press));
    ASSERT_TRUE(releaseRateCards(fake));
    ASSERT_TRUE(linesShown("Logo"));
    EXPECT_EQ(facts(lineRows().first()).actions, QStringList{press});
}

TEST_F(ProjectChoiceTest, LabelsUnderTheTitleFollowTheSprintAndTheStore)
{
    editSprint([](records::Sprint &s) {
        s.proposal_id = "0";
        s.project_id = "12";
        s.project_rate_card_id = "121";
    });
    settings->setValue("ratecardsData",
                       QByteArray(R"({"12":[{"id":"121","rate_card_row_label":"Logo",)"
                                  R"("category":"c","quantity":1,"unit_type":"j","advancement":"0"}]})"));
    ProjectLabels labels(state(), store());
    EXPECT_EQ(labels.projectLabel()->text(), "Charte graphique");
    EXPECT_FALSE(labels.projectLabel()->isHidden());
    EXPECT_EQ(labels.rateCardLabel()->text(), "Logo");
    EXPECT_FALSE(labels.rateCardLabel()->isHidden());
    EXPECT_TRUE(labels.rateCardLabel()->font().bold());

    // Without a project label no rate-card line shows, even when the line is known.
    editSprint([](records::Sprint &s) { s.project_id = "0"; });
    EXPECT_TRUE(labels.projectLabel()->isHidden());
    EXPECT_TRUE(labels.rateCardLabel()->isHidden());

    // A quote whose title is fetched into the local copy in the background.
    fake.seed("Proposal", QJsonArray{QJsonObject{{"id", "16"}, {"title", "Devis refonte"}}});
    editSprint([](records::Sprint &s) { s.proposal_id = "16"; });
    EXPECT_EQ(labels.projectLabel()->text(), "Devis #16");
    EXPECT_TRUE(testing_support::spinUntil([&] { return labels.projectLabel()->text() == "Devis refonte"; }, 5s));

    // A title being typed does not compute the labels again.
    editSprint([](records::Sprint &s) {
        s.project_id = "12";
        s.proposal_id.reset();
    });
    clearLines();
    editSprint([](records::Sprint &s) { s.title = "Logo v2"; });
    editSprint([](records::Sprint &s) { s.title = "Logo v3"; });
    EXPECT_EQ(lines().count("rateCards founded"), 0);
    EXPECT_EQ(labels.rateCardLabel()->text(), "Logo");
}
