#pragma once

// Keeping the caret in view: the scroll offset an input asks its next paint for, and the clamp that applies it.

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
