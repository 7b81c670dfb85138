/*
 * Describes a ChoiceRow to the accessibility layer as a list item: a press emits its `clicked`,
 * and it counts as on while chosen.
 */
#include "choicerowaccessible.h"

#include "accessiblecontrol.h"
#include "choicerow.h"

namespace ChoiceRowAccessible {

namespace {

std::optional<AccessibleControl::Behaviour> describe(ChoiceRow *row)
{
    AccessibleControl::Behaviour b;
    b.role = QAccessible::ListItem;
    // The lambdas hold a raw pointer to the row, which is used whenever the tool presses the row
    // or reads its state.
    b.press = [row] { Q_EMIT row->clicked(); };
    b.isOn = [row] { return row->isChosen(); };
    return b;
}

} // namespace

void install()
{
    AccessibleControl::install<ChoiceRow, &describe>();
}

} // namespace ChoiceRowAccessible
