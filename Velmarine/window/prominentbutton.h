#pragma once
// The bordered-prominent button: its text in the highlighted-text colour on the highlight
// colour, rounded, greyed while disabled (the sidebar's page shortcuts, the preferences'
// buttons). Its accessible name is its text.

#include <QString>

class QPushButton;
class QWidget;

enum class ProminentText { leading, centred };

QPushButton *makeProminentButton(const QString &text, QWidget *parent, ProminentText align = ProminentText::leading);
