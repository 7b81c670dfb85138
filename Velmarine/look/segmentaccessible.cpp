/*
 * Registers with AccessibleControl how a SegmentedPicker's tool buttons appear to assistive tools:
 * as radio buttons pressed by a real click and checked as the button is.
 */
#include "segmentaccessible.h"

#include "accessiblecontrol.h"
#include "segmentedpicker.h"

#include <QToolButton>

namespace SegmentAccessible {

namespace {

std::optional<AccessibleControl::Behaviour> describe(QToolButton *button)
{
    // Other tool buttons are the toolkit's.
    if (!qobject_cast<SegmentedPicker *>(button->parentWidget()))
        return std::nullopt;
    AccessibleControl::Behaviour b;
    b.role = QAccessible::RadioButton;
    // click() takes the same clicked path as the mouse, so the picker selects the segment and
    // emits activated for it.
    b.press = [button] { button->click(); };
    b.isOn = [button] { return button->isChecked(); };
    return b;
}

} // namespace

void install()
{
    AccessibleControl::install<QToolButton, &describe>();
}

} // namespace SegmentAccessible
