#pragma once
// Icons named by the application's symbol set ("chevron.left", "trash", ...): the icon
// theme's equivalent when there is one, otherwise a bundled drawing. Whatever shows a
// symbol keeps its name in the "symbolName" property, so it can be read back.

#include <QColor>
#include <QIcon>
#include <QString>

class QObject;

class SymbolIcon {
public:
    static constexpr const char *property = "symbolName";

    // A tinted symbol is always the bundled drawing, in that colour.
    static QIcon icon(const QString &symbolName, const QColor &tint = {});
    // The icon-theme name that stands for the symbol; empty when none does.
    static QString themeName(const QString &symbolName);
    // Sets the icon of a button or an action and records the symbol's name on it.
    static void apply(QObject *target, const QString &symbolName, const QColor &tint = {});
    // The symbol's name recorded on a button or an action; empty when none is.
    static QString nameOf(const QObject *target);
};
