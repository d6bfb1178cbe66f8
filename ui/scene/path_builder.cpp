/*
 * Collects points into contours without checking them; build validates and copies them, so the
 * builder can be used again afterwards.
 */
#include "ui/scene/path_builder.h"

#include <cmath>

namespace ui {

PathBuilder& PathBuilder::move_to(Point p) {
  contours_.push_back({p});
  return *this;
}

PathBuilder& PathBuilder::line_to(Point p) {
  // A line without a move_to starts at (0, 0).
  if (contours_.empty()) contours_.push_back({{0, 0}});
  contours_.back().push_back(p);
  return *this;
}

PathBuilder& PathBuilder::close() {
  if (!contours_.empty() && contours_.back().size() > 1) contours_.back().push_back(contours_.back().front());
  return *this;
}

std::expected<Path, std::string> PathBuilder::build(Hsla color) const {
  Path path{{}, stroke_, color};
  for (const std::vector<Point>& contour : contours_) {
    for (Point p : contour) {
      // Checked before short contours are dropped, so even a lone stray point fails the build.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::unexpected("a path point is not finite");
    }
    if (contour.size() > 1) path.contours.push_back(contour);
  }
  if (path.contours.empty()) return std::unexpected("a path needs at least one segment");
  // Written as a negation so that a NaN width fails too.
  if (stroke_ && !(stroke_->width > 0)) return std::unexpected("a stroke needs a positive width");
  return path;
}

}  // namespace ui
