/*
 * Lays out and paints an input's text, from a one-line field to a code editor, once a frame.
 * request_layout asks for the box; prepaint wraps, shapes and places everything into a
 * PrepaintState kept in state_; paint draws that state and commits its bounds, layout and scroll
 * back to the input. The input is the state these passes share, and each step of prepaint reads
 * what earlier ones stored there, so their order matters. A scroll chosen before painting waits in
 * pending_scroll_offset until the commit. Editor features are compiled in under M::EDITOR.
 */
#include "base/input/element/text_element.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "base/input/editing/text_input_client.h"
#include "base/input/editor/decoration_fonts.h"
#include "base/input/editor/diagnostics/diagnostic_highlights.h"
#include "base/input/editor/display_map/text_system_measurement.h"
#include "base/input/element/editor_scrollbar.h"
#include "base/input/element/frame_highlights.h"
#include "base/input/element/indent_guides.h"
#include "base/input/element/language_highlights.h"
#include "base/input/element/line_shaping.h"
#include "base/input/element/range_paths.h"
#include "base/input/element/token_chips.h"
#include "base/input/element/window_listeners.h"
#include "base/input/lsp/features.h"
#include "base/input/mask/masked_text.h"
#include "base/input/movement/caret_follow.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/tokens/token_chip_input.h"
#include "ui/element/canvas.h"
#include "ui/element/div.h"
#include "ui/panic.h"
#include "ui/scene/path_builder.h"

namespace base::input::element {

namespace detail {

// The number of decimal digits of n.
inline std::size_t decimal_digits(std::size_t n) {
  // Counting starts at one, so 0 has one digit; 120 is divided twice, to 12 and then 1, and has
  // three.
  std::size_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

inline ui::Hsla halved_if(ui::Hsla color, bool disabled) { return disabled ? color.opacity(0.5f) : color; }

// How far a centred or right-aligned text moves right within the text bounds; never left.
inline float alignment_shift(const PrepaintState& s) {
  // Content 340 wide in a view of 300 moves 20 when centred and 40 when right-aligned. Content
  // narrower than the view gives a negative difference, which the final max turns into 0.
  if (s.last_layout.text_align == ui::TextAlign::Left) return 0;
  float shift = s.scroll_size.width - s.text_bounds.size.width;
  if (s.last_layout.text_align == ui::TextAlign::Center) shift /= 2;
  return std::max(shift, 0.0f);
}

// The buffer lines in view at the input's scroll position; a one-line input always shows its one line.
template <kind::InputModeKind M>
VisibleRange visible_lines(const state::InputBaseState<M>& input, float line_height, float height) {
  if constexpr (M::EDITOR) {
    // A pending offset wins over the handle's, which does not receive it until commit runs at the
    // end of paint. Reading the handle alone would choose lines for the position being left.
    const float scroll_y =
        input.pending_scroll_offset ? input.pending_scroll_offset->y : input.scroll_handle.offset().y;
    return calculate_visible_range(input.display_map, scroll_y, input.mode.is_auto_grow(), line_height, height,
                                   input.padding.top, input.padding.bottom);
  } else {
    return VisibleRange{{0}, 0, 1, 0};
  }
}

// Whether this frame's metrics change the rows' heights or where they break, as the wrapper and the last frame
// hold them.
template <kind::InputModeKind M>
bool rows_change(const display_map::text_wrapper::TextWrapper& wrapper, const state::InputBaseState<M>& input,
                 const FrameMetrics& m) {
  // Must be asked before the wrapper is given the new settings, or the comparisons would find no
  // difference. The line height is not part of the wrapper's settings here, so it is compared with
  // the last painted layout, and before a first paint it counts as unchanged.
  return wrapper.font() != m.font || wrapper.font_size() != m.font_size || wrapper.wrap_width() != m.wrap_width ||
         wrapper.wrapping_indent() != input.wrapping_indent ||
         (input.last_layout && input.last_layout->line_height != m.line_height);
}

// The room the editor scrolls past its last row: the owner's row count, or half the view.
template <kind::InputModeKind M>
float bottom_space(const state::InputBaseState<M>& input, ui::Bounds bounds, float line_height) {
  // A view 400 high with rows of 20 leaves 200 below the text; one only 80 high leaves 60, as
  // three rows are the least. An owner's count replaces both, and a count of zero leaves no room
  // at all.
  return input.bottom_space_rows ? line_height * static_cast<float>(*input.bottom_space_rows)
                                 : std::max(bounds.size.height / 2, 3 * line_height);
}

// From the start of the first line in view to the end of the last.
template <kind::InputModeKind M>
ByteRange visible_bytes(const state::InputBaseState<M>& input, const VisibleRange& visible) {
  // The last line's break is not included; code that needs it adds it. Without visible lines the
  // range is empty, as front() and back() would have nothing to read.
  if (visible.lines.empty()) return {};
  return {input.text.line_start(visible.lines.front()), input.text.line_end(visible.lines.back())};
}

// The built-in fold chevron: a stroked "v" for an open line, a ">" for a folded one, in the current text colour,
// drawn from a 24 × 24 design over the canvas bounds.
inline ui::Canvas fold_chevron(bool folded) {
  return ui::Canvas(nullptr,
                    [folded](ui::Bounds b, ui::Frame& frame) {
                      // One factor, taken from the width, scales both axes. At the 14 px size set
                      // below it is 14 / 24, so the design's stroke of 2 becomes a little under
                      // 1.2 px.
                      const float k = b.size.width / 24;
                      auto at = [&](float x, float y) { return ui::Point{b.origin.x + x * k, b.origin.y + y * k}; };
                      ui::PathBuilder path = ui::PathBuilder::stroke(2 * k, true);
                      if (folded) {
                        path.move_to(at(9, 18)).line_to(at(15, 12)).line_to(at(9, 6));
                      } else {
                        path.move_to(at(6, 9)).line_to(at(12, 15)).line_to(at(18, 9));
                      }
                      if (auto built = path.build(frame.text_style().color)) frame.scene().insert(std::move(*built));
                    })
      .size(ui::px(14));
}

}  // namespace detail

template <kind::InputModeKind M>
template <class F>
void TextElement<M>::update(ui::Frame& frame, F&& f) {
  // Later steps rely on what `f` changed, so an update that returns without having called it stops
  // here rather than letting layout go on with old state.
  bool done = false;
  input_.update(frame.app(), [&](State& input, Cx& cx) {
    f(input, cx);
    done = true;
  });
  if (!done) ui::panic("the text element's update of its input did not run");
}

template <kind::InputModeKind M>
ui::LayoutId TextElement<M>::request_layout(ui::Frame& frame) {
  const State& input = read(frame);
  const float line_height = frame.text_style().line_height_px(frame.rem_size());
  ui::Style style;
  style.width = ui::Length::percent(100);
  // An editor fills the height it is offered and asks for at least its rows; a one-line field is
  // exactly one line high. Auto-grow caps its rows first: 12 rows with a maximum of 8, at 20 px,
  // ask for 160. Modes other than these two keep the single row set at the start, and a count of
  // zero still asks for one.
  if constexpr (M::EDITOR) {
    std::size_t rows = 1;
    if (const auto* plain = std::get_if<mode::Plain>(&input.mode.kind())) rows = plain->rows;
    if (const auto* grow = std::get_if<mode::AutoGrow>(&input.mode.kind())) rows = std::min(grow->rows, grow->max_rows);
    style.height = ui::Length::percent(100);
    style.flex_grow = 1;
    style.min_height = ui::Length::px(line_height * static_cast<float>(std::max<std::size_t>(rows, 1)));
  } else {
    style.height = ui::Length::px(line_height);
  }
  return frame.layout_engine().request_layout(style, {});
}

template <kind::InputModeKind M>
FrameMetrics TextElement<M>::measure(const State& input, ui::Bounds bounds, ui::Frame& frame) const {
  const ui::TextStyle& style = frame.text_style();
  FrameMetrics m;
  m.font = style.font();
  m.font_size = style.font_size_px(frame.rem_size());
  m.line_height = style.line_height_px(frame.rem_size());
  const auto space = plain_runs(1, m.font, ui::black());
  m.space_width = frame.text_system().shape_line(" ", m.font_size, space).width();

  // Between three and seven digits: 42 lines get a column of 3, 12345 lines one of 5.
  // layout_line_numbers caps its labels at seven digits to match, and pads them to this width.
  m.number_width = std::min<std::size_t>(std::max<std::size_t>(detail::decimal_digits(input.text.line_count()), 3), 7);
  m.gutter_width = M::EDITOR ? 6 : 0;
  if (const mode::CodeEditor* editor = input.mode.code_editor()) {
    if (editor->line_numbers) {
      // The number column is as wide as this many plus signs in the text's font, with 6 px added.
      // It depends on the digit count and not on which numbers are in view, so scrolling does not
      // move the text.
      const std::string pluses(m.number_width, '+');
      m.gutter_width =
          frame.text_system().shape_line(pluses, m.font_size, plain_runs(pluses.size(), m.font, ui::black())).width() +
          6;
    }
    // Room for the chevrons, which layout_fold_icons lays out in a box of this same width. Numbers
    // 24 wide with folding make a gutter of 24 + 6 + 18 = 48.
    if (editor->folding) m.gutter_width += 18;
  }
  // The 10 px kept free on the right are added again to the content width in prepaint. A field 400
  // wide with a gutter of 48 leaves 342 for text.
  const float text_area = bounds.size.width - m.gutter_width - 10;
  // A plain field draws its text as one row, so it never wraps: a text wider than the field scrolls sideways.
  if (input.soft_wrap && M::EDITOR) m.wrap_width = text_area;
  // A width with no room would put every character on a row of its own, shaping each; such a frame keeps the
  // rows it has until there is room again.
  if (m.wrap_width && *m.wrap_width <= 0) m.wrap_width = input.display_map.wrapper().wrap_width();
  // At least one pixel, because measure_tokens uses this as the upper limit of a chip's width,
  // whose lower limit is 1.
  m.text_width = std::max(text_area, 1.0f);
  m.view_width = std::max(bounds.size.width - m.gutter_width, 0.0f);
  return m;
}

// The runs must cover, in order, just the bytes that shape_lines is going to shape: the
// placeholder, the bullets, or the visible lines with their breaks. A case added in one of the two
// methods needs its counterpart in the other, or styles slide along the text.
template <kind::InputModeKind M>
Runs TextElement<M>::frame_runs(const State& input, const VisibleRange& visible, ByteRange visible_bytes,
                                std::span<const RowWindow> windows, ui::Frame& frame) const {
  const ui::TextStyle& style = frame.text_style();
  const bool empty = input.text.len() == 0;
  const ui::Hsla display = detail::halved_if(empty ? input.editor_style.muted_foreground : style.color, input.disabled);
  const ui::UnderlineStyle ime{display, 1, false};
  std::optional<ByteRange> composing;
  if (input.marked_range) composing = ByteRange{input.marked_range->start, input.marked_range->end};

  Runs runs;
  auto append = [&](ui::TextRun run, ByteRange range) {
    // Most frames compose nothing: the run goes in as it is.
    if (!composing) {
      // Runs without length are dropped, so an empty line range adds nothing to the list.
      if (run.len > 0) runs.push_back(std::move(run));
      return;
    }
    for (ui::TextRun& piece : split_run_for_ime_underline(std::move(run), range, composing, ime))
      runs.push_back(std::move(piece));
  };
  if (empty) {
    append(plain_runs(placeholder_.size(), style.font(), display)[0], {0, placeholder_.size()});
    return runs;
  }
  // A masked text shows bullets alone, the line breaks of the visible lines included, and nothing styles them.
  if (input.masked) {
    // The composition is moved into bullet offsets before `append` runs. The lambda holds
    // `composing` by reference, so it sees the new values.
    if (composing) composing = {input.laid_out_offset(composing->start), input.laid_out_offset(composing->end)};
    const std::size_t all = input.laid_out_offset(input.text.len());
    // The added 3 bytes are the bullet that stands for the last visible line's break. For "ab\ncd"
    // with only the first line in view, [0, 2) becomes [0, 6) and then [0, 9) of 15; at the text's
    // end, where no break follows, `all` stops it.
    const ByteRange shown = M::EDITOR ? ByteRange{input.laid_out_offset(visible_bytes.start),
                                                  std::min(input.laid_out_offset(visible_bytes.end) + 3, all)}
                                      : ByteRange{0, all};
    append(plain_runs(shown.end - shown.start, style.font(), display)[0], shown);
    return runs;
  }
  // The visible lines, each with its line break; a one-line field's one line is its whole text.
  std::vector<ByteRange> line_ranges;
  if constexpr (M::EDITOR) {
    for (std::size_t i = 0; i < visible.lines.size(); ++i) {
      const std::size_t line = visible.lines[i];
      if (windows.empty()) {
        // One byte past the line's end takes in its break; the last line of the text has none, so
        // the text's length is the limit.
        line_ranges.push_back({input.text.line_start(line), std::min(input.text.line_end(line) + 1, input.text.len())});
      } else {
        line_ranges.push_back(window_bytes(input.text, input.display_map.wrapper(), line, windows[i]));
      }
    }
    // Only the shaped rows are styled: a long paragraph's decorations are read where they show.
    if (!windows.empty() && !line_ranges.empty()) visible_bytes = {line_ranges.front().start, line_ranges.back().end};
  } else {
    line_ranges.push_back({0, input.text.len()});
  }
  std::optional<Highlights> highlights = frame_highlights(input, visible, visible_bytes, line_ranges);
  // A highlighter answers for whole lines, which the windows cut.
  if (highlights && !windows.empty()) highlights = clip_styles_to_ranges(*highlights, line_ranges);
  if (!highlights) {
    // With nothing to style, one plain run still goes in for each line, so the total length stays
    // what shaping expects.
    for (const ByteRange& range : line_ranges)
      append(plain_runs(range.end - range.start, style.font(), display)[0], range);
    return runs;
  }
  runs.reserve(highlights->size());
  for (const ui::Highlight& h : *highlights) {
    // Lengths are unsigned: an inverted highlight would wrap to a huge number, so it counts as
    // zero bytes instead.
    ui::TextRun run = ui::highlighted_run(style, h.style, h.end > h.start ? h.end - h.start : 0);
    run.color = detail::halved_if(run.color, input.disabled);
    append(std::move(run), {h.start, h.end});
  }
  return runs;
}

template <kind::InputModeKind M>
std::optional<Highlights> TextElement<M>::frame_highlights(const State& input, const VisibleRange& visible,
                                                           ByteRange visible_bytes,
                                                           std::span<const ByteRange> line_ranges) const {
  // The styles are gathered first and composed in one go at the end. `reaching` and `lists` are
  // declared out here because the styles refer to them and they have to outlive the composing.
  FrameStyles styles;
  styles.visible = visible_bytes;
  styles.lines = line_ranges;
  std::vector<std::vector<decorations::TextDecoration>> reaching;
  std::vector<const std::vector<decorations::TextDecoration>*> lists;
  if constexpr (M::EDITOR) {
    for (const auto& [id, collection] : input.extras.text_decorations.collections())
      reaching.push_back(collection.reaching(line_ranges));
    // Pointers are taken in a second pass, once `reaching` has its final size; growing it would
    // move its elements and leave earlier pointers dangling.
    for (const auto& list : reaching) lists.push_back(&list);
  }
  styles.decorations = lists;
  // Syntax, semantic tokens, the definition link and diagnostics style the text only under a highlighter.
  if (const mode::CodeEditor* editor = input.mode.code_editor();
      editor != nullptr && editor->highlighter->has_highlighter()) {
    const highlighting::InputEditorStyle& colours = input.editor_style;
    {
      // The inner block ends the mutable borrow as soon as the syntax styles have been read,
      // before diagnostics and the editor's other styles are collected.
      auto highlighter = editor->highlighter->borrow_mut();
      styles.syntax = highlight_lines(input.text, visible.lines, M::EDITOR, [&](ByteRange range) {
        return (*highlighter)->highlights(range.start, range.end, input.text, *colours.highlight_styles);
      });
    }
    styles.diagnostics = diagnostic_underlines(diagnostics::diagnostic_highlights(
        editor->diagnostics, visible_bytes,
        {colours.diagnostic_warning, colours.diagnostic_info, colours.diagnostic_hint, colours.diagnostic_error}));
    if constexpr (M::EDITOR) {
      styles.semantic = semantic_highlights(input, visible_bytes);
      styles.link = definition_link_highlight(input);
    }
  }
  std::optional<Highlights> highlights = compose_frame_highlights(styles);
  if constexpr (M::EDITOR) {
    if (!visible.lines.empty()) {
      // Applied last and outside the highlighter branch, so colour swatches affect the text over
      // them even in an input with no highlighter, and on top of whatever styles were composed.
      highlights = over_swatches(std::move(highlights),
                                 colour_segments(input, visible.lines.front(), visible.lines.back()), line_ranges);
    }
  }
  return highlights;
}

template <kind::InputModeKind M>
std::optional<layout::WhitespaceIndicators> TextElement<M>::whitespace_indicators(const State& input,
                                                                                  const FrameMetrics& m,
                                                                                  ui::Frame& frame) const {
  if (!input.show_whitespace) return std::nullopt;
  const ui::Hsla color = input.editor_style.whitespace.value_or(input.editor_style.muted_foreground);
  auto mark = [&](std::string_view glyph) {
    // Both marks are shaped at the frame's font size and handed to the line layouts, rather than
    // shaped for each blank in the text. The colour falls back to the muted foreground when the
    // style sets none.
    return frame.text_system().shape_line(glyph, m.font_size, plain_runs(glyph.size(), m.font, color));
  };
  return layout::WhitespaceIndicators{mark("•"), mark("→")};
}

template <kind::InputModeKind M>
float TextElement<M>::longest_width(const State& input, const FrameMetrics& m, ui::Frame& frame) const {
  // With soft wrap the wrap width itself stands for the longest line, and nothing is measured.
  // With chips the answer comes from the token cache, because the plain text's width would leave
  // out the chips; before that cache exists it is 0.
  if (m.wrap_width) return *m.wrap_width;
  if (shows_chips(input)) return input.token_layout_cache ? input.token_layout_cache->widest_line_width() : 0.0f;
  const auto& summary = input.display_map.wrapper().lines().summary();
  if (input.masked) {
    // Measured as shown, and not kept: the key cannot tell the bullets from the text.
    const std::string shown = bullets_for(input.text.line(summary.longest_line));
    return frame.text_system().shape_line(shown, m.font_size, plain_runs(shown.size(), m.font, ui::black())).width();
  }
  // Every edit raises the version, so a line of the same length with other letters is measured again.
  LongestLineKey key{std::nullopt, m.font, input.text_version, summary.longest_line, summary.longest_len, m.font_size};
  // One measurement serves as long as the font, size, text version and longest line stay the same,
  // so scrolling and caret moves do not shape that line again.
  if (input.longest_line_cache && input.longest_line_cache->first == key) return input.longest_line_cache->second;
  const std::string line = input.text.line(summary.longest_line);
  const float width =
      frame.text_system().shape_line(line, m.font_size, plain_runs(line.size(), m.font, ui::black())).width();
  input.longest_line_cache = std::make_pair(key, width);
  return width;
}

// Returns one window for each visible line, in the same order, or an empty list when all of them
// are to be shaped whole. Callers test for the empty list, so it must never mean that there is
// nothing to shape.
template <kind::InputModeKind M>
std::vector<RowWindow> TextElement<M>::row_windows(const State& input, const VisibleRange& visible, float scroll_y,
                                                   ui::Bounds bounds, float h) const {
  if constexpr (!M::EDITOR) {
    (void)input, (void)visible, (void)scroll_y, (void)bounds, (void)h;
    return {};
  } else {
    // Lines shown another way than as their wrapped rows are shaped whole, and so is a line that aligns its rows
    // by the widest of them.
    if (input.text.len() == 0 || input.masked || shows_chips(input) || input.text_align != ui::TextAlign::Left ||
        !(h > 0)) {
      return {};
    }
    // The band reaches beyond the view on both sides by this margin, so small scrolls stay within
    // shaped rows. With a view of 400, rows of 20 and no padding it is 480; scrolled to 10000, the
    // band runs from 9520 to 10880. A line at the top with 3000 rows then has the window [476,
    // 544).
    const float margin = bounds.size.height + input.padding.top + input.padding.bottom + 4 * h;
    const float band_top = -scroll_y - margin;
    const float band_bottom = -scroll_y + bounds.size.height + margin;
    const auto& wrapper = input.display_map.wrapper();
    std::vector<RowWindow> windows;
    bool cut = false;
    for (const std::size_t line : visible.lines) {
      // Display rows leave out folded lines, so this is the line's place in content coordinates.
      // The scroll offset grows negative downwards, hence the sign changes in the band.
      const float top = h * static_cast<float>(input.display_map.buffer_line_to_display_row(line));
      const auto rows = static_cast<float>(wrapper.rows_before_line(line + 1) - wrapper.rows_before_line(line));
      // Rounding outwards keeps rows that the band only touches. `end` is clamped from `first` up,
      // so a window never inverts: a line above the band gets [rows, rows), one below it [0, 0).
      const float first = std::clamp(std::floor((band_top - top) / h), 0.0f, rows);
      const float end = std::clamp(std::ceil((band_bottom - top) / h), first, rows);
      cut |= first > 0 || end < rows;
      windows.push_back({static_cast<std::size_t>(first), static_cast<std::size_t>(end)});
    }
    // When no line loses a row the list is dropped, and the frame takes the simpler path of whole
    // lines.
    if (!cut) windows.clear();
    return windows;
  }
}

// Replaces last.lines with freshly shaped ones and touches no other field of the layout, which is
// why prepaint can call it a second time with other windows. Its cases are tested in the order
// frame_runs uses: empty, masked, chips, plain.
template <kind::InputModeKind M>
void TextElement<M>::shape_lines(const State& input, const VisibleRange& visible, ByteRange visible_bytes,
                                 std::span<const RowWindow> windows, const FrameMetrics& m, layout::LastLayout& last,
                                 ui::Frame& frame) const {
  const Runs runs = frame_runs(input, visible, visible_bytes, windows, frame);
  const auto indicators = whitespace_indicators(input, m, frame);
  layout::LastLayout::Lines lines;
  if (input.text.len() == 0) {
    if constexpr (M::EDITOR) {
      lines.push_back(shape_placeholder(frame.text_system(), m.font_size, placeholder_.view(), runs, indicators));
    } else {
      lines.push_back(
          shape_placeholder_row(frame.text_system(), m.font_size, placeholder_.view(), runs, m.view_width, indicators));
    }
  } else if (input.masked) {
    if constexpr (M::EDITOR) {
      // Whitespace marks are left out for a masked text, in both kinds of input, since they would
      // show where its spaces are.
      lines = shape_wrapped_lines(frame.text_system(), m.font_size, input.text, input.display_map.wrapper(),
                                  visible.lines, runs, std::nullopt, true);
    } else {
      lines.push_back(
          shape_single_row(frame.text_system(), m.font_size, bullets_for(input.text.to_string()), runs, std::nullopt));
    }
  } else if (shows_chips(input)) {
    // measure_tokens fills this cache earlier in prepaint; shaping has no widths for the slots
    // without it.
    if (!input.token_layout_cache) ui::panic("tokens measured before shaping");
    const token_presentation::TokenLayoutCache& cache = *input.token_layout_cache;
    // Widths come from the cache and not from the chip elements, so a row is laid out with the
    // widths the wrapper was given. A token without a cached width gets a slot of 0. An editor's
    // runs begin at its first visible byte, a field's at 0.
    const TokenSlots slots{input.inline_tokens->spans(),
                           [&cache](const inline_tokens::InlineToken& t) { return cache.width_of(t).value_or(0.0f); },
                           M::EDITOR ? visible_bytes.start : 0};
    if constexpr (M::EDITOR) {
      lines = shape_token_lines(frame.text_system(), m.font_size, input.text, input.display_map.wrapper(),
                                visible.lines, runs, slots, indicators);
    } else {
      auto row = shape_token_row(frame.text_system(), m.font_size, input.text, {0, input.text.len()}, runs, slots);
      lines.push_back(LineLayout().inline_lines({std::move(row)}).with_whitespaces(indicators));
    }
  } else if constexpr (M::EDITOR) {
    std::optional<PartialRows> partial;
    if (!windows.empty()) {
      // The shared platform handle, font and colour travel with the windows because a row left out
      // now may be shaped later, when something asks for a position in it.
      partial = PartialRows{windows, frame.text_system().shared_platform(), m.font,
                            detail::halved_if(frame.text_style().color, input.disabled)};
    }
    lines = shape_wrapped_lines(frame.text_system(), m.font_size, input.text, input.display_map.wrapper(),
                                visible.lines, runs, indicators, false, partial ? &*partial : nullptr);
  } else {
    lines.push_back(shape_single_row(frame.text_system(), m.font_size, input.text.to_string(), runs, indicators));
  }
  // Held through a shared pointer to const, so copying the layout into the input at commit shares
  // the shaped lines instead of duplicating them.
  last.lines = std::make_shared<const layout::LastLayout::Lines>(std::move(lines));
}

// The steps build on each other. Wrapping settles the rows, the chip widths may break them anew,
// the scroll and the visible lines are chosen on those rows, and shaping follows. The carets then
// settle the scroll offset, from which paths, hitboxes, chevrons and chips take their origin, so
// these come last.
template <kind::InputModeKind M>
void TextElement<M>::prepaint(ui::Bounds bounds, ui::Frame& frame) {
  PrepaintState out;
  FrameMetrics m = measure(read(frame), bounds, frame);

  // The soft-wrap index learns the text, the font and the wrap width.
  display_map::text_wrapper::TextSystemMeasurement measurement(frame.text_system().platform());
  update(frame, [&](State& input, Cx&) {
    // Edits follow the text at once through the window's text system, which the kept measurement holds on to
    // (and which is taken anew when the window's changes); the rows catch up with any edit that did not.
    const auto* kept =
        dynamic_cast<const display_map::text_wrapper::TextSystemMeasurement*>(input.display_map.measurement());
    // A measurement of some other type makes the cast give null and is left in place; only one of
    // this type that belongs to another platform text system is replaced.
    if (!input.display_map.has_measurement() ||
        (kept != nullptr && !kept->measures_with(frame.text_system().platform()))) {
      input.display_map.set_measurement(
          std::make_shared<display_map::text_wrapper::TextSystemMeasurement>(frame.text_system().shared_platform()));
    }
    input.display_map.catch_up(input.text, measurement);
    if constexpr (M::EDITOR) {
      // Rows are measured in the weights and styles the decorations show them in; the rows of an edit still
      // waiting are wrapped in them: a paste is wrapped once.
      decorations::follow_decoration_fonts(input.display_map, input.extras.text_decorations, input.masked, measurement);
    }
    auto& wrapper = input.display_map.wrapper();
    // Rows of another height, or broken anew, hold the view where it stood on the rows before them: the scroll in
    // pixels would show another part of the text.
    std::optional<state::ScrollAnchor> anchor;
    // The anchor is taken while the wrapper still has the old rows and put back after the new ones
    // exist. On the first frame there are no earlier rows to hold on to.
    if (wrapper.initialized() && detail::rows_change(wrapper, input, m)) {
      anchor = state::scroll_anchor(input);
    } else if (wrapper.initialized() && input.last_layout && bounds.size.height < input.input_bounds.size.height) {
      // A view grown shorter (a band below it grew) keeps the caret's row that showed in it, rather than leave it
      // under the band.
      anchor = state::scroll_anchor(input);
      // A caret row that still fits needs no holding. With a height of 200, no padding and rows of
      // 20, a row whose top is at 180 lets the anchor go, while one at 190 would be cut and keeps
      // it.
      if (anchor && (!anchor->caret || anchor->top <= input.padding.top + bounds.size.height - m.line_height)) {
        anchor.reset();
      }
    }
    wrapper.set_font(m.font, m.font_size, measurement);
    wrapper.set_wrap_width(m.wrap_width, measurement);
    wrapper.set_wrapping_indent(input.wrapping_indent, measurement);
    // Comes after the setters, so the first wrap of the text is already made with this frame's
    // font, width and indent.
    if (!wrapper.initialized()) wrapper.initialize(input.text, measurement);
    // Display rows are derived from the wrapper's rows, so they are refreshed after the wrapper
    // changes and before the anchor is turned back into a scroll offset.
    input.display_map.refresh_folds();
    if (anchor) state::hold_scroll_anchor(input, *anchor, bounds.size, m.line_height);
  });
  // Comes after wrapping, which gives the lines to look for tokens in, and before any scroll is
  // worked out, because chip widths can change where rows break.
  measure_tokens(bounds, m, frame);
  if constexpr (M::EDITOR) {
    // A scroll asked for after an edit is measured on the rows just wrapped, in this frame's bounds, before the
    // rows in view are chosen.
    if (read(frame).scroll_after_layout) {
      update(frame, [&](State& input, Cx&) { state::scroll_after_layout(input, bounds.size, m.line_height); });
    }
  }

  if constexpr (M::EDITOR) {
    // The rows in view and a screen around them are measured before they are laid out; the rest keep their
    // estimates until a view or a lookup reaches them.
    update(frame, [&](State& input, Cx&) {
      const ui::Point scroll =
          input.pending_scroll_offset ? *input.pending_scroll_offset : input.scroll_handle.offset();
      const float y = scroll_onto_measured_rows(input.display_map, scroll.y, input.mode.is_auto_grow(), m.line_height,
                                                bounds.size.height, input.padding.top, input.padding.bottom,
                                                detail::bottom_space(input, bounds, m.line_height));
      // Stored as pending and not written to the handle: the steps below look at the pending
      // offset first, and commit passes the final one on.
      if (y != scroll.y) input.pending_scroll_offset = ui::Point{scroll.x, y};
    });
  }

  const State& input = read(frame);
  const float h = m.line_height;
  // Asked again here, after the wrap, the chips and the scroll have settled. Ranges worked out
  // earlier in this method's calls may name other lines.
  const VisibleRange visible = detail::visible_lines(input, h, bounds.size.height);
  const ByteRange visible_bytes = detail::visible_bytes(input, visible);

  layout::LastLayout& last = out.last_layout;
  last.visible_rows = visible.lines;
  // These are offsets in the text as laid out. In a masked text a line that starts at the third
  // character starts at byte 6, whatever those characters take up in the buffer.
  for (std::size_t line : visible.lines)
    last.row_start_offsets.push_back(input.laid_out_offset(input.text.line_start(line)));
  last.wrap_width = m.wrap_width;
  last.visible_line_range = {visible.start, visible.end};
  last.visible_range = {input.laid_out_offset(visible_bytes.start), input.laid_out_offset(visible_bytes.end)};
  last.first_line_top = visible.top;
  last.line_height = h;
  last.text_offset_x = m.gutter_width;
  last.space_width = m.space_width;
  last.element_width = bounds.size.width;
  last.wrapping_indent = input.wrapping_indent;
  last.text_align = input.text_align;
  last.text = input.text;
  last.text_version = input.text_version;
  last.wrap_rows = input.display_map.wrapper().row_count();

  const float scroll_y = input.pending_scroll_offset ? input.pending_scroll_offset->y : input.scroll_handle.offset().y;
  // Chosen for the scroll as it stands before the carets are placed, which may still move it; the
  // check after layout_carets deals with that.
  std::vector<RowWindow> windows = row_windows(input, visible, scroll_y, bounds, h);
  shape_lines(input, visible, visible_bytes, windows, m, last, frame);

  // The content size used for scrolling.
  const float longest = longest_width(input, m, frame);
  const float content_width = m.gutter_width + longest + 10;
  // With a gutter of 48 and a view of 400, a longest line of 500 gives 48 + 500 + 10 = 558, which
  // scrolls. One of 300 gives 358, which fits, so the plain 300 is kept. Centred and right-aligned
  // text gets no extra 10, as alignment_shift works from this width.
  out.scroll_size.width = input.text_align == ui::TextAlign::Left
                              ? (content_width > bounds.size.width ? content_width : longest)
                              : m.gutter_width + longest;
  // Comes before the height below, which needs the height of the ghost lines.
  if constexpr (M::EDITOR) layout_inline_completion(input, visible, m, out, frame);
  // The editor scrolls past its last row, by the owner's row count or half the view; a plain field's one row
  // never scrolls up and out of its box.
  float bottom_space = 0;
  if constexpr (M::EDITOR) bottom_space = detail::bottom_space(input, bounds, h);
  // The ghost lines use the room under the text and are not added to it: the larger of the two
  // counts. The height is never less than the view's, so a short text leaves no scroll range.
  out.scroll_size.height =
      std::max(bounds.size.height, h * static_cast<float>(input.display_map.wrapper().row_count()) +
                                       std::max(bottom_space, out.inline_completion_height));

  layout_carets(input, bounds, out, frame);
  // The caret took the view past the rows shaped: they are shaped again around where it now shows, and the carets
  // placed on them.
  if (!windows.empty() && out.scroll_offset.y != scroll_y) {
    std::vector<RowWindow> moved = row_windows(input, visible, out.scroll_offset.y, bounds, h);
    // New windows that lie within the ones already shaped need no work. If the new position cuts
    // no line, row_windows returns an empty list, the sizes differ, and the lines are shaped
    // whole.
    const bool covered = moved.size() == windows.size() &&
                         std::ranges::equal(moved, windows, [](const RowWindow& a, const RowWindow& b) {
                           return a.first >= b.first && a.end <= b.end;
                         });
    if (!covered) {
      windows = std::move(moved);
      shape_lines(input, visible, visible_bytes, windows, m, last, frame);
      layout_carets(input, bounds, out, frame);
    }
  }
  if constexpr (M::EDITOR) {
    input.scrollbar_metrics =
        scrollbar_metrics(bounds, input.padding, m.gutter_width, out.scroll_size, out.scroll_offset, input.soft_wrap);
  }
  // From here on the state lives in `state_`; `out` and the reference `last` into it have been
  // moved from, so the remaining steps take `*state_`.
  state_ = std::move(out);
  layout_paths(read(frame), *state_, frame);
  layout_line_numbers(read(frame), m, *state_, frame);
  layout_indent_guides(read(frame), m, *state_, frame);

  const ui::Point origin = state_->text_bounds.origin;
  // Put in before the text's hitbox, which covers the whole element and so lies over this one.
  state_->gutter_hitbox =
      frame.insert_hitbox(ui::Bounds{{bounds.origin.x, origin.y + visible.top}, {m.gutter_width, bounds.size.height}});
  state_->text_hitbox = frame.insert_hitbox(bounds);
  if constexpr (M::EDITOR) {
    if (const std::optional<ui::Bounds> link = state::hover_definition_bounds(read(frame))) {
      state_->hover_definition_hitbox = frame.insert_hitbox(*link);
    }
  }
  // Over the text hitbox, so that a press on a chevron is the chevron's.
  layout_fold_icons(read(frame), m, bounds, *state_, frame);
  // Over the text hitbox, so that the pointer over a chip is the chip's.
  place_tokens(*state_, frame);
}

// Builds the chip element of each token collected for the view, measures it, and gives the widths
// to the wrapper so that rows break around them. The elements wait in chips_, keyed by the token's
// start, until place_tokens positions them in the same prepaint.
template <kind::InputModeKind M>
void TextElement<M>::measure_tokens(ui::Bounds bounds, const FrameMetrics& m, ui::Frame& frame) {
  chips_.clear();
  display_map::text_wrapper::TextSystemMeasurement measurement(frame.text_system().platform());
  if (!shows_chips(read(frame))) {
    // Without a cache no chip widths were ever given to the wrapper. With one, the widths are
    // taken back, so the rows break by the plain text again.
    if (!read(frame).token_layout_cache) return;
    update(frame, [&](State& input, Cx&) {
      input.display_map.wrapper().set_inline_metrics(nullptr, measurement);
      input.display_map.refresh_folds();
    });
    return;
  }
  const State& input = read(frame);
  const float h = m.line_height;
  const token_presentation::TokenStyleKey key{m.font, m.font_size, m.text_width, h, !input.soft_wrap};
  // Worked out on the rows as they stand before this frame's chip widths reach the wrapper, which
  // happens at the end of this method.
  const ByteRange visible = detail::visible_bytes(input, detail::visible_lines(input, h, bounds.size.height));
  const token_presentation::TokenLayoutCache* cache = input.token_layout_cache ? &*input.token_layout_cache : nullptr;
  std::vector<token_presentation::MeasuredChip> measured;
  for (const InlineTokenContext& context :
       collect_token_contexts(input, *input.inline_tokens, visible, std::nullopt, h, m.text_width, cache, key)) {
    ui::AnyElement chip(token_element(input_, context, frame.window(), frame.app()));
    // The width is left to the chip's own content while the height is fixed to one line, so a chip
    // cannot make its row taller.
    const ui::Size size =
        chip.layout_as_root({ui::AvailableSpace::max_content(), ui::AvailableSpace::definite(h)}, frame);
    // A chip is at most as wide as the text area, so it fits in a row by itself, and at least 1
    // px. In an area of 342, a chip of 500 counts as 342.
    measured.push_back({context.token, std::max(std::min(size.width, m.text_width), 1.0f)});
    chips_.emplace(context.range.start, std::move(chip));
  }
  // Without soft wrap the scroll width is the widest line with its chips, which the cache measures.
  const std::unique_ptr<display_map::text_wrapper::LineMeasurer> measurer =
      input.soft_wrap ? nullptr : measurement.line_measurer(m.font, m.font_size);
  update(frame, [&](State& s, Cx&) {
    if (!s.token_layout_cache) s.token_layout_cache.emplace();
    const auto& wrapper = s.display_map.wrapper();
    const token_presentation::TokenLayoutInput about{s.inline_tokens->spans(), s.text_version, &s.text,
                                                     wrapper.lines().summary().longest_line, measurer.get()};
    auto metrics = s.token_layout_cache->update(measured, key, about);
    // The cache is updated before the wrapper, which takes the metrics the cache returns; the
    // folds follow because rows may have moved.
    s.display_map.wrapper().set_inline_metrics(std::move(metrics), measurement);
    s.display_map.refresh_folds();
  });
}

template <kind::InputModeKind M>
void TextElement<M>::place_tokens(PrepaintState& out, ui::Frame& frame) {
  const layout::LastLayout& last = out.last_layout;
  const ui::Point origin{out.text_bounds.origin.x + detail::alignment_shift(out), out.text_bounds.origin.y};
  std::map<std::size_t, ui::Bounds> placed;
  if (shows_chips(read(frame))) {
    for (const inline_tokens::InlineTokenSpan& span : read(frame).inline_tokens->spans()) {
      // Tokens outside the laid-out bytes are passed over before the costlier lookups. Both ends
      // count as inside here.
      if (span.range.start < last.visible_range.start || span.range.start > last.visible_range.end) continue;
      const auto chip = chips_.find(span.range.start);
      const std::optional<ui::Point> at = last.line_and_position_for_offset(span.range.start).point;
      // A token that was not measured in this frame, or whose start has no position in the shaped
      // rows, is not drawn.
      if (chip == chips_.end() || !at) continue;
      const ui::Point corner{origin.x + at->x, origin.y + at->y};
      chip->second.prepaint_at(corner, frame);
      placed.emplace(span.range.start, chip->second.bounds());
      // Moved into the frame's state so that paint owns it. The bounds are read just before, while
      // the element is still in the map.
      out.token_elements.push_back(std::move(chip->second));
    }
  }
  chips_.clear();
  const State& input = read(frame);
  // Leaves without an update when there are no chips, no bounds from an earlier frame and no hover
  // left to settle, the usual case for an input without tokens.
  if (placed.empty() && input.token_chip_bounds.empty() && !input.hovered_token && input.hover_snapshots.empty()) {
    return;
  }
  state::HoverCallback owner;
  update(frame, [&](State& s, Cx&) {
    s.token_chip_bounds = std::move(placed);
    owner = state::reconcile_token_hover(s);
  });
  // One stale hover record a call; the owner hears of each in turn.
  while (owner) {
    // The callback runs between two updates of the input and not inside one. It is cleared before
    // the next round, and the loop ends when no further callback comes back.
    call_owner(owner, frame);
    owner.reset();
    update(frame, [&](State& s, Cx&) { owner = state::reconcile_token_hover(s); });
  }
}

template <kind::InputModeKind M>
void TextElement<M>::layout_inline_completion(const State& input, const VisibleRange& visible, const FrameMetrics& m,
                                              PrepaintState& out, ui::Frame& frame) const {
  if constexpr (!M::EDITOR) {
    (void)input, (void)visible, (void)m, (void)out, (void)frame;
  } else {
    const std::optional<lsp::InlineCompletionItem>& item = input.extras.inline_completion_state.item;
    if (!item || !input.focus_handle.is_focused(frame.window())) return;
    // During a composition the caret stands at the end of the composed text, the same place
    // layout_carets uses, so ghost text and caret agree.
    const std::size_t caret = input.marked_range ? input.marked_range->end : input.selections.active().head();
    const std::size_t line = input.text.offset_to_point(caret).row;
    if (line < visible.start || line >= visible.end) return;
    const ui::Hsla colour = input.editor_style.muted_foreground.opacity(0.5f);
    auto shape = [&](std::string_view piece) {
      return frame.text_system().shape_line(piece, m.font_size, plain_runs(piece.size(), m.font, colour));
    };
    const std::string_view text = item->insert_text;
    std::size_t start = 0;
    // Splits at line breaks by hand: "a(\n  b\n)" gives the first line "a(" and two further lines,
    // so a height of two rows. An empty first piece is left unset, but an empty later one is kept,
    // since it takes up a row; text ending in a break therefore adds one blank row.
    for (bool first = true;; first = false) {
      const std::size_t newline = text.find('\n', start);
      const std::string_view piece =
          text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
      if (first) {
        if (!piece.empty()) out.inline_completion_first_line = shape(piece);
      } else {
        out.inline_completion_lines.push_back(shape(piece));
      }
      if (newline == std::string_view::npos) break;
      start = newline + 1;
    }
    out.inline_completion_height = m.line_height * static_cast<float>(out.inline_completion_lines.size());
  }
}

// Places the carets, settles the frame's scroll offset and derives the text bounds from it. It
// starts from the input's own scroll and clears the carets first, so prepaint can run it again
// after shaping other rows without the first pass adding up.
template <kind::InputModeKind M>
void TextElement<M>::layout_carets(const State& input, ui::Bounds bounds, PrepaintState& out, ui::Frame& frame) {
  const layout::LastLayout& last = out.last_layout;
  const float h = last.line_height;
  ui::Point scroll = input.scroll_handle.offset();
  out.cursors.clear();

  // The position of an offset on buffer line `line`: x from the text area's left edge, y in content coordinates.
  auto position = [&](std::size_t text_offset, std::size_t line, bool upstream) {
    const std::size_t offset = input.laid_out_offset(text_offset);
    // The vertical place comes from the display map and is known for lines outside the view too.
    // The horizontal place needs shaped text; a line that is not laid out keeps x at 0.
    ui::Point p{0, h * static_cast<float>(input.display_map.buffer_line_to_display_row(line))};
    const auto it = std::lower_bound(last.visible_rows.begin(), last.visible_rows.end(), line);
    if (it != last.visible_rows.end() && *it == line) {
      const auto i = static_cast<std::size_t>(it - last.visible_rows.begin());
      const std::size_t start = last.row_start_offsets[i];
      if (i < last.lines->size()) {
        // The index into the line is unsigned, so an offset before the line's start counts as its
        // start instead of wrapping round.
        if (auto at = (*last.lines)[i].position_for_index(offset > start ? offset - start : 0, last, upstream)) {
          p.x = at->x;
          p.y += at->y;
        }
      }
    }
    return p;
  };

  const auto& all = input.selections.all();
  if (all.empty()) ui::panic("Selections always has at least one selection");
  for (std::size_t k = 0; k < all.size(); ++k) {
    cursor::Selection selection = all[k];
    const bool active = k == 0;
    // The first selection is the active one. While text is being composed it is replaced by a
    // collapsed one at the composition's end, where the caret then shows.
    if (active && input.marked_range)
      selection = {std::nullopt, selection.id, input.marked_range->end, input.marked_range->end, false};
    const std::size_t head = selection.head();
    const std::size_t line = input.text.offset_to_point(head).row;
    // Further carets more than two lines outside the view are skipped. The active one is placed
    // wherever it is, because the scroll follows it. Adding 2 to `line`, rather than taking it
    // from the start, avoids going below zero at the top.
    if (!active && (line + 2 < last.visible_line_range.start || line > last.visible_line_range.end + 2)) continue;

    const ui::Point at = position(head, line, active && input.cursor_affinity);
    if (active) {
      out.cursor_line = line;
      // The view follows the caret only when the selection differs from the one last painted;
      // otherwise scrolling away from a resting caret would be undone in the next frame. Selecting
      // the whole text does not move the view either.
      const bool unchanged = input.painted_selection && *input.painted_selection == all[0];
      const bool whole_text = selection.end - selection.start == input.text.len();
      if (!unchanged && !whole_text) {
        const std::size_t tail_offset = selection.reversed ? selection.start : selection.end;
        const ui::Point tail = position(tail_offset, input.text.offset_to_point(tail_offset).row, false);
        CaretFollow view;
        // Without the gutter, since caret positions are measured from the text area's left edge.
        view.viewport_width = bounds.size.width - last.text_offset_x;
        view.viewport_height = bounds.size.height;
        view.margin =
            scroll_margin(h, bounds.size.height, input.scroll_margin_rows, input.mode.is_auto_grow() || !M::EDITOR);
        view.align = last.text_align;
        // While a drag scrolls the view past an edge, the auto-scroll alone moves it vertically; a selection the
        // pointer made lies where the writer pointed, in view.
        const bool pointed = input.pointed_selection && *input.pointed_selection == all[0];
        view.vertical = !input.auto_scroll.delta().has_value() && !pointed;
        scroll = follow_caret(scroll, at, tail, view);
      }
    }
    // A caret 2 px wide and 0.85 of the row high, centred in it: in a row of 20 it starts 1.5 down
    // and is 17 high. The scroll is not in it yet; x gets it below, y when painted.
    out.cursors.push_back(
        {{{bounds.origin.x + last.text_offset_x + at.x, bounds.origin.y + at.y + 0.075f * h}, {2, 0.85f * h}}, active});
  }

  // An offset that was asked for outright replaces the one found by following the caret.
  if (input.pending_scroll_offset) scroll = *input.pending_scroll_offset;
  const float a = last.text_align == ui::TextAlign::Left ? 0.0f : -2.0f;
  // In a view of 400 with content of 558, x stays between -158 and 0, and content that fits stays
  // at 0. Centred and right-aligned text may go 2 px further left, the width of the caret at its
  // end.
  scroll.x = std::clamp(scroll.x, std::min(a, bounds.size.width - out.scroll_size.width + a), 0.0f);
  for (CaretRect& caret : out.cursors) {
    caret.bounds.origin.x += scroll.x;
    if (last.text_align == ui::TextAlign::Right) {
      // Holds a right-aligned caret inside the field's edge, where text that ends flush with it
      // would put the caret outside.
      caret.bounds.origin.x = std::min(caret.bounds.origin.x, bounds.origin.x + bounds.size.width - 2);
    }
  }
  if (input.mode.is_auto_grow()) {
    // An auto-growing input is held within its content here, so its text cannot be pulled away
    // from the top or bottom. The one-line field below never scrolls vertically.
    scroll.y = std::clamp(scroll.y, std::min(bounds.size.height - out.scroll_size.height, 0.0f), 0.0f);
  }
  if (!M::EDITOR) scroll.y = 0;
  out.scroll_offset = scroll;
  out.text_bounds = {{bounds.origin.x + scroll.x, bounds.origin.y + scroll.y}, bounds.size};
  std::optional<layout::CaretRecord> record;
  for (const CaretRect& caret : out.cursors) {
    if (caret.active) {
      out.last_layout.cursor_bounds = caret.bounds;
      const float lowest_y = std::min(bounds.size.height - out.scroll_size.height, 0.0f);
      // The record keeps the scroll limited to the content's range, while out.scroll_offset above
      // holds the value this frame draws with.
      record = layout::CaretRecord{caret.bounds, bounds, {scroll.x, std::clamp(scroll.y, lowest_y, 0.0f)}, h};
      break;
    }
  }
  update(frame, [&](State& s, Cx&) { s.caret_record = record; });
}

template <kind::InputModeKind M>
void TextElement<M>::layout_paths(const State& input, PrepaintState& out, ui::Frame& frame) const {
  const layout::LastLayout& last = out.last_layout;
  const ui::Point origin = out.text_bounds.origin;

  if (input.search.active) {
    const auto& matches = *input.search.matcher.matches;
    // The layout holds laid-out offsets and the matches hold text offsets. The bounds are turned
    // back for the search, and each match is turned forward again when its path is built.
    const ByteRange visible{input.text_offset(last.visible_range.start), input.text_offset(last.visible_range.end)};
    // Finds the first match that ends after the view starts, so one that begins above and reaches
    // in is kept: with matches [2, 5) and [10, 14) and a view from 12, the second is found. This
    // relies on the matches being in order.
    auto it = std::upper_bound(matches.begin(), matches.end(), visible.start,
                               [](std::size_t at, const ByteRange& match) { return at < match.end; });
    for (; it != matches.end() && it->start < visible.end; ++it) {
      if (auto path =
              layout_match_range(input.laid_out_offset(it->start), input.laid_out_offset(it->end), last, origin)) {
        const auto index = static_cast<std::size_t>(it - matches.begin());
        out.search_match_paths.emplace_back(std::move(*path), index == input.search.matcher.current);
      }
    }
  }

  if (input.has_selection_focus(frame.window())) {
    const bool chips = shows_chips(input);
    const auto& all = input.selections.all();
    for (std::size_t k = 0; k < all.size(); ++k) {
      const cursor::Selection& s = all[k];
      // The active selection is not drawn over text being composed, which has its underline, and a
      // collapsed selection is just a caret.
      if ((k == 0 && input.marked_range && !input.marked_range->is_collapsed()) || s.is_collapsed()) continue;
      auto add = [&](std::size_t start, std::size_t end) {
        if (start >= end) return;
        if (auto path = layout_match_range(input.laid_out_offset(start), input.laid_out_offset(end), last, origin))
          out.selection_paths.push_back(std::move(*path));
      };
      if (!chips) {
        add(s.start, s.end);
        continue;
      }
      // A chip draws its own selected look: the selection covers only the text around it.
      const auto& spans = input.inline_tokens->spans();
      // `at` marks where the text not yet covered begins. The selection [2, 20) with tokens at [5,
      // 8) and [12, 15) is drawn as [2, 5), [8, 12) and [15, 20). A selection starting at 6,
      // inside the first token, yields nothing for [6, 5) and goes on from 8.
      std::size_t at = s.start;
      auto token = std::upper_bound(spans.begin(), spans.end(), at,
                                    [](std::size_t offset, const auto& span) { return offset < span.range.end; });
      for (; token != spans.end() && token->range.start < s.end; ++token) {
        add(at, token->range.start);
        at = std::max(at, token->range.end);
      }
      add(at, s.end);
    }
  }

  if constexpr (M::EDITOR) {
    std::vector<ByteRange> ranges;
    const auto n = std::min(last.visible_rows.size(), last.row_start_offsets.size());
    for (std::size_t i = 0; i < n; ++i) {
      // The bytes of the rows shaped: a long paragraph's decorations are looked for where they show.
      const LineLayout* line = i < last.lines->size() ? &(*last.lines)[i] : nullptr;
      const auto [first_row, end_row] = line != nullptr ? line->shaped_rows() : std::pair<std::size_t, std::size_t>{};
      const std::size_t line_start = last.row_start_offsets[i];
      const std::size_t start = line_start + (line != nullptr ? line->len_before(first_row) : 0);
      // If the shaped rows stop short of the line's end, so does the range. Otherwise it takes in
      // the line break, except at the end of the laid-out text, where there is none to take.
      const std::size_t end =
          line != nullptr && end_row < line->row_count()
              ? line_start + line->len_before(end_row)
              : std::min(line_start + input.text.line_len(last.visible_rows[i]) + 1, last.visible_range.end);
      if (end <= start) continue;
      // Neighbouring lines join, so [0, 10) and [10, 25) are looked up as [0, 25). Folded lines
      // leave a gap between ranges, and decorations wholly inside it are not asked for.
      if (!ranges.empty() && ranges.back().end == start) {
        ranges.back().end = end;
      } else {
        ranges.push_back({start, end});
      }
    }
    if (input.extras.hover_popover) {
      const ByteRange symbol = input.extras.hover_popover->symbol_range;
      out.hover_highlight_path = layout_match_range(symbol.start, symbol.end, last, origin);
    }
    if (!last.visible_rows.empty()) {
      for (const auto& [range, colour] : colour_segments(input, last.visible_rows.front(), last.visible_rows.back())) {
        if (auto path = layout_match_range(range.start, range.end, last, origin)) {
          out.document_colour_paths.emplace_back(std::move(*path), colour);
        }
      }
    }
    const ui::Hsla foreground = input.editor_style.foreground;
    for (const decorations::RangeDecoration& d : input.extras.range_decorations.intersecting(ranges)) {
      // A filled decoration without a colour of its own uses the foreground at low opacity, so
      // text stays readable over it; an outlined one uses the foreground in full.
      if (!d.outline) {
        if (auto path = layout_match_range(d.range.start, d.range.end, last, origin)) {
          out.range_decoration_paths.emplace_back(std::move(*path), d.color.value_or(foreground.opacity(0.12f)));
        }
        continue;
      }
      auto rows = layout_range_corners(d.range.start, d.range.end, last);
      if (!rows) continue;
      const ui::Point shift{origin.x + last.text_offset_x, origin.y};
      // The outline needs the window's scale to land on device pixels, and the content mask so
      // that its side edges are not cut off at the view's border.
      auto path = frame_path(*rows, shift, frame.window().scale_factor(), frame.content_mask().bounds);
      if (path) {
        out.range_decoration_frame_paths.emplace_back(std::move(*path), d.color.value_or(foreground));
      }
    }
  }
}

template <kind::InputModeKind M>
void TextElement<M>::layout_line_numbers(const State& input, const FrameMetrics& m, PrepaintState& out,
                                         ui::Frame& frame) const {
  const mode::CodeEditor* editor = input.mode.code_editor();
  if (editor == nullptr || !editor->line_numbers) return;
  // One run list serves all labels of a kind, because each label is padded to number_width bytes.
  const auto normal = plain_runs(m.number_width, m.font, input.editor_style.muted_foreground);
  const auto current = plain_runs(m.number_width, m.font, input.editor_style.foreground);
  std::vector<std::vector<ui::ShapedLine>> labels;
  const auto& lines = *out.last_layout.lines;
  for (std::size_t i = 0; i < out.last_layout.visible_rows.size() && i < lines.size(); ++i) {
    const std::size_t line = out.last_layout.visible_rows[i];
    std::string label = std::to_string(std::min<std::size_t>(line + 1, 9999999));
    // Spaces in front align the numbers to the right: in a column of 3, line index 6 becomes "
    // 7". The test keeps the unsigned difference from wrapping when a label is already full width.
    label.insert(0, m.number_width > label.size() ? m.number_width - label.size() : 0, ' ');
    std::vector<ui::ShapedLine> entry;
    entry.push_back(frame.text_system().shape_line(label, m.font_size, out.cursor_line == line ? current : normal));
    // Wrapped rows get empty labels, so an entry has as many elements as its line has rows. Paint
    // relies on that count for the height of the active line's band in the gutter.
    for (std::size_t row = 1; row < lines[i].row_count(); ++row) entry.emplace_back();
    labels.push_back(std::move(entry));
  }
  out.line_numbers = std::move(labels);
}

template <kind::InputModeKind M>
void TextElement<M>::layout_fold_icons(const State& input, const FrameMetrics& m, ui::Bounds bounds, PrepaintState& out,
                                       ui::Frame& frame) const {
  const mode::CodeEditor* editor = input.mode.code_editor();
  if (editor == nullptr || !editor->folding) return;
  const display_map::FoldMap& folds = input.display_map.fold_map();
  const std::vector<display_map::LineRange>& candidates = folds.candidates();
  if (candidates.empty()) return;
  const layout::LastLayout& last = out.last_layout;
  const float h = last.line_height;
  constexpr float ICON = 14;
  // The press handlers hold the input weakly, so a chevron still alive after its input does not
  // keep it in memory, and a press then does nothing.
  const ui::WeakEntity<State> weak = input_.downgrade();
  float y = last.first_line_top;
  std::size_t index = 0;
  for (std::size_t i = 0; i < last.visible_rows.size() && i < last.lines->size(); ++i) {
    const std::size_t line = last.visible_rows[i];
    const auto candidate =
        std::lower_bound(candidates.begin(), candidates.end(), line,
                         [](const display_map::LineRange& range, std::size_t at) { return range.start < at; });
    if (candidate != candidates.end() && candidate->start == line) {
      const bool folded = folds.is_folded(line);
      ui::AnyElement icon = input.editor_style.fold_icon ? (*input.editor_style.fold_icon)(index, folded)
                                                         : ui::AnyElement(detail::fold_chevron(folded));
      ui::AnyElement box(ui::div()
                             .id(ui::ElementId("fold", static_cast<std::int64_t>(index)))
                             .size(ui::px(ICON))
                             .on_mouse_down(ui::MouseButton::Left,
                                            [weak, line](const ui::MouseDownEvent&, ui::Window&, ui::App& app) {
                                              // Keeps the press from going on to the text
                                              // underneath, where it could move the caret.
                                              app.stop_propagation();
                                              (void)weak.update(app, [&](State& s, Cx& cx) {
                                                auto& map = s.display_map.fold_map();
                                                // The state is read from the map at the time of the
                                                // press and not from the `folded` drawn in this
                                                // frame, so two quick presses open and close again
                                                // even if no frame came between.
                                                map.set_folded(line, !map.is_folded(line));
                                                s.display_map.refresh_folds();
                                                cx.notify();
                                              });
                                            })
                             .child(std::move(icon)));
      box.layout_as_root({ui::AvailableSpace::definite(18), ui::AvailableSpace::definite(h)}, frame);
      // Placed 22 px left of where the text begins and centred in the line's first row: in a row
      // of 20 an icon of 14 starts 3 down. Its x ignores the horizontal scroll, so the chevrons
      // stay in the gutter.
      box.prepaint_at({bounds.origin.x + m.gutter_width - 22, out.text_bounds.origin.y + y + (h - ICON) / 2}, frame);
      out.fold_icons.push_back({line, folded, std::move(box)});
      ++index;
    }
    // Lines without a chevron advance y as well, and a line counts as at least one row.
    y += h * static_cast<float>(std::max<std::size_t>((*last.lines)[i].row_count(), 1));
  }
}

template <kind::InputModeKind M>
void TextElement<M>::paint_fold_icons(PrepaintState& s, ui::Bounds bounds, ui::Frame& frame) const {
  if (s.fold_icons.empty()) return;
  // The chevrons of open lines show only while the pointer is over the gutter: a move across its edge redraws.
  // The text's hitbox lies over the gutter's, so the gutter is found by its place.
  const ui::Bounds gutter{bounds.origin, {s.last_layout.text_offset_x, bounds.size.height}};
  const bool hovered = frame.window().pointer_in_window() && gutter.contains(frame.window().mouse_position());
  // The listener compares each move with the hover state this frame was painted in and asks for a
  // redraw only when they differ, so moving about inside the gutter or the text costs no frames.
  frame.window().on_window_event<ui::MouseMoveEvent>(
      [weak = input_.downgrade(), gutter, hovered](const ui::MouseMoveEvent& e, ui::DispatchPhase phase, ui::Window&,
                                                   ui::App& app) {
        if (phase != ui::DispatchPhase::Bubble || gutter.contains(e.position) == hovered) return;
        (void)weak.update(app, [](State&, Cx& cx) { cx.notify(); });
      });
  for (FoldIcon& icon : s.fold_icons) {
    // A folded line's chevron stays visible without the pointer, as does the one on the caret's
    // line.
    if (hovered || icon.folded || (s.cursor_line && *s.cursor_line == icon.line)) icon.element.paint(frame);
  }
}

template <kind::InputModeKind M>
void TextElement<M>::layout_indent_guides(const State& input, const FrameMetrics& m, PrepaintState& out,
                                          ui::Frame& frame) const {
  const mode::CodeEditor* editor = input.mode.code_editor();
  if (editor == nullptr || !editor->indent_guides) return;
  const indent::TabSize tab = editor->tab_size;
  const std::string unit(tab.tab_size, ' ');
  // One level of indentation is measured as a single run of tab_size spaces and handed on as the
  // unit width.
  const float unit_width =
      frame.text_system().shape_line(unit, m.font_size, plain_runs(unit.size(), m.font, ui::black())).width();
  const layout::LastLayout& last = out.last_layout;
  out.indent_guides_path = indent_guides_path(
      input.text, last.visible_rows, *last.lines,
      {tab, unit_width, last.text_offset_x, last.first_line_top, last.line_height, out.text_bounds.origin});
}

// Draws from back to front: the active line, text backgrounds, guides, decorations, matches and
// selections, then glyphs, chips, carets and ghost text, and the gutter last. Several paths are
// moved out of the state on the way, so a state is meant to be painted once.
template <kind::InputModeKind M>
void TextElement<M>::paint(ui::Bounds bounds, ui::Frame& frame) {
  if (!state_) return;
  PrepaintState& s = *state_;
  const State& input = read(frame);
  const highlighting::InputEditorStyle& style = input.editor_style;
  ui::Scene& scene = frame.scene();
  const layout::LastLayout& last = s.last_layout;
  const float h = last.line_height;
  // Copied before anything is drawn and stored by commit as the painted selection. The next
  // frame's layout_carets compares against it to tell whether the caret moved.
  const cursor::Selection painted_selection = input.selections.active();
  const bool window_active = frame.window().is_window_active();
  const bool focused = input.focus_handle.is_focused(frame.window());
  auto quad = [&](ui::Bounds b, ui::Hsla color) { scene.insert(ui::Quad{b, ui::Background(color), {}, {}, {}}); };
  auto fill = [&](ui::Path path, ui::Hsla color) {
    path.color = color;
    scene.insert(std::move(path));
  };
  // The operating system's text input reaches the input through this frame's text bounds.
  frame.window().handle_input(input.focus_handle, std::make_shared<state::TextInputClient<M>>(input_, s.text_bounds));

  auto rows_of = [&](std::size_t i) {
    // A line without a layout counts as one row, so the tops of the lines after it still advance.
    return std::max<std::size_t>(i < last.lines->size() ? (*last.lines)[i].row_count() : 1, 1);
  };
  auto is_cursor_line = [&](std::size_t i) {
    return s.cursor_line && i < last.visible_rows.size() && last.visible_rows[i] == *s.cursor_line;
  };
  // Where each visible line is drawn: below the rows of the lines above it and, past the caret's line, below the
  // inline completion's ghost lines.
  std::vector<float> line_tops;
  {
    float y = s.text_bounds.origin.y + last.first_line_top;
    // Runs over the longer of the two lists, because the loops below index the tops both by
    // laid-out line and by visible line.
    for (std::size_t i = 0; i < std::max(last.lines->size(), last.visible_rows.size()); ++i) {
      line_tops.push_back(y);
      y += h * static_cast<float>(rows_of(i));
      // With rows of 20 and the caret on the second line, two ghost lines put the tops at 0, 20
      // and 80: the line after the caret is pushed down by 40 without any change to the wrapped
      // rows.
      if (is_cursor_line(i)) y += s.inline_completion_height;
    }
  }

  // Active line.
  if (s.line_numbers && s.cursor_line && style.active_line) {
    for (std::size_t i = 0; i < last.visible_rows.size(); ++i) {
      if (!is_cursor_line(i)) continue;
      quad({{bounds.origin.x, line_tops[i]}, {s.text_bounds.size.width, h * static_cast<float>(rows_of(i))}},
           detail::halved_if(*style.active_line, input.disabled));
    }
  }

  const float line_x = s.text_bounds.origin.x + detail::alignment_shift(s) + last.text_offset_x;
  // Rows are painted where they can show: within the content mask, with a mask's height to spare above and below
  // for glyphs that reach out of their row (stacked marks, tall scripts).
  const ui::Bounds shown = frame.content_mask().bounds;
  // With a mask from 100 to 500, rows between -300 and 900 are painted.
  const float paint_top = shown.origin.y - shown.size.height;
  const float paint_bottom = shown.origin.y + 2 * shown.size.height;

  // Text backgrounds.
  for (std::size_t i = 0; i < last.lines->size(); ++i) {
    const auto& line = (*last.lines)[i];
    const auto [first, end] = line.rows_within(line_tops[i], h, paint_top, paint_bottom);
    for (std::size_t k = first; line.has_backgrounds && k < end; ++k) {
      // Backgrounds have a pass of their own so that selections and decorations come between them
      // and the glyphs. Rows after the first start at the wrap indent.
      line.row(k).paint_pass(last.text_align, last.element_width, true, scene,
                             {line_x + (k ? line.wrap_indent_x : 0), line_tops[i] + h * static_cast<float>(k)}, h);
    }
  }

  if (s.indent_guides_path) {
    fill(std::move(*s.indent_guides_path), style.indent_guide.opacity(0.85f));
    s.indent_guides_path.reset();
  }
  for (auto& [path, color] : s.range_decoration_paths) fill(std::move(path), color);
  for (auto& [path, color] : s.range_decoration_frame_paths) fill(std::move(path), color);

  // Matches, selections and the hover highlight are left out while the window is not the active
  // one.
  if (window_active) {
    ui::Hsla muted = style.selection;
    muted.s = 0.1f;
    for (auto& [path, current] : s.search_match_paths) {
      // The current match is filled twice, muted first and then in the selection colour, so the
      // path is copied here and not moved.
      fill(path, muted);
      if (current) fill(path, style.selection);
    }
    for (ui::Path& path : s.selection_paths) fill(std::move(path), style.selection);
    s.selection_paths.clear();
    if (s.hover_highlight_path) fill(std::move(*s.hover_highlight_path), muted);
    s.hover_highlight_path.reset();
  }
  for (const auto& [path, color] : s.document_colour_paths) fill(path, detail::halved_if(color, input.disabled));

  // Text, with the inline completion's further lines below the caret's line.
  std::optional<float> cursor_line_y;
  for (std::size_t i = 0; i < last.lines->size(); ++i) {
    const auto& line = (*last.lines)[i];
    line.paint(scene, {line_x, line_tops[i]}, h, last.text_align, last.element_width, paint_top, paint_bottom);
    if (!is_cursor_line(i)) continue;
    // Stays empty when the caret's line is not laid out, and the ghost text's first line is then
    // not drawn.
    cursor_line_y = line_tops[i];
    float y = line_tops[i] + h * static_cast<float>(rows_of(i));
    for (const ui::ShapedLine& ghost : s.inline_completion_lines) {
      const float left = s.text_bounds.origin.x + last.text_offset_x;
      // A ghost line gets a background from the text's left edge to the right edge of the text
      // bounds, as wide as a whole line and not just as its own text.
      quad({{left, y}, {s.text_bounds.origin.x + s.text_bounds.size.width - left, h}},
           detail::halved_if(style.muted_background, input.disabled));
      ghost.paint(scene, {left, y}, h, last.text_align, last.element_width);
      y += h;
    }
  }

  for (ui::AnyElement& chip : s.token_elements) chip.paint(frame);

  // Carets, painted while hidden too: the blink shows and hides them without a new frame.
  if (focused && !input.disabled && window_active) {
    const auto& blink = input.blink_cursor.read(frame.app());
    // A paused blink counts as visible, so the caret shows steadily while blinking is held.
    frame.push_blink(input.blink_cursor.entity_id(), blink.visible || blink.paused);
    for (const CaretRect& caret : s.cursors) {
      // The vertical scroll is added here; the horizontal one is already in the caret's x.
      quad({{caret.bounds.origin.x, caret.bounds.origin.y + s.scroll_offset.y}, caret.bounds.size}, style.cursor);
    }
    frame.pop_blink();
  }

  // The inline completion's first line, after the active caret.
  if (focused && s.inline_completion_first_line && cursor_line_y) {
    const auto caret = std::find_if(s.cursors.begin(), s.cursors.end(), [](const CaretRect& c) { return c.active; });
    if (caret != s.cursors.end()) {
      const ui::ShapedLine& ghost = *s.inline_completion_first_line;
      // Starts at the caret's right edge, so the caret stays visible beside the ghost text, and
      // the background reaches 4 px beyond its last glyph.
      const float x = caret->bounds.origin.x + caret->bounds.size.width;
      quad({{x, *cursor_line_y}, {ghost.width() + 4.0f, h}}, detail::halved_if(style.muted_background, input.disabled));
      ghost.paint(scene, {x, *cursor_line_y}, h);
    }
  }

  // Gutter.
  // Gutter: its background reaches into the padding around the text and down past the ghost lines.
  if (s.line_numbers) {
    const float left = input.padding.left;
    const float top = input.padding.top;
    // Drawn after the text and fixed to the element's left edge, so text scrolled sideways passes
    // under the numbers.
    const ui::Bounds gutter{
        {bounds.origin.x - left, bounds.origin.y - top},
        {left + last.text_offset_x, bounds.size.height + s.inline_completion_height + top + input.padding.bottom}};
    quad(gutter, style.gutter_background.value_or(detail::halved_if(style.muted_background, input.disabled)));
    for (std::size_t i = 0; i < s.line_numbers->size(); ++i) {
      const auto& labels = (*s.line_numbers)[i];
      const float y = line_tops[i];
      // The gutter's background has just covered this part of the active line's band, so the band
      // is drawn again across the gutter, as high as the line has rows.
      if (is_cursor_line(i) && style.active_line) {
        quad({{gutter.origin.x, y},
              {gutter.size.width, h * static_cast<float>(std::max<std::size_t>(labels.size(), 1))}},
             detail::halved_if(*style.active_line, input.disabled));
      }
      for (std::size_t k = 0; k < labels.size(); ++k)
        labels[k].paint(scene, {bounds.origin.x, y + h * static_cast<float>(k)}, h);
    }
  }

  paint_fold_icons(s, bounds, frame);
  // Holding Alt keeps the ordinary pointer over a definition link.
  if (s.hover_definition_hitbox && !frame.window().modifiers().alt) {
    frame.set_cursor_style(ui::CursorStyle::PointingHand, *s.hover_definition_hitbox);
  }
  // Comes after the drawing, which reads the input as it was laid out; commit replaces the last
  // layout and clears the pending scroll.
  commit(bounds, painted_selection, frame);
  register_window_listeners<M>(input_, frame.hitboxes(), s.text_hitbox, frame.window());
  describe_for_accessibility(bounds, frame);
}

template <kind::InputModeKind M>
void TextElement<M>::describe_for_accessibility(ui::Bounds bounds, ui::Frame& frame) const {
  const State& input = read(frame);
  const cursor::Selection& active = input.selections.active();
  ui::A11yText text;
  // Caret and selection are given in UTF-16 units, while the input keeps them as byte offsets.
  text.caret = input.text.offset_to_utf16(active.head());
  text.selection_start = input.text.offset_to_utf16(active.start);
  text.selection_end = input.text.offset_to_utf16(active.end);
  text.multiline = M::EDITOR;
  text.read_only = input.read_only || input.disabled;
  // A masked field shows the client one bullet a character, as it shows the eye.
  text.value = [content = input.text, masked = input.masked]() {
    if (!masked) return content.to_string();
    std::string bullets;
    for (std::size_t i = 0; i < content.offset_to_char(content.len()); ++i) bullets += "•";
    return bullets;
  };
  ui::A11yTree& tree = frame.accessibility();
  // The input's frame, when it has the text field's role, is the field; otherwise the text is one of its own.
  if (tree.current().role == ui::A11yRole::TextInput && !tree.current().text) {
    tree.current().text = std::move(text);
    tree.current().focused = input.focus_handle.is_focused(frame.window());
    return;
  }
  ui::A11yNode node;
  node.role = ui::A11yRole::TextInput;
  node.name = std::string(placeholder_.view());
  node.bounds = bounds;
  node.text = std::move(text);
  node.focused = input.focus_handle.is_focused(frame.window());
  tree.open(std::move(node));
  tree.close();
}

// Hands the painted frame back to the input, where hit tests, scrolling and the next frame's
// comparisons find it.
template <kind::InputModeKind M>
void TextElement<M>::commit(ui::Bounds bounds, const cursor::Selection& painted_selection, ui::Frame& frame) {
  const PrepaintState& s = *state_;
  display_map::text_wrapper::TextSystemMeasurement measurement(frame.text_system().platform());
  update(frame, [&](State& input, Cx& cx) {
    bool notify = true;
    // Has to be compared before the fields below are overwritten. A frame with the same bounds,
    // content size, caret place and line height does not notify; notifying after each paint would
    // ask for another frame without end.
    if (input.last_bounds == s.text_bounds && input.input_bounds == bounds && input.content_size == s.scroll_size &&
        input.last_layout) {
      notify = input.last_layout->cursor_bounds != s.last_layout.cursor_bounds ||
               input.last_layout->line_height != s.last_layout.line_height;
    }
    input.last_layout = s.last_layout;
    input.last_bounds = s.text_bounds;
    input.painted_cursor_offset = input.marked_range ? input.marked_range->end : input.selections.active().head();
    state::set_input_bounds(input, bounds, measurement, cx);
    input.painted_padding_top = input.padding.top;
    input.painted_selection = painted_selection;
    // The mark that the pointer made the selection lasts for one painted frame; later changes make
    // the view follow the caret again.
    input.pointed_selection.reset();
    input.content_size = s.scroll_size;
    // The handle learns the new view and content size before the offset is applied, so the offset
    // is set against this frame's sizes.
    input.scroll_handle.update(bounds, s.scroll_size);
    state::update_scroll_offset(input, s.scroll_offset, cx);
    // Cleared once it has been applied; left in place, it would pull the following frames back to
    // the same position.
    input.pending_scroll_offset.reset();
    if (notify) cx.notify();
  });
}

// The member bodies are defined in this source file and not in the header, so the three modes are
// instantiated here for other translation units to link against. A new mode needs a line of its
// own.
template class TextElement<kind::InputMode>;
template class TextElement<kind::TextareaMode>;
template class TextElement<kind::EditorMode>;

}  // namespace base::input::element
