#pragma once
// The editor's first section, headed "Événement" for a sprint and "Réservation véhicule"
// for a booking: the "Titre" field bound to the sprint's title, which takes the keyboard
// focus shortly after it appears, and below it the project part: the slot of the project
// search button (sprint layout only) and the column of the project and rate-card labels.

#include "editorsection.h"

class DadudedAPI;
class EditorState;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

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

    // The project part, empty until the project search fills it: the button's slot (left)
    // and the labels' column (right) in one row under the title.
    QHBoxLayout *searchButtonSlot() const { return m_searchSlot; }
    QVBoxLayout *projectLabels() const { return m_labels; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    EditorState &m_state;
    DadudedAPI &m_api;
    bool m_searchable;
    bool m_focusScheduled = false;
    QLineEdit *m_title;
    QHBoxLayout *m_searchSlot;
    QVBoxLayout *m_labels;
};
