#pragma once

// Shaping the laid-out lines of a frame: each visible buffer line row by row as the soft-wrap index cut it, the
// placeholder's lines as the rows of one line, or a one-line input's whole text as one row.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/editor/display_map/line_layout.h"
#include "base/input/editor/display_map/text_wrapper.h"
#include "base/input/model/inline_tokens.h"
#include "base/input/model/range.h"
#include "lib/rope/rope.h"
#include "ui/text/text_system.h"

namespace base::input::element {

using display_map::text_wrapper::LineLayout;

// The rows [first, end) of a visible line that a frame shapes.
struct RowWindow {
  std::size_t first = 0;
  std::size_t end = 0;
  bool operator==(const RowWindow&) const = default;
};

// A frame that shapes only the rows near the view: each visible line's window of rows, and what shapes a row left
// out when a query reaches it (its text in the fonts the wrapper measured it in, in one colour).
struct PartialRows {
  std::span<const RowWindow> windows;  // parallel to the visible lines
  std::shared_ptr<ui::PlatformTextSystem> platform;
  ui::Font font;
  ui::Hsla color;
};

// The bytes of line `line` that the rows [window.first, window.end) show, with the line break when the window
// holds the line's last row.
ByteRange window_bytes(const rope::Rope& text, const display_map::text_wrapper::TextWrapper& wrapper, std::size_t line,
                       RowWindow window);

// The visible lines of `text` as the wrapper cut them into rows. `runs` describe the visible lines one after
// another, each with its line break, starting at the first of them; under `partial`, each line's window of rows
// alone (window_bytes). A masked text shows one "•" (three bytes) for each character, its line breaks included.
std::vector<LineLayout> shape_wrapped_lines(ui::TextSystem& text_system, float font_size, const rope::Rope& text,
                                            const display_map::text_wrapper::TextWrapper& wrapper,
                                            std::span<const std::size_t> lines, std::span<const ui::TextRun> runs,
                                            const std::optional<layout::WhitespaceIndicators>& indicators,
                                            bool masked = false, const PartialRows* partial = nullptr);

// The placeholder's lines as the rows of one laid-out line.
LineLayout shape_placeholder(ui::TextSystem& text_system, float font_size, std::string_view placeholder,
                             std::span<const ui::TextRun> runs,
                             const std::optional<layout::WhitespaceIndicators>& indicators);

// A one-line field's placeholder as one row no wider than `width`: one that does not fit is cut before an ellipsis,
// so that no word shows cut at the field's edge.
LineLayout shape_placeholder_row(ui::TextSystem& text_system, float font_size, std::string_view placeholder,
                                 std::span<const ui::TextRun> runs, float width,
                                 const std::optional<layout::WhitespaceIndicators>& indicators);

// A whole text as one row.
LineLayout shape_single_row(ui::TextSystem& text_system, float font_size, std::string_view text,
                            std::span<const ui::TextRun> runs,
                            const std::optional<layout::WhitespaceIndicators>& indicators);

// The chip width of a token, as the frame measured it.
using TokenWidth = std::function<float(const inline_tokens::InlineToken&)>;

// Where inline tokens show as chips: the tokens of the text (sorted by start), each chip's width, and the text
// offset at which the frame's runs begin.
struct TokenSlots {
  std::span<const inline_tokens::InlineTokenSpan> tokens;
  TokenWidth width_of;
  std::size_t runs_start = 0;
};

// The bytes [start, end) of `text` as one row: the text between tokens in shaped pieces, each token that starts
// in the row as a slot as wide as its chip.
display_map::inline_line::InputLine shape_token_row(ui::TextSystem& text_system, float font_size,
                                                    const rope::Rope& text, ByteRange row,
                                                    std::span<const ui::TextRun> runs, const TokenSlots& slots);

// The visible lines as the wrapper cut them into rows, each row as `shape_token_row` lays it out.
std::vector<LineLayout> shape_token_lines(ui::TextSystem& text_system, float font_size, const rope::Rope& text,
                                          const display_map::text_wrapper::TextWrapper& wrapper,
                                          std::span<const std::size_t> lines, std::span<const ui::TextRun> runs,
                                          const TokenSlots& slots,
                                          const std::optional<layout::WhitespaceIndicators>& indicators);

// Runs of one font and colour that cover `len` bytes.
std::vector<ui::TextRun> plain_runs(std::size_t len, const ui::Font& font, ui::Hsla color);

}  // namespace base::input::element
