#pragma once
// How a person's capsule looks, as plain values: the toolbar chip and the sidebar row show
// the pseudo in white on the person's colour, at 0.8 while the person is chosen and 0.3
// otherwise. They differ only where the person has no colour and in their blending.

#include "people.h"

#include <QColor>
#include <optional>

struct CapsuleLook {
    enum class Kind { chip, row };
    enum class Blend { normal, plusDarker };

    Kind kind = Kind::chip;
    QString text;               // the pseudo, as it stands
    std::optional<QColor> fill; // none: no fill at all
    double opacity = 0.3;
    Blend blend = Blend::normal;

    bool operator==(const CapsuleLook &) const = default;

    static constexpr double chosenOpacity = 0.8;
    static constexpr double otherOpacity = 0.3;

    // A toolbar chip: always filled (an empty or unreadable colour is black); darkening
    // blend in a light colour scheme, normal in a dark one.
    static CapsuleLook chip(const records::User &person, bool chosen, bool darkScheme);
    // A sidebar row: no fill when the colour text is empty; normal blend.
    static CapsuleLook row(const records::User &person, bool chosen);
};
