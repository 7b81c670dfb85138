#pragma once
// The bordered-prominent button: its text in the highlighted-text colour on the highlight
// colour, or in white on a tint, rounded, greyed (or faded) while disabled (the sidebar's
// page shortcuts, the preferences' buttons, the editor's footers). Its accessible name is
// its text.

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

enum class ProminentText { leading, centred };

// `tint` invalid: the highlight colour.
QPushButton *makeProminentButton(const QString &text, QWidget *parent, ProminentText align = ProminentText::leading,
                                 const QColor &tint = {});
