#pragma once
// Creating a sprint (or, in vehicle mode, a booking) by dragging on the empty rows of the
// week grid: it watches the rows' pointer events, runs them through the long-press-and-drag
// recogniser, writes the drafted day and hours into the edit session's new-sprint slot at
// every change and, at the release, asks the session for the editor in creation or booking
// mode. A press held and released without a drag drafts the hour from the pressed quarter
// hour.

#include "creationdraft.h"
#include "gridmetrics.h"
#include "longpressdrag.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class GridEditSession;
class MainViewState;
class QWidget;

class CreationDrag : public QObject {
    Q_OBJECT
public:
    // The grid's measures now: the column width, the hour height and the first visible slot.
    using Measures = std::function<GridMetrics()>;

    // `state`: the shown week and the vehicle mode.
    CreationDrag(GridEditSession &session, const MainViewState &state, Measures measures, QObject *parent,
                 LongPressDragRecognizer::Clock clock = {});

    // Watches the pointer on these rows (the grid's rows of the shown week).
    void attach(QWidget *rows);
    // The drag's change: the range from `start` to `location` goes into the new-sprint slot.
    void newEventFromDrag(QPointF location, QPointF start);
    // A press held and released in place: the hour from the pressed point goes into the slot.
    void draftPressedHour(QPointF point);
    // The gesture's end after the press was held: the editor is asked for.
    void finish();

    const LongPressDragRecognizer &recognizer() const { return m_recognizer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handle(const LongPressDragRecognizer::Step &step);
    void setDraft(const CreationDraft::Range &range);

    GridEditSession &m_session;
    const MainViewState &m_state;
    Measures m_measures;
    LongPressDragRecognizer m_recognizer;
    QTimer m_hold;
    QPointer<QWidget> m_rows;
};
