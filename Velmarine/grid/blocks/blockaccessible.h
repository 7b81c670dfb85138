#pragma once
// What assistive tools meet for the blocks of the week (a sprint's block, a booking's block,
// an all-day chip): a button named by its title, hours and people (BlockName), whose press
// does what a click does (a booking's click does nothing: it has none), with "ShowMenu" for
// the block's context menu.

namespace BlockAccessible {

// Makes blocks met this way from now on (once for the run).
void install();

} // namespace BlockAccessible
