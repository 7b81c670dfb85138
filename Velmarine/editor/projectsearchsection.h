#pragma once
// The project search of the sprint editor, the section "Recherche dans Daduded": the firm
// segments "Interne" / "7°tisserans" / "Mirasolene" with the reload button, then the project
// column and the rate-card column side by side, scrolling together. Showing it starts the
// search afresh; hiding it discards the search's state (the lines and the choice's validity
// stay with the editor).

#include "editorsection.h"

class ProjectChoice;
class ProjectListColumn;
class QScrollArea;
class RateCardColumn;
class SegmentedPicker;
class SymbolButton;

class ProjectSearchSection : public EditorSection {
    Q_OBJECT
public:
    explicit ProjectSearchSection(ProjectChoice &choice, QWidget *parent = nullptr);

    SegmentedPicker *firmPicker() const { return m_firms; }
    SymbolButton *reloadButton() const { return m_reload; }
    ProjectListColumn *projectColumn() const { return m_projects; }
    RateCardColumn *rateCardColumn() const { return m_rateCards; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void syncFirm();

    ProjectChoice &m_choice;
    SegmentedPicker *m_firms;
    SymbolButton *m_reload;
    QScrollArea *m_scroll;
    ProjectListColumn *m_projects;
    RateCardColumn *m_rateCards;
};
