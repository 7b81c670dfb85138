#pragma once
// How a person's capsule looks, as plain values: the toolbar chip and the sidebar row show
// the pseudo in white on the person's colour, at 0.8 while the person is chosen and 0.3
// otherwise. They differ only where the person has no colour and in their blending. The
// editor's team chip is opaque when chosen, with a white headline, and otherwise a black
// caption at 0.3.

#include "people.h"

#include <QColor>
#include <optional>

struct CapsuleLook {
    enum class Kind { chip, row, team };
    enum class Blend { normal, plusDarker };
    enum class TextStyle { subheadline, headline, caption };

    Kind kind = Kind::chip;
    QString text; // the pseudo, as it stands
    TextStyle textStyle = TextStyle::subheadline;
    QColor textColor = Qt::white;
    std::optional<QColor> fill; // none: no fill at all
    double opacity = 0.3;
    Blend blend = Blend::normal;
    bool chosen = false; // what the look shows: the person is in the choice

    bool operator==(const CapsuleLook &) const = default;

    static constexpr double chosenOpacity = 0.8;
    static constexpr double otherOpacity = 0.3;

    // A toolbar chip: always filled (an empty or unreadable colour is black); darkening
    // blend in a light colour scheme, normal in a dark one.
    static CapsuleLook chip(const records::User &person, bool chosen, bool darkScheme);
    // A sidebar row: no fill when the colour text is empty; normal blend.
    static CapsuleLook row(const records::User &person, bool chosen);
    // A chip of the editor's team: always filled, normal blend.
    static CapsuleLook team(const records::User &person, bool chosen);
};
