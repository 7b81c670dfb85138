#pragma once
// What an assistive tool meets for a control drawn by hand: the role the control has for the
// user, its name, whether it is checked (a check box, a radio button) or selected (a list
// item), a default action that does what a click does, "ShowMenu" for a control with a
// context menu of its own, and each of the widget's own actions by its text. A family of
// controls is made known once with install().

#include <QAccessibleWidget>
#include <functional>
#include <optional>

class AccessibleControl : public QAccessibleWidget {
public:
    struct Behaviour {
        QAccessible::Role role = QAccessible::Button;
        // What a click does; none: the control has no default action but its menu.
        std::function<void()> press;
        // Checked, or selected for a list item; none: the control has no such state.
        std::function<bool()> isOn;
        // The name read out; none: the widget's accessible name.
        std::function<QString()> name;
        // Whether a context-menu request opens a menu of the control's own.
        bool hasMenu = false;
    };

    AccessibleControl(QWidget *widget, Behaviour behaviour);

    // From now on, every widget of class W (or of a subclass with no interface of its own) is
    // met as `describe` says; a widget it gives no behaviour is left to the toolkit. Later
    // calls do nothing.
    template <class W, std::optional<Behaviour> (*describe)(W *)>
    static void install();

    // Tell a listening assistive tool of a change in a state or in the name.
    static void announceState(QWidget *widget, QAccessible::State changed);
    static void announceName(QWidget *widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    bool isCheckable() const;
    // "Toggle" for a check box or a radio button, "Press" for the others.
    QString pressName() const;
    void showMenu();

    Behaviour m_behaviour;
};

template <class W, std::optional<AccessibleControl::Behaviour> (*describe)(W *)>
void AccessibleControl::install()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &className, QObject *object) -> QAccessibleInterface * {
            if (className != QLatin1String(W::staticMetaObject.className()))
                return nullptr;
            auto *widget = static_cast<W *>(object);
            std::optional<Behaviour> behaviour = describe(widget);
            return behaviour ? new AccessibleControl(widget, std::move(*behaviour)) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed)
}
