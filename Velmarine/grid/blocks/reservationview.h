#pragma once
// One equipment or vehicle booking of the week drawn as a block in the half-hour rows while
// the grid is in vehicle mode: placed in its day and overlap column, trimmed to the visible
// hours, filled with its equipment's colour, with the equipment's label in capitals, the
// title and the assigned person. It holds its booking by id and reads it from the store's
// `reservations`. It is moved, copied (Alt at the drop) and resized with the drag controller
// the sprint blocks use; the live edits are shown in the store's list and the drop submits
// the change to the store's ScheduleChanges, whose signals drive the progress indicator. Its
// context menu deletes it after the "Confirmer la suppression" alert.

#include "alertdialog.h"
#include "blocktext.h"
#include "gridblock.h"
#include "records.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QMenu;

class ReservationView : public GridBlock {
    Q_OBJECT
public:
    // The block of a booking of the store's `reservations`, in the week of `weekDate` (the
    // grid's week when the block is made), laid out at once.
    ReservationView(DadudedAPI &api, const records::Reservation &shown, const QDateTime &weekDate, double columnWidth,
                    double hourHeight, QWidget *parent = nullptr);

    QString id() const override { return m_id; }
    // The booking drawn: the store's entry (the placeholder booking when it is gone).
    records::Reservation reservation() const;

    // ---- what the grid hands down ----
    QDateTime weekDate() const { return m_weekDate; }
    // The booking (or the equipment or people lists) changed: texts and colour follow, and
    // the layout too unless the block's own drag places it.
    void onReservationChanged();

    // ---- the block's state ----
    bool showAlert() const { return m_deleteAlert != nullptr; }

    // Recomputes width, height and place from the booking and the grid's measures.
    void updateLayout() override;

    // ---- what it shows ----
    QColor equipmentColor() const;
    QString equipmentLabel() const; // in capitals
    QString titleText() const;
    QString assigneeText() const;
    // Where the three texts go at the block's size now, one under the other: whole lines
    // only, as on the sprint blocks (an ellipsis where words are cut short or left over). For
    // a booking over several days, in its start day's part; `piece` names another day's part
    // (an index of pieceRects()).
    struct TextLayout {
        QList<BlockText::Line> label;
        QList<BlockText::Line> title;
        QList<BlockText::Line> assignee;
    };
    TextLayout textLayout(qsizetype piece = 0) const;

    // ---- move, copy and resize (driven by the shared BlockDragController) ----
    bool isOnResizeStrip(QPointF widgetPoint) const override;
    bool canDrag() const override;
    void onBlockClicked() override {}
    // The booking moved to the block's snapped place while it is moved.
    void applyMovedPosition() override;
    // Alt (Option) in the flags at the drop makes it a copy.
    void onMoveEnded(Qt::KeyboardModifiers modifiers) override;
    void decideMoveCommit(bool optionHeld);
    void onResizeEnded() override;

    // ---- delete ----
    // The context menu: one destructive item, "Supprimer".
    QMenu *contextMenu(QWidget *parent = nullptr);
    // Shows the "Confirmer la suppression" alert; its "Supprimer" runs deleteReservation().
    void requestDelete();
    AlertDialog *deleteAlert() const { return m_deleteAlert; }
    void deleteReservation();

    static QString deleteTitle(); // "Confirmer la suppression"
    static QString deleteMessage(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    qsizetype findIndex(qsizetype hint) const override;
    BlockLayout recordLayout() const override;
    void previewResized(double height, double dragOffset) override;
    qint64 recordMinutes() const override;
    // A live edit: the edited booking goes to the store's changer as a preview, which the
    // store's list shows (nothing is sent).
    void previewEditedReservation(const records::Reservation &edited);

    QString m_id;
    QDateTime m_weekDate;

    records::Reservation m_reservationBack;

    QPointer<AlertDialog> m_deleteAlert;
};
