/*
 * Registers with AccessibleControl how a PersonCapsule appears to assistive tools: a check box
 * whose press runs the capsule's tap() and whose checked state reads the look's chosen flag.
 */
#include "personcapsuleaccessible.h"

#include "accessiblecontrol.h"
#include "personcapsule.h"

namespace PersonCapsuleAccessible {

namespace {

std::optional<AccessibleControl::Behaviour> describe(PersonCapsule *capsule)
{
    AccessibleControl::Behaviour b;
    b.role = QAccessible::CheckBox;
    b.press = [capsule] { capsule->tap(); };
    b.isOn = [capsule] { return capsule->look().chosen; };
    return b;
}

} // namespace

void install()
{
    AccessibleControl::install<PersonCapsule, &describe>();
}

} // namespace PersonCapsuleAccessible
