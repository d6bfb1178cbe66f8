#pragma once

// Where a bar's thumb lies along its axis, and which scroll position a pointer on the track asks for.

#include <optional>

namespace base::scrollbar {

// One bar along its axis, in window pixels.
struct AxisGeometry {
  float origin = 0;      // where the track starts along the axis
  float inset = 0;       // the thumb's inset at both ends, at most half its length
  float length = 0;      // the drawn thumb length
  float travel = 0;      // how far the thumb moves from one end to the other
  float max_scroll = 0;  // content length − viewport length
  bool operator==(const AxisGeometry&) const = default;
};

struct AxisInput {
  float origin = 0;        // track start along the axis
  float viewport = 0;      // viewport length
  float content = 0;       // content length, longer than the viewport
  float corner_inset = 0;  // room left at the end for the other bar
  float min_length = 48;   // the shortest thumb
  float inset = 4;         // the thumb's inset as styled
};

AxisGeometry axis_geometry(const AxisInput& in);

// Where the thumb starts along the axis for the scroll position `position` (zero or negative).
float thumb_start(const AxisGeometry& g, float position);

// The scroll position that puts the point `grab` pixels into the thumb under `pointer`, clamped to the scrollable
// range; none when the thumb cannot move (no travel).
std::optional<float> position_for_pointer(const AxisGeometry& g, float pointer, float grab);

}  // namespace base::scrollbar
