#pragma once
// A control as an assistive tool meets it through Qt's accessibility interface: its role,
// name, checked or selected state and actions, and its actions done the way the tool does.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QStringList>

#include <optional>
#include <ostream>

namespace accessibility {

struct Facts {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    // Checked for a check box or a radio button, selected for a list item; none otherwise.
    std::optional<bool> on;
    QStringList actions;

    bool operator==(const Facts &) const = default;
};

inline void PrintTo(const Facts &f, std::ostream *os)
{
    *os << "role " << int(f.role) << " \"" << f.name.toStdString() << "\" "
        << (f.on ? (*f.on ? "on" : "off") : "no state") << " [" << f.actions.join(u',').toStdString() << "]";
}

// The facts of `object`, with the actions the interface offers (focusing left out).
inline Facts facts(QObject *object)
{
    Facts f;
    QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    if (!iface)
        return f;
    f.role = iface->role();
    f.name = iface->text(QAccessible::Name);
    const QAccessible::State s = iface->state();
    if (s.checkable)
        f.on = bool(s.checked);
    else if (s.selectable)
        f.on = bool(s.selected);
    if (QAccessibleActionInterface *actions = iface->actionInterface()) {
        f.actions = actions->actionNames();
        f.actions.removeAll(QAccessibleActionInterface::setFocusAction());
    }
    return f;
}

// Does `action` through the interface, as a tool does; false when it is not offered.
inline bool act(QObject *object, const QString &action)
{
    QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

inline const QString press = QAccessibleActionInterface::pressAction();
inline const QString toggle = QAccessibleActionInterface::toggleAction();
inline const QString showMenu = QAccessibleActionInterface::showMenuAction();

} // namespace accessibility
