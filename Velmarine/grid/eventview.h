#pragma once
// One timed sprint of the displayed week drawn as a block in the half-hour rows: placed in
// its day and overlap column, trimmed to the visible hours, striped with its people's
// colours (or coloured by project kind in check mode), with its title, second line, hours,
// meeting button and resize strip. It is bound to its position in the store's displayed
// week: a move or a resize writes the sprint there as the pointer moves, and the change is
// committed through the store when the drag ends.

#include "alertdialog.h"
#include "blockgeometry.h"
#include "blockgesturerecognizer.h"
#include "records.h"
#include "sprintcommitplan.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class BusyIndicator;
class DadudedAPI;
class OptionMonitor;
class SymbolButton;

class EventView : public QWidget {
    Q_OBJECT
public:
    // The block of the sprint at `index` of the store's displayed week, laid out at once.
    EventView(DadudedAPI &api, qsizetype index, double columnWidth, double hourHeight, bool checkEnable,
              QWidget *parent = nullptr);
    ~EventView() override;

    qsizetype index() const { return m_index; }
    // The sprint drawn: the store's element at the index (the placeholder sprint when the
    // position no longer exists).
    records::Sprint sprint() const;

    // ---- what the grid hands down ----
    double columnWidth() const { return m_columnWidth; }
    double hourHeight() const { return m_hourHeight; }
    bool checkEnable() const { return m_checkEnable; }
    // Lays the block out again when a measure changed (or always, with `force`: the
    // visible hours changed).
    void setGridMeasures(double columnWidth, double hourHeight, bool force = false);
    void setCheckEnable(bool on);
    // The sprint's fields changed in place: texts, colours and button follow; the layout does not.
    void onSprintChanged();
    // The grid lets the block go: a gesture under way ends without a commit.
    void retire();

    // ---- the block's state ----
    double eventWidth() const { return m_layout.eventWidth; }
    double eventHeight() const { return m_layout.eventHeight; }
    QPointF eventPosition() const { return m_layout.eventPosition; }
    double dragOffset() const { return m_dragOffset; }
    std::optional<QString> hoveredSprintID() const { return m_hoveredSprintID; }
    QString startHour() const { return m_start_hour; }
    QString endHour() const { return m_end_hour; }
    const records::Sprint &origSprint() const { return m_origSprint; }
    QColor checkColor() const { return m_checkColor; }
    bool showAlertMove() const { return m_showAlertMove; }
    bool moveCopy() const { return m_moveCopy; }
    bool showAlertResize() const { return m_showAlertResize; }
    bool isUpdating() const { return m_isUpdating; }
    // The visible slots and the current user, from the settings.
    int calStart() const;
    int calEnd() const;
    QString userName() const;

    // Re-reads the sprint: loaded copy, times, layout and project-kind colour.
    void refreshBlock();
    void loadTimes();
    void updateLayout();
    QColor personColor(const QString &pseudo) const;
    void onHoverChanged(bool hovering);

    // ---- what it shows ----
    // The drawn content in the rows' coordinates.
    QRectF contentRect() const;
    QString titleText() const;
    std::optional<QString> secondLineText() const { return m_secondLine; }
    QString hoursText() const;
    std::optional<QUrl> meetingLink() const { return m_meetingLink; }
    // The striped fill's colours, the fill's opacity, and whether check mode fills it instead.
    QList<QColor> fillColors() const;
    double fillOpacity() const;
    bool hasResizeHandle() const;
    // In the content's coordinates.
    QRectF resizeHandleRect() const;
    SymbolButton *visioButton() const { return m_visioButton; }
    BusyIndicator *progressIndicator() const { return m_progress; }
    // The open shared-sprint question, if any.
    AlertDialog *sharedEditAlert() const { return m_alert; }
    OptionMonitor *optionMonitor() const { return m_optionMonitor; }
    BlockGestureRecognizer::Gesture gesture() const { return m_gestures.gesture(); }

    // ---- move, copy and resize ----
    // `translation`: the pointer's movement since the drag began, in points.
    void onMoveChanged(QPointF translation, bool first);
    void installOptionMonitor();
    void applyMovedPosition();
    // `modifiers`: the flags at the end of the drag; Alt (Option) makes it a copy.
    void onMoveEnded(Qt::KeyboardModifiers modifiers);
    void decideMoveCommit(bool optionHeld);
    void commitMoveForMe(bool copy);
    void commitMoveForAll(bool copy);
    void onResizeChanged(double dy);
    void onResizeEnded();
    void decideResizeCommit();
    void commitResize(bool forAll);
    // Rebuilds the displayed week from the loaded one: the live edits go.
    void revertToLoadedWeek();

    static QString sharedEditTitle();   // "Evenement à plusieurs"
    static QString sharedEditMessage(); // "Cette événement est partagé à plusieurs personnes. ..."

Q_SIGNALS:
    void clicked(qsizetype index);
    void contextMenuRequested(qsizetype index, QPoint globalPosition);
    void isUpdatingChanged(bool updating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool isReadOnly() const;
    // The widget's geometry and its children's places, from the layout and the drag offset.
    void placeWidget();
    // The content's top-left corner in the widget's own coordinates.
    QPointF contentOffset() const;
    void setUpdating(bool updating);
    // Writes the sprint at the block's position of the displayed week.
    void writeSprint(const records::Sprint &sprint);
    void showSharedEditQuestion(bool afterMove);
    void startCommit(SprintCommit::Change change, bool forAll, const records::Sprint &edited);
    static QCoro::Task<void> commitTask(QPointer<EventView> self, QPointer<DadudedAPI> api, SprintCommit::Plan plan,
                                        records::Sprint loaded, records::Sprint edited);
    void handle(const BlockGestureRecognizer::Step &step);

    DadudedAPI &m_api;
    const qsizetype m_index;
    double m_columnWidth;
    double m_hourHeight;
    bool m_checkEnable;

    BlockLayout m_layout;
    double m_dragOffset = 0;
    std::optional<QString> m_hoveredSprintID;
    QString m_start_hour;
    QString m_end_hour;
    records::Sprint m_origSprint;
    QColor m_checkColor;
    bool m_showAlertMove = false;
    bool m_moveCopy = false;
    bool m_showAlertResize = false;
    bool m_isUpdating = false;

    std::optional<QString> m_secondLine;
    std::optional<QUrl> m_meetingLink;
    QPointF m_dragOrigin;
    BlockGestureRecognizer m_gestures;
    OptionMonitor *m_optionMonitor = nullptr;
    SymbolButton *m_visioButton = nullptr;
    BusyIndicator *m_progress = nullptr;
    QPointer<AlertDialog> m_alert;
};
