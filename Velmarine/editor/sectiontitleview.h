#pragma once
// The editor's first section, headed "Événement" for a sprint and "Réservation véhicule"
// for a booking: the "Titre" field bound to the sprint's title, which takes the keyboard
// focus shortly after it appears, and below it the project part: the yellow project search
// button (sprint layout only) beside the sprint's project and rate-card labels.

#include "editorsection.h"

class DadudedAPI;
class EditorState;
class ProjectLabels;
class QLineEdit;
class QPushButton;

class SectionTitleView : public EditorSection {
    Q_OBJECT
public:
    SectionTitleView(EditorState &state, DadudedAPI &api, QWidget *parent = nullptr);

    QLineEdit *titleField() const { return m_title; }
    EditorState &state() const { return m_state; }
    // The store the project label is computed with.
    DadudedAPI &api() const { return m_api; }
    // Whether the project search button belongs here (the sprint layout).
    bool isSearchable() const { return m_searchable; }

    // The project search button (null in the booking layout); it shows or hides the search.
    QPushButton *searchButton() const { return m_search; }
    ProjectLabels *projectLabels() const { return m_labels; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    EditorState &m_state;
    DadudedAPI &m_api;
    bool m_searchable;
    bool m_focusScheduled = false;
    QLineEdit *m_title;
    QPushButton *m_search = nullptr;
    ProjectLabels *m_labels;
};
