#pragma once
// Logical-pixel geometry shared by input events, text input and (later) layout and painting.

namespace ui {

using Pixels = float;

struct Point {
  Pixels x = 0;
  Pixels y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  Pixels width = 0;
  Pixels height = 0;
  bool operator==(const Size&) const = default;
};

struct Bounds {
  Point origin;
  Size size;
  bool operator==(const Bounds&) const = default;

  // Inclusive at the origin, exclusive at origin + size, so that two bounds laid side by side never both
  // contain the point on their shared edge.
  bool contains(Point p) const {
    return p.x >= origin.x && p.y >= origin.y && p.x < origin.x + size.width && p.y < origin.y + size.height;
  }
};

}  // namespace ui
