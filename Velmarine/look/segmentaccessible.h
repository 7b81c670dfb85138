#pragma once
// What assistive tools meet for the segments of a segmented picker: radio buttons named by
// their labels, only the selected one checked, whose toggle selects the segment as a click
// does.

namespace SegmentAccessible {

// Makes segments met this way from now on (once for the run).
void install();

} // namespace SegmentAccessible
