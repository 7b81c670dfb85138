#pragma once
// What assistive tools meet for a row of the preferences panel: a check box, or a radio
// button for a row chosen alone among its siblings, named by its text, whose toggle does
// what a click does (the owner then decides the row's state).

namespace RoundedRowAccessible {

// Makes rows met this way from now on (once for the run).
void install();

} // namespace RoundedRowAccessible
