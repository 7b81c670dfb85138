#include "contextmenu.h"

#include "namedcolors.h"
#include "symbolicon.h"

#include <QStyleOptionMenuItem>

ContextMenu::ContextMenu(QWidget *parent)
    : QMenu(parent)
{
}

QAction *ContextMenu::addItem(const QString &text, const QString &symbol, bool destructive)
{
    QAction *action = addAction(text);
    SymbolIcon::apply(action, symbol, destructive ? NamedColors::red() : QColor());
    action->setProperty(destructiveProperty, destructive);
    return action;
}

bool ContextMenu::isDestructive(const QAction *action)
{
    return action && action->property(destructiveProperty).toBool();
}

void ContextMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    if (!isDestructive(action))
        return;
    // Every role a style may draw an item's text with; the highlighted text stays as it is,
    // readable on the selection.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        option->palette.setColor(QPalette::Active, role, NamedColors::red());
        option->palette.setColor(QPalette::Inactive, role, NamedColors::red());
    }
}
