#pragma once
// The rate-card column of the project search: the switch "Filtrer les lignes "unités"" (shown
// when there is a line), then each category's title and its lines, dimmed once done, the
// chosen line highlighted. A tap on a line chooses it. While the lines on screen are another
// project's (the chosen project's reply has not come yet), they cannot be chosen.

#include "records.h"

#include <QWidget>

class ChoiceRow;
class ProjectChoice;
class QLabel;
class QVBoxLayout;
class SwitchToggle;

class RateCardColumn : public QWidget {
    Q_OBJECT
public:
    explicit RateCardColumn(ProjectChoice &choice, QWidget *parent = nullptr);

    SwitchToggle *unitFilter() const { return m_filter; }
    QList<QLabel *> categoryTitles() const { return m_titles; }
    QList<ChoiceRow *> rows() const { return m_rows; }

private:
    void refresh();
    void rebuild();
    void restyle();

    ProjectChoice &m_choice;
    SwitchToggle *m_filter;
    QWidget *m_lines;
    QVBoxLayout *m_linesLayout;
    QList<QLabel *> m_titles;
    QList<ChoiceRow *> m_rows;
    QList<records::ProjectRateCard> m_rowLines; // the line of each row
    // What the rows were built from.
    QList<records::ProjectRateCard> m_builtFrom;
    bool m_builtWithFilter = false;
};
