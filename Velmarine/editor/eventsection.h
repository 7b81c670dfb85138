#pragma once
// The first section of the sprint editor ("Événement", or "Réservation véhicule" for a
// booking): the title field "Titre", which takes the keyboard focus 0.1 s after it appears,
// and below it the yellow search button (sprint layout only) beside the sprint's project label
// and, in bold, its rate-card label. The labels follow the sprint, the store's projects and its
// local copies.

#include "sprintbinding.h"

#include <QWidget>
#include <optional>
#include <tuple>

class DadudedAPI;
class QLabel;
class QLineEdit;
class QPushButton;

class EventSection : public QWidget {
    Q_OBJECT
public:
    EventSection(DadudedAPI &api, SprintBinding sprint, const QString &sectionTitle, bool isSearchable,
                 QWidget *parent = nullptr);

    QLineEdit *titleField() const { return m_title; }
    QPushButton *searchButton() const { return m_search; } // null in the booking layout
    QLabel *projectLabel() const { return m_projectLabel; }
    QLabel *rateCardLabel() const { return m_rateCardLabel; }

public Q_SLOTS:
    // Reads the sprint again (title and labels); call it when the sprint changed elsewhere.
    void refresh();

Q_SIGNALS:
    // The search button was pressed: the editor shows or hides the project search.
    void searchToggled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    using References = std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>>;
    void refreshLabels(bool storeChanged);

    DadudedAPI &m_api;
    SprintBinding m_sprint;
    QLineEdit *m_title;
    QPushButton *m_search = nullptr;
    QLabel *m_projectLabel;
    QLabel *m_rateCardLabel;
    std::optional<References> m_labelsFor; // the project, quote and line the labels show
};
