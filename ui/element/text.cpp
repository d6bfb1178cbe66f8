/*
 * Measures, wraps, shapes and paints text, and maps points back to byte offsets for clickable
 * ranges. Layout measures through a callback that remembers recent widths; prepaint and paint then
 * both go through lay_out_rows, which reuses the wrapping and the shaped rows while their inputs
 * are unchanged. Wrapped text shapes only the rows that the content mask shows, so rows_ is a
 * window that begins at first_row_. ClickableText wraps a Text, and its mouse listeners work on a
 * copy of the laid-out text.
 */
#include "ui/element/text.h"

#include <algorithm>
#include <cmath>

#include "ui/element/frame.h"
#include "ui/text/paragraph.h"
#include "ui/window.h"

namespace ui {

namespace {

// The runs covering bytes [start, end) of a line whose runs cover it from 0.
std::vector<TextRun> slice_runs(const std::vector<TextRun>& runs, std::size_t start, std::size_t end) {
  std::vector<TextRun> out;
  std::size_t at = 0;
  for (const TextRun& run : runs) {
    // Clips the run to the wanted range. With runs of 4 and 6 bytes, the slice [3, 8) gets pieces
    // of 1 and 4 bytes.
    std::size_t from = std::max(at, start), to = std::min(at + run.len, end);
    if (from < to) {
      TextRun piece = run;
      piece.len = to - from;
      out.push_back(piece);
    }
    at += run.len;
  }
  return out;
}

constexpr std::size_t MEASURED_WIDTHS = 8;

}  // namespace

std::vector<TextRun> Text::runs(const TextStyle& style) const {
  std::vector<TextRun> out;
  std::size_t at = 0;
  // Fills the gap from `at` up to `to` with an unhighlighted run, so the runs cover the text
  // without holes.
  auto plain = [&](std::size_t to) {
    if (to > at) out.push_back(highlighted_run(style, {}, to - at));
    at = std::max(at, to);
  };
  for (const Highlight& h : highlights_) {
    std::size_t start = std::min(h.start, text_.size()), end = std::min(h.end, text_.size());
    // Highlights must come in ascending order, as one starting before `at` is dropped. In 10
    // bytes, [2, 5) and then [4, 8) give runs of 2, 3 and 5 bytes, the second highlight being
    // lost.
    if (start < at || end <= start) continue;  // overlapping or empty highlights are left out
    plain(start);
    out.push_back(highlighted_run(style, h.style, end - start));
    at = end;
  }
  plain(text_.size());
  return out;
}

LayoutId Text::request_layout(Frame& frame) {
  const TextStyle& style = frame.text_style();
  Pixels rem = frame.rem_size();
  ParagraphStyle paragraph{style.font_size_px(rem), style.line_height_px(rem), style.white_space};
  TextSystem& text_system = frame.text_system();
  bool cut = style.white_space == WhiteSpace::Nowrap && style.text_overflow == TextOverflow::Ellipsis;
  // A text's size follows from the width it is given alone, which the layout engine asks about again with other
  // heights: each width is measured once a layout.
  struct Measured {
    std::optional<Pixels> known;
    AvailableSpace available;
    Size size;
  };
  // The callback holds its own copies of the text and runs, so it does not depend on this element;
  // the text system is held by reference and must outlive it.
  return frame.layout_engine().request_measured_layout(
      Style{}, [&text_system, text = text_, runs = runs(style), paragraph, cut, measured = std::vector<Measured>{}](
                   KnownSize known, AvailableSize available) mutable {
        for (const Measured& m : measured) {
          if (m.known == known.width && m.available == available.width) return m.size;
        }
        Size size = measure_paragraph(text_system, text, runs, paragraph, known, available);
        // A line cut with an ellipsis fits whatever width it is given, so it asks for none of its own.
        if (cut && !known.width) {
          // A minimum of 0 lets the box shrink below the full line. For a definite space of 120, a
          // 300 wide line reports 120 and an 80 wide one keeps 80.
          if (available.width.kind == AvailableSpace::Kind::MinContent) size.width = 0;
          if (auto width = available.width.as_definite()) size.width = std::min(size.width, *width);
        }
        // A text kept from frame to frame is measured again at each width a resize of the window passes through:
        // the widths of one layout are kept, not all of them.
        if (measured.size() == MEASURED_WIDTHS) measured.erase(measured.begin());
        measured.push_back({known.width, available.width, size});
        return size;
      });
}

void Text::lay_out_rows(const TextStyle& style, Bounds bounds, Frame& frame) {
  Pixels rem = frame.rem_size();
  Pixels font_size = style.font_size_px(rem);
  line_height_ = style.line_height_px(rem);
  // Set before the early returns below, so text that has only moved keeps its shaped rows but gets
  // its new position.
  bounds_ = bounds;
  const Shaped shaped{style, rem, bounds.size.width};
  TextSystem& ts = frame.text_system();
  if (style.white_space == WhiteSpace::Nowrap) {
    // An unwrapped line is row 0 of 1 whatever the mask shows.
    if (rows_for_ == shaped && first_row_ == 0 && last_row_ == 1) return;
    first_row_ = 0;
    last_row_ = 1;
    rows_for_ = shaped;
    rows_.clear();
    std::vector<TextRun> all = runs(style);
    if (style.text_overflow == TextOverflow::Ellipsis) {
      TruncatedLine line = truncate_line(ts, text_, all, font_size, bounds.size.width);
      rows_.emplace_back(0, ts.shape_line(line.text, font_size, line.runs));
    } else {
      rows_.emplace_back(0, ts.shape_line(text_, font_size, all));
    }
    return;
  }
  // Built only when wrapping or shaping has to be redone.
  std::optional<std::vector<TextRun>> all;
  // Wrapping depends on style, rem and width but not on the mask, so scrolling alone does not wrap
  // the text again.
  if (wrapped_for_ != shaped) {
    all = runs(style);
    wrapped_ = ts.wrap_line(text_, font_size, *all, bounds.size.width);
    wrapped_for_ = shaped;
  }
  // Holds the start of each row but the first: starts 12 and 25 in 40 bytes make the rows [0, 12),
  // [12, 25) and [25, 40).
  const std::vector<std::size_t>& after_first = wrapped_->starts;
  const std::size_t row_count = after_first.size() + 1;
  auto row_start = [&](std::size_t i) { return i == 0 ? 0 : after_first[i - 1]; };
  std::size_t first_row = 0;
  std::size_t last_row = row_count;
  if (line_height_ > 0) {
    const Bounds& shown = frame.content_mask().bounds;
    // Mask edges counted in rows from the top of the text. With line height 20, text at y 100 and
    // a mask from 150 to 210, these are 2.5 and 5.5, so rows 2 to 5 are shaped, partly visible
    // ones included.
    const float above = (shown.origin.y - bounds.origin.y) / line_height_;
    const float below = (shown.origin.y + shown.size.height - bounds.origin.y) / line_height_;
    first_row = std::min(row_count, static_cast<std::size_t>(std::max(0.0f, std::floor(above))));
    last_row = std::min(row_count, static_cast<std::size_t>(std::max(0.0f, std::ceil(below))));
    first_row = std::min(first_row, last_row);
  }
  if (rows_for_ == shaped && first_row_ == first_row && last_row_ == last_row) return;
  if (!all) all = runs(style);
  first_row_ = first_row;
  last_row_ = last_row;
  rows_for_ = shaped;
  rows_.clear();
  for (std::size_t i = first_row_; i < last_row; ++i) {
    const std::size_t start = row_start(i);
    const std::size_t end = i + 1 < row_count ? row_start(i + 1) : text_.size();
    std::vector<TextRun> row_runs = slice_runs(*all, start, end);
    rows_.emplace_back(start, ts.shape_line(std::string_view(text_).substr(start, end - start), font_size, row_runs));
  }
}

void Text::prepaint(Bounds bounds, Frame& frame) { lay_out_rows(frame.text_style(), bounds, frame); }

void Text::paint(Bounds bounds, Frame& frame) {
  // Shaped again in the style in effect now, which may carry a hover colour; the shaping cache keeps it cheap.
  const TextStyle& style = frame.text_style();
  lay_out_rows(style, bounds, frame);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // rows_[0] is row first_row_ of the text, so the skipped rows still take up their height.
    Point origin{bounds.origin.x, bounds.origin.y + static_cast<Pixels>(first_row_ + i) * line_height_};
    rows_[i].second.paint_background(frame.scene(), origin, line_height_, style.text_align, bounds.size.width);
    rows_[i].second.paint(frame.scene(), origin, line_height_, style.text_align, bounds.size.width);
  }
}

std::optional<std::size_t> Text::index_for_position(Point point) const {
  // Also keeps a line height of zero out of the division below.
  if (!bounds_.contains(point) || line_height_ <= 0) return std::nullopt;
  auto row = static_cast<std::size_t>((point.y - bounds_.origin.y) / line_height_);
  // Rows outside the shaped window have no line to ask. With line height 20, a point 50 below the
  // top is in row 2, which is rows_[0] when first_row_ is 2.
  if (row < first_row_ || row - first_row_ >= rows_.size()) return std::nullopt;
  const auto& [start, line] = rows_[row - first_row_];
  auto index = line.index_for_x(point.x - bounds_.origin.x);
  if (!index) return std::nullopt;
  // The line counts from its own start, so the row's offset is added to get an offset in the whole
  // text.
  return start + *index;
}

LayoutId ClickableText::request_layout(Frame& frame) {
  // Pushed just long enough to read the full path, which keys the recorded bounds and the pressed
  // state.
  frame.push_id(id_);
  global_id_ = frame.current_global_id();
  frame.pop_id();
  return text_.request_layout(frame);
}

void ClickableText::prepaint(Bounds bounds, Frame& frame) {
  frame.record_bounds(global_id_, bounds);
  hitbox_ = frame.insert_hitbox(bounds);
  text_.prepaint(bounds, frame);
}

void ClickableText::paint(Bounds bounds, Frame& frame) {
  text_.paint(bounds, frame);
  // Kept by id across frames, so a press can still be matched if a new frame is drawn before the
  // release.
  auto state = frame.element_state<State>(global_id_);
  auto hitboxes = frame.hitboxes();
  HitboxId hitbox = *hitbox_;
  // The listeners need the layout of this frame after the element itself is gone.
  auto layout = std::make_shared<Text>(text_);
  auto range_at = [layout, ranges = ranges_, hitboxes, hitbox](Point p) -> std::optional<std::size_t> {
    if (!hitboxes->is_hovered(hitbox, p)) return std::nullopt;
    auto index = layout->index_for_position(p);
    if (!index) return std::nullopt;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      // Ranges are half-open, so [3, 7) takes offsets 3 to 6; where ranges overlap, the first
      // listed wins.
      if (*index >= ranges[i].first && *index < ranges[i].second) return i;
    }
    return std::nullopt;
  };
  Window& window = frame.window();
  window.on_window_event<MouseDownEvent>(
      [state, range_at](const MouseDownEvent& e, DispatchPhase phase, Window&, App&) {
        // A press outside the ranges stores nullopt, which clears an earlier press.
        if (phase == DispatchPhase::Bubble && e.button == MouseButton::Left)
          state->pressed_range = range_at(e.position);
      });
  window.on_window_event<MouseUpEvent>(
      [state, range_at, f = on_click_](const MouseUpEvent& e, DispatchPhase phase, Window& w, App& a) {
        if (phase != DispatchPhase::Capture || e.button != MouseButton::Left) return;
        // Cleared on a left release wherever it lands, so an old press cannot pair with a later
        // release.
        auto pressed = std::exchange(state->pressed_range, std::nullopt);
        // A click needs press and release in the same range; dragging from one range to another
        // does nothing.
        if (pressed && range_at(e.position) == pressed) f(*pressed, w, a);
      });
}

}  // namespace ui
