// The project search in the editor's sheet: the search button, the sections it shows, the
// error line in the header, and what the save writes after a quick change of project.

#include "choicerow.h"
#include "editorheader.h"
#include "editortest.h"
#include "projectchoicetest.h"
#include "projectlabels.h"
#include "projectlistcolumn.h"
#include "projectsearchsection.h"
#include "ratecardcolumn.h"
#include "sectiontitleview.h"
#include "sprintfooter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

ChoiceRow *rowNamed(const QList<ChoiceRow *> &rows, const QString &text)
{
    for (ChoiceRow *row : rows) {
        if (row->text() == text)
            return row;
    }
    return nullptr;
}

} // namespace

class ProjectSheetTest : public EditorTest {
protected:
    using Section = SprintView::Section;

    void SetUp() override
    {
        EditorTest::SetUp();
        projectsearch::seed(fake, *syncStore);
        fake.clearLog();
    }

    SectionTitleView *titleSection() { return section<SectionTitleView>(Section::title); }
    ProjectSearchSection *search() { return section<ProjectSearchSection>(Section::projectSearch); }
    void click(QWidget *w)
    {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, w->height() / 2));
    }
    void clickProject(const QString &title) { click(rowNamed(search()->projectColumn()->visibleRows(), title)); }
    void clickLine(const QString &label) { click(rowNamed(search()->rateCardColumn()->rows(), label)); }
    bool linesShown(const QString &first)
    {
        return testing_support::spinUntil(
            [&] {
                const auto rows = search()->rateCardColumn()->rows();
                return !rows.isEmpty() && rows.first()->text() == first && rows.first()->isEnabled();
            },
            5s);
    }
};

TEST_F(ProjectSheetTest, TheSearchButtonShowsTheProjectSearchBelowTheTitle)
{
    open(draftSprint(), SprintViewType::creation);
    QPushButton *button = titleSection()->searchButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), "Rechercher un projet");
    click(button);
    EXPECT_TRUE(state().changeProject());
    pumpEvents(50ms);
    EXPECT_EQ(sectionTitles(),
              (QStringList{"Événement", "Recherche dans Daduded", "Équipe", "Date et Heure", "Description"}));
    ASSERT_TRUE(search());
    EXPECT_EQ(search()->projectColumn()->visibleRows().size(), 3);

    clickProject("Site vitrine");
    EXPECT_EQ(state().sprint().project_id, "10");
    EXPECT_EQ(titleSection()->projectLabels()->projectLabel()->text(), "Site vitrine");
    EXPECT_EQ(titleSection()->titleField()->text(), "Site vitrine"); // the title was empty

    click(button);
    pumpEvents(50ms);
    EXPECT_EQ(sectionTitles(), (QStringList{"Événement", "Équipe", "Date et Heure", "Description"}));
    // Shown again: the search starts afresh, the sprint keeps its project.
    click(button);
    pumpEvents(50ms);
    ASSERT_TRUE(search());
    EXPECT_EQ(sheet->projectChoice()->selectedProject(), std::nullopt);
    EXPECT_EQ(state().sprint().project_id, "10");
}

TEST_F(ProjectSheetTest, BookingLayoutHasNoSearchButton)
{
    loadEquipments({{"1", "Kangoo", "utilitaire"}});
    Sprint booking = draftSprint();
    booking.project_id = "10";
    open(booking, SprintViewType::reservation);
    EXPECT_EQ(titleSection()->title(), "Réservation véhicule");
    EXPECT_EQ(titleSection()->searchButton(), nullptr);
    EXPECT_EQ(sheet->projectChoice(), nullptr);
    EXPECT_EQ(titleSection()->projectLabels()->projectLabel()->text(), "Site vitrine");
}

// Choosing a rate-card project, then quickly another while the first one's reply is held back:
// the late reply is ignored and the saved sprint carries the second project's line only.
TEST_F(ProjectSheetTest, TheSavedSprintCarriesTheSecondProjectsLineOnly)
{
    open(draftSprint(), SprintViewType::creation);
    EXPECT_EQ(state().selectPeople(), (QSet<User>{lea}));
    click(titleSection()->searchButton());
    pumpEvents(50ms);
    ASSERT_TRUE(search());

    holdRateCards(fake);
    clickProject("Catalogue");
    ASSERT_TRUE(rateCardRequestHeld(fake));
    EXPECT_FALSE(sheet->footer()->saveButton()->isEnabled()); // no line chosen yet
    clickProject("Charte graphique");
    ASSERT_TRUE(linesShown("Logo"));
    clickLine("Logo");
    EXPECT_TRUE(state().changeProjectIsValid());
    deliverHeldReply(fake); // project 11's lines, too late
    EXPECT_EQ(search()->rateCardColumn()->rows().first()->text(), "Logo");
    EXPECT_EQ(state().sprint().project_rate_card_id, "121");
    EXPECT_EQ(titleSection()->projectLabels()->projectLabel()->text(), "Charte graphique");

    ASSERT_TRUE(sheet->footer()->saveButton()->isEnabled());
    QTest::mouseClick(sheet->footer()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return results == 1; }, 5s));
    const QList<QJsonObject> data = writeData();
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data[0]["assigned_people"].toString(), "lea");
    EXPECT_EQ(data[0]["sprint_name"].toString(), "Logo"); // the empty title took the line's label
    EXPECT_EQ(data[0]["project_id"].toVariant().toString(), "12");
    EXPECT_EQ(data[0]["project_rate_card_id"].toVariant().toString(), "121");
    // The label of the line, once the labels' own copy of the lines is filled.
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return titleSection()->projectLabels()->rateCardLabel()->text() == "Logo"; }, 5s));
}

TEST_F(ProjectSheetTest, ARefusedFetchShowsTheErrorInTheHeaderAndLeavesNoLine)
{
    open(storedSprint(), SprintViewType::edition);
    ASSERT_TRUE(sheet->footer()->saveButton()->isEnabled());
    click(titleSection()->searchButton());
    pumpEvents(50ms);
    fake.script("GET", "/project-rate-card/", FakeBackend::Script().withStatus(500));
    clickProject("Catalogue");
    ASSERT_TRUE(testing_support::spinUntil([&] { return state().message().has_value(); }, 5s));
    pumpEvents(20ms);
    EXPECT_TRUE(state().message()->startsWith("Erreur: "));
    EXPECT_EQ(sheet->header()->messageLabel()->text(), *state().message());
    EXPECT_FALSE(sheet->header()->messageLabel()->isHidden());
    EXPECT_TRUE(search()->rateCardColumn()->rows().isEmpty());
    EXPECT_FALSE(sheet->footer()->saveButton()->isEnabled());
    EXPECT_EQ(state().sprint().project_id, "12"); // the stored sprint's project is untouched
}
