#pragma once
// What assistive tools meet for a person's capsule: a check box named by the pseudo, checked
// while the person is chosen, whose toggle does what a click does; the capsule's own actions
// ("Changer la couleur" on a sidebar row) are offered by their texts.

namespace PersonCapsuleAccessible {

// Makes capsules met this way from now on (once for the run).
void install();

} // namespace PersonCapsuleAccessible
