#pragma once
// Per-side and per-corner values (padding, margins, borders, insets, corner radii) and the bounds arithmetic
// that layout and painting share.

#include <algorithm>
#include <cmath>

#include "ui/geometry.h"

namespace ui {

template <typename T>
struct Edges {
  T top{};
  T right{};
  T bottom{};
  T left{};

  static Edges all(T value) { return {value, value, value, value}; }
  bool operator==(const Edges&) const = default;
};

template <typename T>
struct Corners {
  T top_left{};
  T top_right{};
  T bottom_right{};
  T bottom_left{};

  static Corners all(T value) { return {value, value, value, value}; }
  bool operator==(const Corners&) const = default;
};

inline Pixels right(const Bounds& b) { return b.origin.x + b.size.width; }
inline Pixels bottom(const Bounds& b) { return b.origin.y + b.size.height; }

// Bounds shrunk by per-side amounts; never a negative size.
inline Bounds inset(const Bounds& b, const Edges<Pixels>& by) {
  return {{b.origin.x + by.left, b.origin.y + by.top},
          {std::max(0.0f, b.size.width - by.left - by.right), std::max(0.0f, b.size.height - by.top - by.bottom)}};
}

inline Bounds translated(const Bounds& b, Point by) { return {{b.origin.x + by.x, b.origin.y + by.y}, b.size}; }

// The common part of two bounds; an empty size at the nearer corner when they do not meet.
inline Bounds intersect(const Bounds& a, const Bounds& b) {
  Pixels x0 = std::max(a.origin.x, b.origin.x);
  Pixels y0 = std::max(a.origin.y, b.origin.y);
  Pixels x1 = std::min(right(a), right(b));
  Pixels y1 = std::min(bottom(a), bottom(b));
  return {{x0, y0}, {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
}

// The smallest bounds on the device-pixel grid (scale device pixels per logical pixel) that cover `b`.
inline Bounds snapped_outward(const Bounds& b, float scale) {
  Pixels x0 = std::floor(b.origin.x * scale) / scale;
  Pixels y0 = std::floor(b.origin.y * scale) / scale;
  Pixels x1 = std::ceil(right(b) * scale) / scale;
  Pixels y1 = std::ceil(bottom(b) * scale) / scale;
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

}  // namespace ui
