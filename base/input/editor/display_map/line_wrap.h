#pragma once

// Wrapping one line into rows: the wrap settings and the greedy fill that ends rows at line-break opportunities,
// or inside a word when none fits.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/input/editor/display_map/font_spans.h"
#include "base/input/editor/display_map/inline_metric.h"
#include "base/input/editor/display_map/line_item.h"
#include "base/input/editor/display_map/line_measurer.h"
#include "base/input/model/range.h"

namespace base::input::display_map::text_wrapper {

// How lines are cut into rows.
struct WrapSettings {
  std::optional<float> wrap_width;  // absent: every line is one row
  bool wrapping_indent = true;      // continuation rows are indented by the line's leading spaces
  std::span<const InlineMetric> metrics;
  const FontSpanList& fonts;  // where the text shows in another weight or style, by offsets of the text
};

// Leading spaces beyond this many do not indent continuation rows further.
inline constexpr std::size_t MAX_WRAP_INDENT = 256;

// What the fill of rows learns as it measures, kept from line to line of one wrap: the width of each ASCII byte and
// of any other byte, each row whose end it missed moving them halfway towards agreeing with the row's width, which
// tells where the next row likely ends and so where its search starts (rows of narrow letters hold more bytes than
// rows of wide ones). It decides how many measurements a row takes, never where the row ends.
class RowEstimate {
 public:
  // Takes `text` measured `width` wide.
  void learn(std::string_view text, float width);
  bool learnt() const { return width_per_byte_ > 0; }
  // How many bytes from the start of `text` fit in `available`, by the widths learnt.
  std::size_t fitting_bytes(std::string_view text, float available) const;

 private:
  std::array<float, 129> advance_{};  // the byte's own below 128, any other byte's at 128
  float width_per_byte_ = 0;          // of the text last learnt from; none learnt while 0
};

// Cuts one line (its text without the line break, starting at byte `start` of the whole text) into rows. Rows end
// at line-break opportunities that are grapheme boundaries where one fits, else inside a word at the last
// grapheme that fits; a row always holds at least one grapheme. Text is measured in the fonts it shows in. An
// `estimate` carried over the lines of a text spares measurements.
LineItem wrap_line(std::string_view line, std::size_t start, const WrapSettings& settings, LineMeasurer& measurer,
                   RowEstimate* estimate = nullptr);

// The line after an edit inside it, wrapped as `wrap_line` wraps it: `edited` is the range the edit replaced in the
// line as it was (relative to its start), `inserted_len` the length of what replaced it, `old` the old line's rows.
// The fill starts a little before the edit and stops once its rows line up with the old ones again, which follow,
// moved by the edit: typing in a long paragraph re-wraps the rows around the caret.
LineItem rewrap_line(const LineItem& old, std::string_view line, std::size_t start, ByteRange edited,
                     std::size_t inserted_len, const WrapSettings& settings, LineMeasurer& measurer);

// The grapheme boundary of the row `row` of a line nearest to `x`, as an offset into the line: the row's text is
// measured in the fonts it shows in, from the row's start, a continuation row starting after the width of the
// line's first `indent` bytes (its wrap indent). `line` starts at byte `start` of the whole text.
std::size_t closest_boundary_in_row(std::string_view line, std::size_t start, ByteRange row, std::size_t indent,
                                    float x, const FontSpanList& fonts, LineMeasurer& measurer);

// The platform's wrapping of a line that holds fixed-width elements: the same greedy fill, with each element one
// unbreakable unit that a row may end before or after.
std::vector<WrapBoundary> wrap_fragments(std::span<const WrapFragment> fragments, float wrap_width,
                                         LineMeasurer& measurer);

}  // namespace base::input::display_map::text_wrapper
