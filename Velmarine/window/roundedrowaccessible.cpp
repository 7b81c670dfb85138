#include "roundedrowaccessible.h"

#include "accessiblecontrol.h"
#include "roundedrow.h"

namespace RoundedRowAccessible {

namespace {

std::optional<AccessibleControl::Behaviour> describe(RoundedRow *row)
{
    AccessibleControl::Behaviour b;
    b.role = row->look().oneOfMany ? QAccessible::RadioButton : QAccessible::CheckBox;
    // The row's own toggle would flip it without telling the owner.
    b.press = [row] { row->click(); };
    b.isOn = [row] { return row->isChecked(); };
    b.name = [row] { return row->text(); };
    return b;
}

} // namespace

void install()
{
    AccessibleControl::install<RoundedRow, &describe>();
}

} // namespace RoundedRowAccessible
