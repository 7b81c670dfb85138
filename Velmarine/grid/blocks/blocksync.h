#pragma once
// Keeps the blocks of a grid in step with a list of records: one block per shown record,
// the block of a record still shown kept, the others let go, the missing ones made, and
// the blocks stacked in list order (later records over earlier ones). Shared by the sprint
// and the booking blocks, which find their record by id (what it needs of a block is
// GridBlock's).

#include "gridblock.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <concepts>

namespace BlockSync {

// A block kept in step: a GridBlock of one kind, handed back as that kind.
template <class View>
concept SyncedBlock = std::derived_from<View, GridBlock>;

// The blocks still alive.
template <SyncedBlock View>
QList<View *> alive(const QList<QPointer<View>> &blocks)
{
    QList<View *> out;
    for (const QPointer<View> &block : blocks) {
        if (block)
            out.append(block);
    }
    return out;
}

// Lets a block go: a gesture under way ends, and it is deleted on a later turn (it may be
// the one whose handler runs right now).
template <SyncedBlock View>
void retire(View *block)
{
    block->retire();
    block->hide();
    block->deleteLater();
}

// Lets every block go; the list is empty afterwards.
template <SyncedBlock View>
void retireAll(QList<QPointer<View>> &blocks)
{
    for (View *block : alive(blocks))
        retire(block);
    blocks.clear();
}

// The block of the record with that id, if any.
template <SyncedBlock View>
View *withId(const QList<QPointer<View>> &blocks, const QString &id)
{
    for (View *block : alive(blocks)) {
        if (block->id() == id)
            return block;
    }
    return nullptr;
}

// The blocks that hold the record at `index` of their list now.
template <SyncedBlock View>
QList<View *> holding(const QList<QPointer<View>> &blocks, qsizetype index)
{
    QList<View *> out;
    for (View *block : alive(blocks)) {
        if (block->currentIndex() == index)
            out.append(block);
    }
    return out;
}

// `shown[i]`: record i gets a block; `make(i)` makes the block of record i. A block's
// currentIndex() tells which record it holds now (-1: none).
template <SyncedBlock View, class Make>
QList<QPointer<View>> sync(const QList<QPointer<View>> &blocks, const QList<bool> &shown, Make make)
{
    QList<View *> byIndex(shown.size(), nullptr);
    for (View *block : alive(blocks)) {
        const qsizetype index = block->currentIndex();
        if (index >= 0 && shown[index] && !byIndex[index])
            byIndex[index] = block;
        else
            retire(block);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] && !byIndex[i])
            byIndex[i] = make(i);
    }
    QList<QPointer<View>> ordered;
    for (View *block : std::as_const(byIndex)) {
        if (block) {
            block->raise();
            ordered.append(block);
        }
    }
    return ordered;
}

} // namespace BlockSync
