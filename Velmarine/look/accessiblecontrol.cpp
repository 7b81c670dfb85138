/*
 * An accessibility interface for hand-drawn controls, driven by a Behaviour of callbacks. Name,
 * state and action list are read from those callbacks at each query, so they follow the control
 * without notifications of their own. The announce functions post events only while an assistive
 * tool is active. install() registers a factory once per widget class W and builds an interface
 * only for widgets that `describe` gives a behaviour.
 */
#include "accessiblecontrol.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWidget>

AccessibleControl::AccessibleControl(QWidget *widget, Behaviour behaviour)
    : QAccessibleWidget(widget, behaviour.role)
    , m_behaviour(std::move(behaviour))
{
}

void AccessibleControl::announceState(QWidget *widget, QAccessible::State changed)
{
    // The event would make the interface: nothing to do while no tool listens.
    if (!QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void AccessibleControl::announceName(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

bool AccessibleControl::isCheckable() const
{
    // A list item with an isOn callback reports selected rather than checked; state() relies on
    // this split.
    return m_behaviour.isOn && role() != QAccessible::ListItem;
}

QString AccessibleControl::pressName() const
{
    // actionNames() lists this name and doAction() compares against it, so the two always agree.
    return role() == QAccessible::CheckBox || role() == QAccessible::RadioButton ? toggleAction() : pressAction();
}

QString AccessibleControl::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && m_behaviour.name)
        return m_behaviour.name();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleControl::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Without an isOn callback, the toolkit's state is returned untouched.
    if (!m_behaviour.isOn)
        return s;
    const bool on = m_behaviour.isOn();
    if (isCheckable()) {
        s.checkable = true;
        s.checked = on;
    } else {
        s.selectable = true;
        s.selected = on;
    }
    return s;
}

QStringList AccessibleControl::actionNames() const
{
    QStringList names;
    // A disabled widget lists only the base class's actions, and doAction() ignores every request
    // for it.
    if (widget()->isEnabled()) {
        if (m_behaviour.press)
            names.append(pressName());
        if (m_behaviour.hasMenu)
            names.append(showMenuAction());
        for (const QAction *action : widget()->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->text().isEmpty())
                names.append(action->text());
        }
    }
    // The control's own names come first, then those of QAccessibleWidget.
    return names + QAccessibleWidget::actionNames();
}

void AccessibleControl::doAction(const QString &actionName)
{
    if (!widget()->isEnabled())
        return;
    // Checked in the same order as the names are listed, so the press action takes precedence over
    // a widget action with the same text.
    if (m_behaviour.press && actionName == pressName())
        return m_behaviour.press();
    if (m_behaviour.hasMenu && actionName == showMenuAction())
        return showMenu();
    for (QAction *action : widget()->actions()) {
        if (action->isVisible() && action->isEnabled() && action->text() == actionName)
            return action->trigger();
    }
    // Any name not matched above, such as the base class's own actions, goes to the toolkit.
    QAccessibleWidget::doAction(actionName);
}

void AccessibleControl::showMenu()
{
    // As the menu key asks for it: at the middle of the control.
    const QPoint centre = widget()->rect().center();
    // Sent synchronously, so the widget's contextMenuEvent runs before doAction() returns. The
    // event carries the local centre and its global position.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, widget()->mapToGlobal(centre));
    QCoreApplication::sendEvent(widget(), &event);
}
