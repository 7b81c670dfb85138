/*
 * Maps symbol names to icons. An untinted symbol uses the theme's icon when the table maps the
 * name and the theme has that icon; otherwise it uses a SymbolIconEngine drawing. apply sets the
 * icon on a button or an action and records the name in the symbolName property, which nameOf
 * reads back.
 */
#include "symbolicon.h"

#include "symboliconengine.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QMetaObject>

QString SymbolIcon::themeName(const QString &symbolName)
{
    // Only names with an unmistakable standard counterpart; the others are drawn.
    static const QHash<QString, QString> names{
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next")},
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("view-refresh")},
        {QStringLiteral("trash"), QStringLiteral("edit-delete")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("open-menu")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("edit-find")},
        {QStringLiteral("xmark"), QStringLiteral("window-close")},
        {QStringLiteral("link"), QStringLiteral("insert-link")},
    };
    // An unmapped name gives an empty string, which icon() treats as having no theme counterpart.
    return names.value(symbolName);
}

QIcon SymbolIcon::icon(const QString &symbolName, const QColor &tint)
{
    if (!tint.isValid()) {
        const QString theme = themeName(symbolName);
        // A mapped name that the current theme lacks falls back to the drawing, as does every
        // tinted request.
        if (!theme.isEmpty() && QIcon::hasThemeIcon(theme))
            return QIcon::fromTheme(theme);
    }
    return QIcon(new SymbolIconEngine(symbolName, tint));
}

void SymbolIcon::apply(QObject *target, const QString &symbolName, const QColor &tint)
{
    if (!target)
        return;
    // A button that keeps its own symbol (SymbolButton) is told the name and the tint, so that
    // its "symbolName" property stays its own.
    if (target->metaObject()->indexOfMethod("setSymbol(QString,QColor)") >= 0) {
        QMetaObject::invokeMethod(target, "setSymbol", Q_ARG(QString, symbolName), Q_ARG(QColor, tint));
        return;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setIcon(icon(symbolName, tint));
    else if (auto *action = qobject_cast<QAction *>(target))
        action->setIcon(icon(symbolName, tint));
    // Also reached when the target is neither a button nor an action: the name is then recorded
    // without any icon being set.
    target->setProperty(property, symbolName);
}

QString SymbolIcon::nameOf(const QObject *target)
{
    return target ? target->property(property).toString() : QString();
}
