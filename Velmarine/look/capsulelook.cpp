/*
 * Builds the three capsule looks from a person and whether that person is chosen; each look takes
 * the pseudo as its text and its colour from the person's api_id.
 */
#include "capsulelook.h"

#include "hexcolor.h"

CapsuleLook CapsuleLook::chip(const records::User &person, bool chosen, bool darkScheme)
{
    CapsuleLook look;
    look.kind = Kind::chip;
    look.text = person.pseudo;
    look.chosen = chosen;
    look.fill = colorFromHex(person.api_id);
    look.opacity = chosen ? chosenOpacity : otherOpacity;
    look.blend = darkScheme ? Blend::normal : Blend::plusDarker;
    return look;
}

CapsuleLook CapsuleLook::row(const records::User &person, bool chosen)
{
    CapsuleLook look;
    look.kind = Kind::row;
    look.text = person.pseudo;
    look.chosen = chosen;
    look.textStyle = TextStyle::headline;
    // Only the row may leave fill empty, so that nothing is painted behind the pseudo when the
    // person has no colour text.
    if (!person.api_id.isEmpty())
        look.fill = colorFromHex(person.api_id);
    look.opacity = chosen ? chosenOpacity : otherOpacity;
    look.blend = Blend::normal;
    return look;
}

CapsuleLook CapsuleLook::team(const records::User &person, bool chosen)
{
    CapsuleLook look;
    look.kind = Kind::team;
    look.text = person.pseudo;
    look.chosen = chosen;
    look.textStyle = chosen ? TextStyle::headline : TextStyle::caption;
    look.textColor = chosen ? QColor(Qt::white) : QColor(Qt::black);
    look.fill = colorFromHex(person.api_id);
    // Opaque when chosen, where chip and row stay at chosenOpacity; the blend keeps its default,
    // normal.
    look.opacity = chosen ? 1.0 : otherOpacity;
    return look;
}
