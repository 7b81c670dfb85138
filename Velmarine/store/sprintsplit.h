#pragma once
// A sprint cut in two halves at its middle (half its length in whole minutes, so an odd
// length leaves the extra minute to the second half). Every other field stays as it was.

#include "records.h"

#include <utility>

namespace SprintSplit {

// The first half ends at the middle, the second starts there; days and hours are the
// middle's local day and hour.
std::pair<records::Sprint, records::Sprint> halves(const records::Sprint &sprint);

} // namespace SprintSplit
