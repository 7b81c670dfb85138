#pragma once
// A context menu whose items carry a role: a destructive one (a deletion) is drawn in red,
// its text and its symbol, as the alert dialog's destructive buttons are.

#include <QMenu>

class ContextMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr const char *destructiveProperty = "destructive";

    explicit ContextMenu(QWidget *parent = nullptr);

    // Adds an item with its symbol; a destructive item records it in the "destructive" property.
    QAction *addItem(const QString &text, const QString &symbol, bool destructive = false);
    static bool isDestructive(const QAction *action);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};
