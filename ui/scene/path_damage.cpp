#include "ui/scene/path_damage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "ui/scene/primitives.h"

namespace ui {

namespace {

// An edge from one point to the next, in the direction it is drawn (the winding rule counts directions), kept as
// its coordinates' bits so that equal edges compare equal and every edge has a place in the order.
using Edge = std::array<std::uint32_t, 4>;

std::uint32_t bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float value(std::uint32_t u) {
  float f = 0;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Every edge of the filled outline, each contour closed as the fill closes it.
std::vector<Edge> edges_of(const Path& path) {
  std::vector<Edge> edges;
  for (const std::vector<Point>& contour : path.contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const Point from = contour[i];
      const Point to = contour[(i + 1) % contour.size()];
      edges.push_back({bits(from.x), bits(from.y), bits(to.x), bits(to.y)});
    }
  }
  std::ranges::sort(edges);
  return edges;
}

}  // namespace

std::vector<Bounds> changed_fill_bands(const Path& before, const Path& after) {
  const std::vector<Edge> a = edges_of(before);
  const std::vector<Edge> b = edges_of(after);
  std::vector<Edge> changed;
  std::ranges::set_symmetric_difference(a, b, std::back_inserter(changed));
  // The vertical reach of each changed edge, joined where they meet.
  struct Band {
    Pixels top, bottom;
  };
  std::vector<Band> bands;
  for (const Edge& edge : changed) {
    const Pixels y0 = value(edge[1]);
    const Pixels y1 = value(edge[3]);
    bands.push_back({std::min(y0, y1), std::max(y0, y1)});
  }
  std::ranges::sort(bands, {}, &Band::top);
  std::vector<Band> joined;
  for (const Band& band : bands) {
    if (!joined.empty() && band.top <= joined.back().bottom) {
      joined.back().bottom = std::max(joined.back().bottom, band.bottom);
    } else {
      joined.push_back(band);
    }
  }
  // Across everything either outline covers, a pixel more above and below for the smoothed edges.
  Pixels left = std::numeric_limits<Pixels>::max(), right = std::numeric_limits<Pixels>::lowest();
  for (const Path* path : {&before, &after}) {
    for (const std::vector<Point>& contour : path->contours) {
      for (Point p : contour) left = std::min(left, p.x), right = std::max(right, p.x);
    }
  }
  std::vector<Bounds> out;
  for (const Band& band : joined) {
    out.push_back({{left - 1, band.top - 1}, {right - left + 2, band.bottom - band.top + 2}});
  }
  return out;
}

}  // namespace ui
