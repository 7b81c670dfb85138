#pragma once
// The hour-label gutter at the left of the half-hour grid and of the week header. Grid
// x = 0 is its left edge, so day column d (0 = Monday) begins at width + d × columnWidth.

namespace GridGutter {

inline constexpr double width = 40;

} // namespace GridGutter
