/*
 * Turns a byte range of the laid-out text into drawable shapes in three steps: the range is
 * clipped and cut into rectangles row by row, the rectangles are grouped into touching stacks, and
 * each stack is walked as one closed outline. The filled and the stroked path share the grouping
 * and the walk and differ in how they place the points. Rectangles stay in content coordinates
 * until a path builder adds the caller's origin or shift. Nothing is kept between calls, so the
 * layout passed in must already hold its shaped lines.
 */
#include "base/input/element/range_paths.h"

#include <algorithm>
#include <cmath>

#include "ui/scene/path_builder.h"
#include "ui/text/line_layout.h"

namespace base::input::element {

// Offsets count bytes of the text as laid out, so callers with a masked text convert theirs first.
// With [10, 30) laid out, the range [5, 40) is cut to [10, 30); a collapsed range, or one wholly
// outside, gives none.
std::optional<std::vector<CornerQuad>> layout_range_corners(std::size_t start, std::size_t end,
                                                            const layout::LastLayout& layout) {
  start = std::max(start, layout.visible_range.start);
  end = std::min(end, layout.visible_range.end);
  if (start >= end) return std::nullopt;

  std::vector<CornerQuad> quads;
  float y = layout.first_line_top;
  const float h = layout.line_height;
  const std::size_t n = std::min(layout.row_start_offsets.size(), layout.lines->size());
  for (std::size_t i = 0; i < n && layout.row_start_offsets[i] < end; ++i) {
    const auto& line = (*layout.lines)[i];
    // Rows before the range are passed over by their ends, not walked: a paragraph has thousands.
    const std::size_t line_start = layout.row_start_offsets[i];
    // Only the rows the frame shaped are drawn: those of a long line far from the view are left out.
    const auto [shaped_first, shaped_end] = line.shaped_rows();
    const std::size_t skipped =
        std::max(start > line_start ? line.first_row_reaching(start - line_start) : 0, shaped_first);
    const float line_top = y;
    y += h * static_cast<float>(skipped);
    float align = 0;
    if (layout.text_align != ui::TextAlign::Left) {
      const float f = layout.text_align == ui::TextAlign::Center ? 0.5f : 1.0f;
      // The shift comes from the whole line's width, so its rows move together. In an element 300
      // wide a line of 200 moves 50 when centred and 100 when right-aligned; a line wider than the
      // element does not move.
      align = std::max(0.0f, (layout.element_width - line.width) * f);
    }
    std::size_t row_start = line_start + line.len_before(skipped);
    for (std::size_t k = skipped; k < shaped_end && row_start < end; ++k) {
      const auto& row = line.row(k);
      const std::size_t row_end = row_start + row.len;
      const float x_base = align + (k == 0 ? 0 : line.wrap_indent_x);
      const std::size_t lo = std::max(row_start, start);
      const std::size_t hi = std::min(row_end, end);
      // The line break belongs to no row, so it is handled at the line's last row. For a row of
      // bytes [10, 15), a range ending at 16 takes in the break; a range that starts at 15 has no
      // text here, yet still gets its space.
      const bool past_row = k + 1 == line.row_count() && start <= row_end && end > row_end;
      if (lo < hi || past_row) {
        std::vector<ui::XSpan> stretches = row.spans(std::min(row_end, lo) - row_start, hi - row_start);
        // The line break shows as one space width past the row's end edge: the left edge of a right-to-left row.
        if (past_row && row.right_to_left()) stretches.insert(stretches.begin(), {-layout.space_width, 0});
        if (past_row && !row.right_to_left()) stretches.push_back({row.width, row.width + layout.space_width});
        for (const ui::XSpan& stretch : ui::joined_spans(std::move(stretches))) {
          const float left = x_base + stretch.left;
          const float right = x_base + stretch.right;
          quads.push_back({ui::Point{left, y}, ui::Point{right, y}, ui::Point{right, y + h}, ui::Point{left, y + h}});
        }
      }
      y += h;
      row_start = row_end;
    }
    // Rows left unshaped, or passed over once the range has ended, still take up height. Counting
    // from the line's top over its full row count keeps the next line in its place.
    y = line_top + h * static_cast<float>(line.row_count());
  }
  if (quads.empty()) return std::nullopt;
  return quads;
}

namespace {

// The quads of a range cut into stacks that one outline each draws: rows of one quad that follow each other stay
// together; a row that the range crosses in several stretches (text of both directions) gives each its own.
std::vector<std::span<const CornerQuad>> outline_chains(std::span<const CornerQuad> quads) {
  std::vector<std::span<const CornerQuad>> chains;
  std::size_t chain = 0;  // where the open chain starts
  bool previous_alone = false;
  for (std::size_t i = 0; i < quads.size();) {
    std::size_t j = i + 1;  // the row's quads are [i, j)
    while (j < quads.size() && quads[j][0].y == quads[i][0].y) ++j;
    const bool alone = j == i + 1;
    // A row joins the open chain only when it and the row before are single quads and its top
    // equals that row's bottom exactly. The first row never reads i - 1, because previous_alone
    // starts false.
    if (!(alone && previous_alone && quads[i][0].y == quads[i - 1][3].y)) {
      if (i > chain) chains.push_back(quads.subspan(chain, i - chain));
      chain = i;
    }
    if (!alone) {
      // Moving `chain` past this row leaves no chain open. Rows of 1, 1, 2 and 1 quads thus give
      // four chains: the first two rows together, then three single quads.
      for (std::size_t k = i; k < j; ++k) chains.push_back(quads.subspan(k, 1));
      chain = j;
    }
    previous_alone = alone;
    i = j;
  }
  if (quads.size() > chain) chains.push_back(quads.subspan(chain));
  return chains;
}

}  // namespace

// Walks down the right edges and back up the left ones, stepping sideways where neighbouring rows
// differ. Right edges at 100 and then 60, meeting at y 20, give (100, 20), (60, 20). An empty list
// would make front() invalid and wrap the size() - 1 below.
std::vector<ui::Point> frame_outline_points(std::span<const CornerQuad> rows) {
  struct Rect {
    float left, top, right, bottom;
  };
  std::vector<Rect> rects;
  rects.reserve(rows.size());
  for (const CornerQuad& q : rows) rects.push_back({q[0].x, q[0].y, q[2].x, q[2].y});

  std::vector<ui::Point> points;
  auto emit = [&](float x, float y) { points.push_back({x, y}); };
  emit(rects.front().left, rects.front().top);
  emit(rects.front().right, rects.front().top);
  for (std::size_t i = 1; i < rects.size(); ++i) {
    const Rect& p = rects[i - 1];
    const Rect& c = rects[i];
    emit(p.right, p.bottom);
    emit(c.right, p.bottom);
    emit(c.right, c.bottom);
  }
  const Rect& last = rects.back();
  // With two or more rows the loop has already reached this corner; a single row has not.
  if (points.back() != ui::Point{last.right, last.bottom}) emit(last.right, last.bottom);
  emit(last.left, last.bottom);
  for (std::size_t i = rects.size() - 1; i >= 1; --i) {
    const Rect& c = rects[i];
    const Rect& p = rects[i - 1];
    emit(c.left, c.top);
    emit(p.left, c.top);
    emit(p.left, p.top);
  }
  if (points.back() != points.front()) points.push_back(points.front());
  return points;
}

std::optional<ui::Path> layout_match_range(std::size_t start, std::size_t end, const layout::LastLayout& layout,
                                           ui::Point origin) {
  const auto rows = layout_range_corners(start, end, layout);
  if (!rows) return std::nullopt;
  ui::PathBuilder builder = ui::PathBuilder::fill();
  const ui::Point shift{origin.x + layout.text_offset_x, origin.y};
  for (std::span<const CornerQuad> chain : outline_chains(*rows)) {
    const std::vector<ui::Point> points = frame_outline_points(chain);
    builder.move_to({points[0].x + shift.x, points[0].y + shift.y});
    for (std::size_t i = 1; i < points.size(); ++i) builder.line_to({points[i].x + shift.x, points[i].y + shift.y});
    builder.close();
  }
  auto path = builder.build(ui::Hsla{});
  if (!path) return std::nullopt;
  return std::move(*path);
}

std::optional<ui::Path> frame_path(std::vector<CornerQuad> rows, ui::Point shift, float scale, ui::Bounds mask) {
  // Written as a negated comparison so that a NaN scale is refused along with zero, before the
  // division below.
  if (rows.empty() || !(std::fabs(scale) > 0)) return std::nullopt;
  for (CornerQuad& q : rows) {
    q[0].x -= 1;
    q[3].x -= 1;
    q[1].x += 1;
    q[2].x += 1;
  }
  // Whole device pixels, at least one; a half rounds down.
  const float device = std::max(std::ceil(std::fabs(scale) - 0.5f), 1.0f);
  const float width = device / scale;
  // An odd stroke is centred in the middle of a pixel, an even one on a pixel boundary. At scale 1
  // the coordinate 10.2 snaps to 10.5; at scale 2, with a stroke of two pixels, it snaps to 10.
  const float off = static_cast<long>(device) % 2 == 1 ? 0.5f : 0.0f;
  auto snap = [&](float c) { return (std::round(c * scale - off) + off) / scale; };
  const float lo = mask.origin.x + width / 2;
  // Half the stroke is kept inside either edge. In a mask narrower than the stroke, `hi` rises to
  // `lo`, since std::clamp needs ordered bounds.
  const float hi = std::max(lo, mask.origin.x + mask.size.width - width / 2);
  ui::PathBuilder builder = ui::PathBuilder::stroke(width);
  for (std::span<const CornerQuad> chain : outline_chains(rows)) {
    const std::vector<ui::Point> points = frame_outline_points(chain);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const ui::Point p{std::clamp(snap(points[i].x + shift.x), lo, hi), snap(points[i].y + shift.y)};
      if (i == 0) {
        builder.move_to(p);
      } else {
        builder.line_to(p);
      }
    }
    builder.close();
  }
  auto path = builder.build(ui::Hsla{});
  if (!path) return std::nullopt;
  return std::move(*path);
}

}  // namespace base::input::element
