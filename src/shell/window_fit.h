#pragma once
// The first size and place of a window that must fit on its screen: the window manager's frame
// (title bar, borders) and the inner size together stay inside the monitor's work area.
#include <optional>

#include "shell/geometry.h"

namespace shell {

// What the window manager's frame adds around the inner area, in logical pixels.
struct FrameExtents {
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
};

struct LogicalRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The inner size asked for, made smaller where the window with its frame would not fit in the
// work area; never below the minimum, even when that leaves the window larger than the area.
LogicalSize fit_inner_size(LogicalSize wanted, const std::optional<LogicalSize>& minimum,
                           const LogicalRect& work_area, const FrameExtents& frame);

// Where the frame's top-left corner goes so that the whole frame lies in the work area: centred
// in it when `centre`, else moved in from `at` as little as needed. A frame larger than the area
// keeps its top-left corner (and the title bar) inside.
LogicalPosition frame_position_in(const LogicalRect& work_area, LogicalSize frame_size,
                                  LogicalPosition at, bool centre);

// A monitor's work area in logical pixels.
LogicalRect logical_work_area(const Monitor& monitor);

}  // namespace shell
