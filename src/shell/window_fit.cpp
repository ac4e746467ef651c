/*
 * Computes a window's first size and place in logical pixels, one axis at a time.
 * logical_work_area converts the monitor's area, fit_inner_size limits the inner size to what the
 * frame leaves of it, and frame_position_in places the outer size, frame included.
 */
#include "shell/window_fit.h"

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// The minimum is applied last and so wins: 900 wanted in 700.5 of room gives 700, or 720 with a
// minimum of 720.
double fit_length(double wanted, double room, std::optional<double> minimum) {
  const double fitted = std::min(wanted, std::floor(room));
  return minimum ? std::max(fitted, *minimum) : fitted;
}

// With start 100, room 800 and length 300, centring gives 350, and an `at` of 700 is pulled back
// to 600.
double place_on_axis(double start, double room, double length, double at, bool centre) {
  const double wanted = centre ? start + std::floor((room - length) / 2) : at;
  // Too long for the area: its start (the title bar's side) stays inside.
  return std::max(start, std::min(wanted, start + room - length));
}

}  // namespace

LogicalSize fit_inner_size(LogicalSize wanted, const std::optional<LogicalSize>& minimum,
                           const LogicalRect& work_area, const FrameExtents& frame) {
  const double room_width = work_area.width - frame.left - frame.right;
  const double room_height = work_area.height - frame.top - frame.bottom;
  return {
      fit_length(wanted.width, room_width, minimum ? std::optional(minimum->width) : std::nullopt),
      fit_length(wanted.height, room_height,
                 minimum ? std::optional(minimum->height) : std::nullopt)};
}

LogicalPosition frame_position_in(const LogicalRect& work_area, LogicalSize frame_size,
                                  LogicalPosition at, bool centre) {
  return {place_on_axis(work_area.x, work_area.width, frame_size.width, at.x, centre),
          place_on_axis(work_area.y, work_area.height, frame_size.height, at.y, centre)};
}

LogicalRect logical_work_area(const Monitor& monitor) {
  const double scale = monitor.scale_factor > 0 ? monitor.scale_factor : 1.0;
  return {monitor.work_area_position.x / scale, monitor.work_area_position.y / scale,
          monitor.work_area_size.width / scale, monitor.work_area_size.height / scale};
}

}  // namespace shell
