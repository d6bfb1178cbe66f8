#pragma once
// Builds a filled or stroked path from straight segments. Building fails on an outline that cannot be drawn
// (no segment, or a coordinate that is not a finite number); callers leave such a path out.

#include <expected>
#include <string>
#include <vector>

#include "ui/scene/primitives.h"

namespace ui {

class PathBuilder {
 public:
  static PathBuilder fill() { return PathBuilder(std::nullopt); }
  static PathBuilder stroke(Pixels width, bool round = false) { return PathBuilder(Path::Stroke{width, round}); }

  PathBuilder& move_to(Point p);
  PathBuilder& line_to(Point p);
  // Joins the current contour back to its start.
  PathBuilder& close();

  std::expected<Path, std::string> build(Hsla color) const;

 private:
  explicit PathBuilder(std::optional<Path::Stroke> stroke) : stroke_(stroke) {}

  std::optional<Path::Stroke> stroke_;
  std::vector<std::vector<Point>> contours_;
};

}  // namespace ui
