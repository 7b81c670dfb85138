#pragma once
// The all-day band above the half-hour rows: a 40-point gap over the hour gutter, then one
// column per working day listing the chosen people's post-its of that day (with their tick
// box) and then their all-day sprints as chips. Ticking a post-it and "Mettre au planning"
// go through the store's change pipeline; a chip's click and "Supprimer" are handed to the
// grid, which opens the editor or the delete confirmation. The band is as tall as its
// tallest column, shorter columns sitting in the middle, but never taller than the height
// it is allowed: past that it scrolls. With nothing to show it takes no height at all.

#include "alldaychip.h"
#include "records.h"
#include "sprintref.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <optional>
#include <qcoro/qcorotask.h>

class DadudedAPI;
class MainViewState;
class PostItRow;
class QMenu;

class AllDayBand : public QScrollArea {
    Q_OBJECT
public:
    AllDayBand(DadudedAPI &api, MainViewState &state, QWidget *parent = nullptr);

    // The grid's column width, and the most height the band may take (half the grid's).
    void setMeasures(double columnWidth, double maximumHeight);
    double columnWidth() const { return m_columnWidth; }
    // The height the columns need, and the height the band takes.
    double naturalHeight() const { return m_naturalHeight; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What each column shows, top to bottom.
    QList<PostItRow *> postItRows(int day) const;
    QList<AllDayChip *> chips(int day) const;
    // The chip under the pointer.
    std::optional<QString> hoveredSprintID() const { return m_hoveredSprintID; }

    // ---- actions ----
    // Ticks the post-it off, or on again when it was ticked.
    void togglePostIt(const QString &id);
    // The chip's context menu: "Mettre au planning" and "Supprimer".
    QMenu *allDayChipMenu(const SprintRef &ref, QWidget *parent = nullptr);
    // Gives the all-day sprint hours: 09:00 (or its own start hour) for its length, for all
    // its people.
    void scheduleAllDaySprint(const SprintRef &ref);

    // Lays the columns out again from the store: every item made anew.
    void rebuild();

Q_SIGNALS:
    // A chip was clicked: the editor is wanted on its sprint.
    void editRequested(const SprintRef &ref);
    // "Supprimer" in a chip's menu.
    void deleteRequested(const SprintRef &ref);

private:
    // One sprint of the store's list changed: its chips take it as it is now, in their places,
    // and nothing else is made again; the columns are made anew only when the sprint comes into
    // the band, leaves it or changes column. A sprint never in the band (a block dragged in the
    // rows) changes nothing here.
    void onSprintChanged(qsizetype index);
    // What a chip of the sprint shows.
    AllDayChip::Look chipLook(const records::Sprint &sprint, double fontSize, double itemWidth) const;
    // The width of a day's column, at least the grid's smallest.
    double cellWidth() const;
    // The width of a post-it row or chip, from the column's.
    double itemWidth() const;
    QCoro::Task<void> schedule(records::Sprint loaded, records::Sprint edited);
    QSet<QString> selectedPseudos() const;
    void showChipMenu(const SprintRef &ref, const QPoint &globalPosition);
    void placeItems();

    DadudedAPI &m_api;
    MainViewState &m_state;
    QWidget *m_content;
    double m_columnWidth = 0;
    double m_maximumHeight = 0;
    double m_naturalHeight = 0;
    // Per day: the items from top to bottom (post-it rows, then chips).
    QList<QList<QPointer<QWidget>>> m_columns;
    std::optional<QString> m_hoveredSprintID;
};
