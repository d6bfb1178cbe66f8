#pragma once

// How the text element turns the styles over its visible text into the runs it shapes: text decorations composed
// into highlights, highlights clipped to the laid-out lines, runs split for the input method's underline, and runs
// cut to one row and aligned to character boundaries.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/editor/decorations.h"
#include "base/input/model/range.h"
#include "ui/text/highlight.h"
#include "ui/text/text_run.h"

namespace base::input::element {

using Highlights = std::vector<ui::Highlight>;
using Runs = std::vector<ui::TextRun>;

// Lays every text decoration collection (in ascending id) that reaches into [visible_start, visible_end) over
// `highlights`, the highest id first; once anything is laid, the result covers the whole visible range. Absent
// when nothing was laid and the list is empty.
std::optional<Highlights> compose_decoration_collections(
    Highlights highlights, std::span<const std::vector<decorations::TextDecoration>* const> collections,
    std::size_t visible_start, std::size_t visible_end);

// Every highlight cut to the sorted, disjoint `ranges`, in the highlights' order.
Highlights clip_styles_to_ranges(const Highlights& highlights, std::span<const ByteRange> ranges);

// The run over [start, end) split where it meets the composing range, whose part takes `underline`; 0 to 3 runs.
Runs split_run_for_ime_underline(ui::TextRun run, ByteRange range, std::optional<ByteRange> composing,
                                 const ui::UnderlineStyle& underline);

// The runs covering [base + range.start, base + range.end) of a run list, cut to it.
Runs runs_for_range(std::span<const ui::TextRun> runs, std::size_t base, ByteRange range);

// Cuts ascending ranges out of one run list, each as `runs_for_range` would, walking the list only once.
class RunCutter {
 public:
  explicit RunCutter(std::span<const ui::TextRun> runs) : runs_(runs) {}
  // The runs covering [start, end); `start` never less than the last call's.
  Runs cut(std::size_t start, std::size_t end);

 private:
  std::span<const ui::TextRun> runs_;
  std::size_t index_ = 0;
  std::size_t at_ = 0;  // where runs_[index_] starts
};

// Each line of a placeholder with its runs.
struct PlaceholderLine {
  std::string text;
  Runs runs;
};
std::vector<PlaceholderLine> placeholder_line_runs(std::string_view placeholder, std::span<const ui::TextRun> runs);

// Runs whose ends fall inside a character are moved to its end, and runs left empty dropped. Absent when every
// end is already on a boundary.
std::optional<Runs> align_runs_to_char_boundaries(std::string_view text, std::span<const ui::TextRun> runs);

}  // namespace base::input::element
