/*
 * Collects the focusable widgets of several panes and moves keyboard focus among them. controls
 * gathers each visible pane's qualifying widgets with their rectangles relative to that pane, and
 * ReadingOrder::order sorts them. move uses that list to pick the neighbour of the focused widget,
 * wrapping at the ends, and then scrolls each enclosing QScrollArea to show it.
 */
#include "focuswalk.h"

#include "readingorder.h"

#include <QApplication>
#include <QScrollArea>
#include <QWidget>

namespace FocusWalk {

namespace {

bool takesTabFocus(const QWidget *w, const QWidget *pane)
{
    // A widget that hands its focus to another is reached through that one; a scroll area
    // only frames controls, and would show no mark; a popup or a dialog has a walk of its own.
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !qobject_cast<const QScrollArea *>(w) &&
           w->isVisible() && w->isEnabled() && w->window() == pane->window();
}

} // namespace

QList<QWidget *> controls(const QList<QWidget *> &panes)
{
    QList<QWidget *> found;
    QList<ReadingOrder::Item> items;
    for (int pane = 0; pane < panes.size(); ++pane) {
        QWidget *root = panes.at(pane);
        if (!root || !root->isVisible())
            continue;
        QList<QWidget *> candidates = root->findChildren<QWidget *>();
        // The pane root may itself be a control, so it is checked along with its descendants.
        candidates.prepend(root);
        for (QWidget *w : std::as_const(candidates)) {
            if (!takesTabFocus(w, root))
                continue;
            found.append(w);
            items.append({pane, QRect(w->mapTo(root, QPoint(0, 0)), w->size())});
        }
    }
    QList<QWidget *> out;
    out.reserve(found.size());
    for (qsizetype i : ReadingOrder::order(items))
        out.append(found.at(i));
    return out;
}

bool move(const QList<QWidget *> &panes, bool next)
{
    const QList<QWidget *> order = controls(panes);
    if (order.isEmpty())
        return false;
    qsizetype at = -1;
    // Walks up from the focus widget, so focus inside a child that is not listed counts as being
    // on its nearest listed ancestor.
    for (QWidget *w = QApplication::focusWidget(); w && at < 0; w = w->parentWidget())
        at = order.indexOf(w);
    const qsizetype count = order.size();
    // Adding count - 1 steps back without going negative: with 5 controls and at 0, going back
    // gives (0 + 4) % 5 = 4.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget *target = order.at(to);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget *w = target->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(target);
    }
    return true;
}

} // namespace FocusWalk
