#pragma once
// The project column of the project search: the search field "Rechercher..." with its clear
// button, then one row per project of the chosen firm whose title matches, the chosen one
// highlighted. A tap on a row chooses that project.

#include "records.h"

#include <QWidget>

class ChoiceRow;
class ProjectChoice;
class QAction;
class QLineEdit;
class QVBoxLayout;

class ProjectListColumn : public QWidget {
    Q_OBJECT
public:
    explicit ProjectListColumn(ProjectChoice &choice, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QAction *clearAction() const { return m_clear; }
    // The rows on screen, in order (hidden rows of non-matching projects left out).
    QList<ChoiceRow *> visibleRows() const;

private:
    void refresh();
    void rebuildRows();

    ProjectChoice &m_choice;
    QLineEdit *m_search;
    QAction *m_clear;
    QVBoxLayout *m_rowsLayout;
    QList<ChoiceRow *> m_rows;
    QList<records::Project> m_rowProjects; // the project of each row
};
