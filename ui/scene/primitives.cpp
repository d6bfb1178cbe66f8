#include "ui/scene/primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

// The bounds of points, grown by `margin` on every side.
Bounds around(const std::vector<Point>& points, Pixels margin) {
  if (points.empty()) return {};
  Pixels x0 = std::numeric_limits<Pixels>::max(), y0 = x0;
  Pixels x1 = std::numeric_limits<Pixels>::lowest(), y1 = x1;
  for (Point p : points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {{x0 - margin, y0 - margin}, {x1 - x0 + 2 * margin, y1 - y0 + 2 * margin}};
}

Bounds grown(const Bounds& b, Pixels by) { return inset(b, Edges<Pixels>::all(-by)); }

// A line from `origin` rightwards, `reach` above and below.
Bounds line_bounds(Point origin, Pixels width, Pixels reach) {
  return {{origin.x, origin.y - reach}, {width, 2 * reach}};
}

}  // namespace

Bounds paint_bounds(const Primitive& primitive) {
  return std::visit(
      [](const auto& p) -> Bounds {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, Shadow>) {
          Pixels reach = p.shadow.blur_radius + std::max(0.0f, p.shadow.spread_radius);
          if (p.shadow.inset) return p.bounds;
          return grown(translated(p.bounds, p.shadow.offset), reach);
        } else if constexpr (std::is_same_v<T, Path>) {
          std::vector<Point> all;
          for (const auto& contour : p.contours) all.insert(all.end(), contour.begin(), contour.end());
          return around(all, p.stroke ? p.stroke->width : 0);
        } else if constexpr (std::is_same_v<T, GlyphRun>) {
          return around(p.positions, p.font_size * 1.5f);
        } else if constexpr (std::is_same_v<T, Underline>) {
          // A wave swings two and a half times its amplitude (at least a pixel) below its origin.
          return line_bounds(p.origin, p.width, std::max(1.0f, p.thickness) * 4);
        } else if constexpr (std::is_same_v<T, Strikethrough>) {
          return line_bounds(p.origin, p.width, p.thickness);
        } else if constexpr (std::is_same_v<T, SvgImage>) {
          // Any rotation stays within the circle through the corners.
          Pixels half_diagonal = std::hypot(p.bounds.size.width, p.bounds.size.height) / 2;
          Point centre{p.bounds.origin.x + p.bounds.size.width / 2, p.bounds.origin.y + p.bounds.size.height / 2};
          return {{centre.x - half_diagonal, centre.y - half_diagonal}, {2 * half_diagonal, 2 * half_diagonal}};
        } else {
          return p.bounds;
        }
      },
      primitive);
}

}  // namespace ui
