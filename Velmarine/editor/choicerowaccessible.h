#pragma once
// What assistive tools meet for a row of the project search (a project, a rate-card line): a
// list item named by its texts, selected while chosen, whose press chooses it as a click
// does. A row that cannot be chosen offers no press.

namespace ChoiceRowAccessible {

// Makes rows met this way from now on (once for the run).
void install();

} // namespace ChoiceRowAccessible
