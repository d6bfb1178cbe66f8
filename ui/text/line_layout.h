#pragma once
// A line of text as a text system shaped it: glyphs to paint, and the x of every grapheme start to answer
// byte-offset and position queries. All indices are UTF-8 byte offsets into the line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/geometry.h"
#include "ui/text/font.h"

namespace ui {

// A line holds a glyph and a caret for about every character, so a long paragraph's layout is mostly these two
// lists: their byte offsets take 32 bits (a line of 4 GiB is far past anything laid out), which keeps a caret in
// 8 bytes and a glyph in 20, without padding.
using LineIndex = std::uint32_t;

struct ShapedGlyph {
  FontId font;
  std::uint32_t id = 0;
  Point position;       // baseline origin, relative to the line's start on its baseline
  LineIndex index = 0;  // the byte where the glyph's run of text starts (or its grapheme, where known)
  bool operator==(const ShapedGlyph&) const = default;
};

// Where a caret stands before the grapheme that starts at `index`.
struct Caret {
  LineIndex index = 0;
  Pixels x = 0;
  bool operator==(const Caret&) const = default;
};

// Where a grapheme's glyphs stand: `lead` at the edge where its text begins, `trail` where it ends, so that
// `lead` is right of `trail` in right-to-left text.
struct GlyphEdges {
  Pixels lead = 0;
  Pixels trail = 0;
  bool operator==(const GlyphEdges&) const = default;
  Pixels left() const { return lead < trail ? lead : trail; }
  Pixels right() const { return lead < trail ? trail : lead; }
};

// A stretch of a line between two x positions, left < right.
struct XSpan {
  Pixels left = 0;
  Pixels right = 0;
  bool operator==(const XSpan&) const = default;
};

// The stretches sorted from left to right, those that touch or overlap joined into one.
std::vector<XSpan> joined_spans(std::vector<XSpan> spans);

struct LineLayout {
  Pixels font_size = 0;
  Pixels width = 0;
  Pixels ascent = 0;
  Pixels descent = 0;
  std::size_t len = 0;
  std::vector<ShapedGlyph> glyphs;
  std::vector<Caret> carets;  // by ascending index, one per grapheme start
  // One per caret where the line does not show its characters left to right in the order of its text (it holds
  // right-to-left text or directional formatting); empty otherwise, where a grapheme stands from its caret to
  // the next one's. A caret where the direction changes may stand at the other run's edge, away from its glyph.
  std::vector<GlyphEdges> edges;
  bool right_to_left = false;  // the line's own direction: its start is at its right edge
  // Where the caret after the last grapheme stands, when the text system knows; else at the end edge (the
  // right edge, or the left of a right-to-left line). A right-to-left line that ends in English or digits ends
  // inside the line.
  std::optional<Pixels> end_caret;

  // The x of the first grapheme starting at or after `index`; the width when there is none. Widths are
  // differences of these, whatever the line's direction.
  Pixels x_for_index(std::size_t index) const;
  // Where the caret at `index` is drawn: x_for_index, but the line's end where its end caret stands.
  Pixels caret_x(std::size_t index) const;
  // Where the glyphs of the bytes [start, end) show, from left to right, touching stretches joined: one stretch in
  // a run of one direction, several where the bytes cross a change of direction; none for an empty range.
  std::vector<XSpan> spans(std::size_t start, std::size_t end) const;
  // The start of the grapheme under `x`; the length at the right edge; nothing left of 0 or right of the width.
  std::optional<std::size_t> index_for_x(Pixels x) const;
  // The caret position nearest to `x`: in the half of a grapheme where its text begins, its start, in the other
  // half its end. Left of the line its start (its end when right to left); right of it its end (its start).
  std::size_t closest_index_for_x(Pixels x) const;
};

// The line's x_for_index for indices that mostly grow, each found by walking on from the last rather than by a
// search of the whole line: measuring or wrapping a long paragraph asks for every break opportunity in order.
class CaretWalk {
 public:
  explicit CaretWalk(const LineLayout& line) : line_(&line) {}
  Pixels x_for_index(std::size_t index);

 private:
  const LineLayout* line_;
  std::size_t at_ = 0;  // the caret of the last answer
};

// The width of the bytes [start, end) of the line laid out from `text`, without the spaces and tabs that end them
// (they may hang past a wrap width).
Pixels trimmed_width(const LineLayout& line, std::string_view text, std::size_t start, std::size_t end);
// The same, with the x of `start` and of the trimmed end found by `from` and `to`.
Pixels trimmed_width(CaretWalk& from, CaretWalk& to, std::string_view text, std::size_t start, std::size_t end);

}  // namespace ui
