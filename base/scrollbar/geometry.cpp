#include "base/scrollbar/geometry.h"

#include <algorithm>

namespace base::scrollbar {

AxisGeometry axis_geometry(const AxisInput& in) {
  const float available = std::max(in.viewport - in.corner_inset, 0.0f);
  const float thumb =
      in.content > 0 ? std::min(std::max(in.viewport * in.viewport / in.content, in.min_length), available) : available;
  const float inset = std::clamp(in.inset, 0.0f, thumb / 2);
  return AxisGeometry{
      .origin = in.origin,
      .inset = inset,
      .length = thumb - 2 * inset,
      .travel = available - thumb,
      .max_scroll = in.content - in.viewport,
  };
}

float thumb_start(const AxisGeometry& g, float position) {
  const float fraction = g.max_scroll > 0 ? std::clamp(-position / g.max_scroll, 0.0f, 1.0f) : 0.0f;
  return g.origin + g.inset + fraction * g.travel;
}

std::optional<float> position_for_pointer(const AxisGeometry& g, float pointer, float grab) {
  if (!(g.travel > 0)) return std::nullopt;
  return -std::clamp((pointer - g.origin - g.inset - grab) / g.travel, 0.0f, 1.0f) * g.max_scroll;
}

}  // namespace base::scrollbar
