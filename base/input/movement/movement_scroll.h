#pragma once

// Keeping the caret in view: the scroll offset an input asks its next paint for, and the clamp that applies it;
// the place in the text that new rows (another font size, line height or wrap width) leave where it stood.

#include <cstddef>
#include <optional>

#include "base/input/movement/movement_direction.h"
#include "base/input/state/state.h"

namespace base::input::state {

// Asks the next paint to scroll so that `offset` is in view. The margin keeps one line around the caret in short
// views and three (the caret's row and two more) in views of 24 rows or more; the one-line field and the
// auto-growing layout always keep one. Nothing happens before the first paint. A plain field whose line changed
// since the last paint leaves the scroll to the next paint, which follows the caret on the new line; after an edit
// the document editor leaves the request to the next frame, which resolves it once it has laid out the new text.
template <kind::InputModeKind M>
void scroll_to_with_padding(InputBaseState<M>& self, std::size_t offset, ScrollDirection direction, bool with_margin,
                            ui::Context<InputBaseState<M>>& cx);

// The frame's side of a request left for it: once the frame has wrapped the text and knows the text area's size
// `view` and the row height, the request becomes the scroll offset the frame lays out and paints at.
template <kind::InputModeKind M>
void scroll_after_layout(InputBaseState<M>& self, ui::Size view, float line_height);

// The view of a page motion: it moves by the `rows` the carets moved (negative: up), so the caret keeps its place
// on the screen, then as little more as keeps the caret in view with its margin; it never moves against the
// motion and stops at the ends of the content.
template <kind::InputModeKind M>
void scroll_page_with_caret(InputBaseState<M>& self, std::ptrdiff_t rows, ui::Context<InputBaseState<M>>& cx);

// Where the view stood on the last frame's rows, held while every row changes height or breaks anew: the caret's
// row where it showed, else the first row shown. `offset` and `upstream` find the row on the new rows; `top` is
// how far that row's top stood below the top of the input's view (the padding above the text counted, where
// rows scrolled up still show), on rows `line_height` high.
struct ScrollAnchor {
  std::size_t offset = 0;
  bool upstream = false;
  float top = 0;
  float line_height = 0;
  bool caret = false;
};

// The document editor's anchor on the rows as they stand, at the scroll the next frame would show; none before
// the first paint and in the auto-growing layout, whose view grows with its rows.
template <kind::InputModeKind M>
std::optional<ScrollAnchor> scroll_anchor(const InputBaseState<M>& self);

// Once the rows are wrapped anew, `line_height` high, scrolls to where the anchor's row stands as it stood: the
// caret's row in the same place, moved no further than keeps it whole in a text area of `view` (with the padding
// above it); the first row shown at the top, hidden as large a share of its height as before. The scroll stays
// within the content. It is the scroll the frame starts from, as a wheel's is: the frame still follows a caret
// that moved, and a scroll asked for since the last frame, measured on the rows before, is dropped (the anchor
// held the view it asked for).
template <kind::InputModeKind M>
void hold_scroll_anchor(InputBaseState<M>& self, const ScrollAnchor& anchor, ui::Size view, float line_height);

// Applies a scroll offset (or re-clamps the current one) to the laid-out content; a one-line field never scrolls
// vertically.
template <kind::InputModeKind M>
void update_scroll_offset(InputBaseState<M>& self, std::optional<ui::Point> offset, ui::Context<InputBaseState<M>>& cx);

// The document editor's bounds as its paint gives them. A new width re-wraps the text at the last frame's wrap
// width (none without soft wrap) and refreshes what depends on the row count. The state holds no text system, so
// the caller passes the window's measurement.
template <kind::InputModeKind M>
void set_input_bounds(InputBaseState<M>& self, ui::Bounds bounds,
                      display_map::text_wrapper::TextMeasurement& measurement, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
