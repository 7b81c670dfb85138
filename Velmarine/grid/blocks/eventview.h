#pragma once
// One timed sprint of the displayed week drawn as a block in the half-hour rows: placed in
// its day and overlap column, trimmed to the visible hours, striped with its people's
// colours (or coloured by project kind in check mode), with its title, second line, hours,
// meeting button and resize strip. It holds its sprint by id (SprintRef) and reads it from
// the store's displayed week: a move or a resize previews the edited sprint there as the
// pointer moves, and the drop submits the change to the store's ScheduleChanges, whose
// signals drive the progress indicator.

#include "alertdialog.h"
#include "blocktext.h"
#include "gridblock.h"
#include "records.h"
#include "sprintref.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QPainter;
class SymbolButton;

class EventView : public GridBlock {
    Q_OBJECT
public:
    // The block of a sprint of the store's displayed week, laid out at once.
    EventView(DadudedAPI &api, const records::Sprint &shown, double columnWidth, double hourHeight, bool checkEnable,
              QWidget *parent = nullptr);

    // Which sprint it draws; it follows the block's own live edits.
    const SprintRef &ref() const { return m_ref; }
    QString id() const override { return m_ref.id; }
    // The sprint drawn: the store's entry (the placeholder sprint when it is gone).
    records::Sprint sprint() const;

    // ---- what the grid hands down ----
    bool checkEnable() const { return m_checkEnable; }
    void setCheckEnable(bool on);
    // The sprint's fields changed in place: texts, colours and button follow; the layout does not.
    void onSprintChanged();
    // Whether a retired block holds nothing of its sprint but what rebind() sets again: no
    // gesture, question, drag offset or write under way, and not hovered.
    bool isReusable() const;
    // The block takes that sprint of the displayed week, as when it was made (a retired block
    // is given another one this way).
    void rebind(const records::Sprint &shown, double columnWidth, double hourHeight, bool checkEnable);

    // ---- the block's state ----
    std::optional<QString> hoveredSprintID() const { return m_hoveredSprintID; }
    QString startHour() const { return m_startHour; }
    QString endHour() const { return m_endHour; }
    const records::Sprint &origSprint() const { return m_origSprint; }
    QColor checkColor() const { return m_checkColor; }
    bool showAlertMove() const { return m_showAlertMove; }
    bool moveCopy() const { return m_moveCopy; }
    bool showAlertResize() const { return m_showAlertResize; }
    // The current user, from the settings.
    QString userName() const;

    // Re-reads the sprint: loaded copy, times, layout and project-kind colour.
    void refreshBlock();
    void updateLayout() override;
    QColor personColor(const QString &pseudo) const;
    void onHoverChanged(bool hovering);

    // ---- what it shows ----
    QString titleText() const;
    std::optional<QString> secondLineText() const { return m_secondLine; }
    QString hoursText() const;
    // Where the texts go at the block's size now: the title's and the second line's lines
    // (whole lines, an ellipsis where words are cut short or left over), and the hours
    // (nothing when they do not fit whole, or not with the title's first line above them).
    // For a record over several days, in its start day's part; `piece` names another day's
    // part (an index of pieceRects()).
    struct TextLayout {
        QList<BlockText::Line> title;
        QList<BlockText::Line> secondLine;
        std::optional<BlockText::Hours> hours;
    };
    TextLayout textLayout(qsizetype piece = 0) const;
    std::optional<QUrl> meetingLink() const { return m_meetingLink; }
    // The striped fill's colours, the fill's opacity, and whether check mode fills it instead.
    QList<QColor> fillColors() const;
    double fillOpacity() const;
    bool hasResizeHandle() const;
    // Made on first need (a meeting link, or asked for here), hidden until then: most blocks
    // never show it.
    SymbolButton *visioButton() const;
    // The open shared-sprint question, if any.
    AlertDialog *sharedEditAlert() const { return m_alert; }

    // ---- move, copy and resize (driven by the shared BlockDragController) ----
    bool isOnResizeStrip(QPointF widgetPoint) const override;
    bool canDrag() const override;
    void onBlockClicked() override;
    // The sprint moved to the block's snapped place while it is moved.
    void applyMovedPosition() override;
    // `modifiers`: the flags at the end of the drag; Alt (Option) makes it a copy.
    void onMoveEnded(Qt::KeyboardModifiers modifiers) override;
    void decideMoveCommit(bool optionHeld);
    void commitMoveForMe(bool copy);
    void commitMoveForAll(bool copy);
    void onResizeEnded() override;
    void decideResizeCommit();
    void commitResize(bool forAll);
    // Rebuilds the displayed week from the loaded one: the live edits go.
    void revertToLoadedWeek();

    static QString sharedEditTitle();   // "Evenement à plusieurs"
    static QString sharedEditMessage(); // "Cette événement est partagé à plusieurs personnes. ..."

Q_SIGNALS:
    void clicked(const SprintRef &ref);
    void contextMenuRequested(const SprintRef &ref, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // While hovered: a menu or a dialog that opens takes the pointer away from the block.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qsizetype findIndex(qsizetype hint) const override;
    // sprint() without a copy, for reading at once (the store may replace its list later).
    const records::Sprint &drawnSprint() const;
    BlockLayout recordLayout() const override;
    void previewResized(double height, double dragOffset) override;
    qint64 recordMinutes() const override;
    // Paints one day's part of the block (an index of pieceRects()) at the painter's origin:
    // its fill and its texts (the resize strip is painted by the caller).
    void paintPiece(QPainter &p, qsizetype piece, QSizeF size);
    bool isReadOnly() const override;
    // The meeting button, once made, and the progress indicator on the block's content.
    void placeChildren() override;
    // Whether the block's own drag places it (dragging, or asking whom for), not the sprint.
    bool isDragPlaced() const;
    // The store's changes of this sprint start and end.
    void onChangeStarted(const QString &id);
    void onChangeFinished(const QString &id);
    // A live edit: the edited sprint goes to the store's changer as a preview, which the
    // displayed week shows (nothing is sent), and the block follows it by id.
    void previewEditedSprint(const records::Sprint &edited);
    void showSharedEditQuestion(bool afterMove);
    enum class Commit { move, copy, resize };
    void startCommit(Commit commit, bool forAll, const records::Sprint &edited);

    SprintRef m_ref;
    bool m_checkEnable = false;

    std::optional<QString> m_hoveredSprintID;
    QString m_startHour;
    QString m_endHour;
    records::Sprint m_origSprint;
    QColor m_checkColor;
    bool m_showAlertMove = false;
    bool m_moveCopy = false;
    bool m_showAlertResize = false;

    std::optional<QString> m_secondLine;
    std::optional<QUrl> m_meetingLink;
    mutable SymbolButton *m_visioButton = nullptr;
    QPointer<AlertDialog> m_alert;
};
