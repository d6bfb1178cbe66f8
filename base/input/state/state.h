#pragma once

// The whole state of one text input: its text, selections, undo history and inline tokens, the options its owner
// sets, and the bookkeeping that commands keep between events. It lives in an entity and is touched only inside
// updates of that entity. Generic over its mode (state_mode.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/auto_scroll.h"
#include "base/input/editor/display_map/display_map.h"
#include "base/input/editor/display_map/last_layout.h"
#include "base/input/editor/display_map/token_layout_cache.h"
#include "base/input/editor/highlighting.h"
#include "base/input/editor/search.h"
#include "base/input/mask/mask_pattern.h"
#include "base/input/model/change.h"
#include "base/input/model/cursor.h"
#include "base/input/model/inline_tokens.h"
#include "base/input/model/range.h"
#include "base/input/model/rope_ext.h"
#include "base/input/model/selection.h"
#include "base/input/model/undo_manager.h"
#include "base/input/state/blink_cursor.h"
#include "base/input/state/layout_mode.h"
#include "base/input/state/longest_line.h"
#include "base/input/state/pointer_types.h"
#include "base/input/state/scroll_request.h"
#include "base/input/state/scrollbar_metrics.h"
#include "base/input/state/state_batch.h"
#include "base/input/state/state_event.h"
#include "base/input/state/state_mode.h"
#include "base/input/state/token_presentation.h"
#include "base/regex.h"
#include "base/shared_string.h"
#include "lib/rope/rope.h"
#include "ui/context.h"
#include "ui/geometry.h"
#include "ui/layout/scroll_handle.h"
#include "ui/style/text_style.h"
#include "ui/subscription.h"
#include "ui/window.h"

namespace base::input::state {

// Bounds a number-masked field clamps its value into when it loses focus.
struct NumberStep {
  double step = 1.0;
  std::optional<double> min;
  std::optional<double> max;
};

// Touch selection handles on show; any edit dismisses them.
struct TouchSelection {
  std::optional<std::size_t> dragged_handle;
  bool flag = false;
};

template <kind::InputModeKind M>
class InputBaseState {
 public:
  using Self = InputBaseState<M>;
  using Cx = ui::Context<Self>;
  using Validator = std::function<bool(std::string_view)>;

  // Builds the state inside the creation of its entity: `cx` belongs to the entity being created.
  InputBaseState(ui::Window& window, Cx& cx);

  // A new input entity in `window`.
  static ui::Entity<Self> create(ui::Window& window, ui::App& app);

  // ---- owned parts
  typename M::Extras extras{};
  ui::FocusHandle focus_handle;
  std::optional<ui::WeakFocusHandle> selection_focus;
  // Rows, tab size and, in the document editor, the language, highlighter and tracked auto-closed pairs.
  ::base::input::mode::LayoutMode mode;
  rope::Rope text;
  // Wrap rows and folds of the text; a plain wrapper until the first frame gives it the window's font and width.
  ::base::input::display_map::DisplayMap display_map{
      ::base::input::display_map::text_wrapper::TextWrapper(ui::Font{}, 16.0f, std::nullopt)};
  undo_manager::UndoManager history;
  std::unique_ptr<inline_tokens::InlineTokenStore> inline_tokens;
  std::optional<inline_tokens::InlineTokenSpan> pending_token_delta;
  // How inline tokens look and what their clicks and hovers tell the owner; the views install it each frame.
  ::base::input::token_presentation::InlineTokenPresentation token_presentation;
  // The chip widths measured per token and the style they were measured in; none before chips were laid out.
  std::optional<::base::input::token_presentation::TokenLayoutCache> token_layout_cache;
  // Each token chip's window bounds at the last frame, by token start.
  std::map<std::size_t, ui::Bounds> token_chip_bounds;
  // A plain single press on a chip (token start, text version, position) that the click may still activate.
  std::optional<std::tuple<std::size_t, std::uint64_t, ui::Point>> pending_token_press;
  // The token under the pointer as last reported to the owner, and tokens hovered before it whose leave is due.
  std::optional<::base::input::token_presentation::HoverSnapshot> hovered_token;
  std::vector<::base::input::token_presentation::HoverSnapshot> hover_snapshots;
  // The in-input search: query and matches.
  ::base::input::search::SearchSession search;
  // The caret blink; every notification of it redraws the input.
  ui::Entity<::base::input::blink_cursor::BlinkCursor> blink_cursor;
  cursor::Selections selections;
  // The layout of the last paint, for hit testing, caret positions, vertical motion and scrolling.
  std::optional<layout::LastLayout> last_layout;
  std::optional<Regex> pattern;
  Validator validator;
  NumberStep number_step;
  mask_pattern::MaskPattern mask;
  // The colour style in use and the style as the owner set it.
  highlighting::InputEditorStyle editor_style;
  highlighting::InputEditorStyle base_editor_style;
  // The applied scroll offset (both axes zero or negative).
  ui::ScrollHandle scroll_handle;
  SharedString placeholder;

  // ---- options the owner sets
  bool disabled = false;
  bool read_only = false;
  bool masked = false;
  bool clear_on_escape = false;
  bool enter_submits = false;
  bool search_enabled = M::EDITOR;
  bool soft_wrap = true;
  // Continuation rows of a wrapped line start under the text after its leading spaces.
  bool wrapping_indent = true;
  // The room below the last row, in rows; none: half the view, at least three rows.
  std::optional<std::size_t> bottom_space_rows;
  // The room kept between the caret and the top or bottom edge, in rows (at most half the lines that fit); none:
  // one row in a short view, three in one of 24 lines or more.
  std::optional<std::size_t> scroll_margin_rows;
  bool context_menu_enabled = true;
  bool suppress_completions = false;
  // The space kept around the text inside the input's box (top, right, bottom, left); the owner may set it any frame.
  ui::Edges<ui::Pixels> padding;

  // ---- editing bookkeeping
  bool emit_change_events = true;
  bool replaying_history = false;
  bool command_edit = false;
  std::optional<cursor::Selection> marked_range;
  bool cursor_affinity = false;
  std::uint64_t text_version = 0;
  std::optional<cursor::Selection> anchor_selection;
  std::optional<TouchSelection> touch_selection;
  // A pointer drag extends the selection: set by a press, cleared by every release.
  bool selecting = false;
  // Where a box drag began: the anchor offset and how many columns past its line's end the pointer lay.
  std::optional<std::pair<std::size_t, std::size_t>> column_anchor;
  // The last right press (window point, offset) until its release takes it.
  std::optional<std::pair<ui::Point, std::size_t>> pending_right_click;
  // The owner's right-click hook, run after the right release's event; none unless the owner installs one.
  std::shared_ptr<RightClickHook> right_click_hook;
  // The range the touch handles belong to (with `touch_selection` holding the menu and handle state).
  std::optional<ByteRange> kept_touch_selection;
  // Scrolls while a drag rests past the top or bottom edge.
  auto_scroll::AutoScroll auto_scroll;
  // The active selection as the last paint found it; the view follows the caret only when it changes.
  std::optional<cursor::Selection> painted_selection;
  // The active selection as a press or a drag of the pointer left it, until a frame has painted it: the view does
  // not follow it up or down, since the writer pointed at what the view shows (past an edge, a drag scrolls by
  // the auto-scroll).
  std::optional<cursor::Selection> pointed_selection;
  // The caret's offset at the last paint.
  std::optional<std::size_t> painted_cursor_offset;
  // The active caret as the last prepaint placed it; none when that frame had no active caret.
  std::optional<layout::CaretRecord> caret_record;
  // How the text sits in the element's width.
  ui::TextAlign text_align = ui::TextAlign::Left;
  // Draws a mark on every space and tab.
  bool show_whitespace = false;
  // The longest line's width with the key it was measured under; the text element writes it while reading.
  mutable std::optional<std::pair<::base::input::element::LongestLineKey, float>> longest_line_cache;
  // The input's bounds as last given to it; their size is the viewport that scrolling clamps to.
  ui::Bounds input_bounds;
  // The padding above the text at the last paint: the rows scrolled up into it still showed.
  float painted_padding_top = 0;
  // The text area's bounds at the last paint; none before the first paint.
  std::optional<ui::Bounds> last_bounds;
  // The laid-out text's size at the last paint.
  ui::Size content_size;
  // A scroll offset asked for by scrolling a caret into view, applied and cleared by the next paint.
  std::optional<ui::Point> pending_scroll_offset;
  // An offset to scroll into view that the next frame's layout turns into `pending_scroll_offset`.
  std::optional<ScrollRequest> scroll_after_layout;
  // The last frame's area, content size and offset for the editor's scrollbar; written by the text element.
  mutable std::optional<::base::input::element::ScrollbarMetrics> scrollbar_metrics;
  // The diagnostic under the pointer, shown as a popover.
  std::shared_ptr<const ::base::input::diagnostics::DiagnosticEntry> hovered_diagnostic;

  // ---- text replacement
  // The edit primitive: applies every replacement of the batch (ranges in the text before the batch), records
  // them as one undo step, leaves one caret after each inserted text and emits one Change. Nothing happens for
  // an empty batch or a disabled or read-only input.
  void replace_text_in_ranges(std::vector<RangeEdit> batch, ui::Window& window, Cx& cx);
  // Owner operation: puts `new_text` in place of the composition, else of every selection, as one undoable step
  // of kind Other, even in a disabled or read-only input; the caret ends after the inserted text.
  void replace(std::string new_text, ui::Window& window, Cx& cx);
  // Owner operation: a fresh start with `value` as the whole text: no Change, no history, caret at the end.
  void set_value(std::string_view value, ui::Window& window, Cx& cx);

  // ---- history
  // Records one edit of `before` (the text before it). Result: whether the history recorded it.
  bool push_history(const rope::Rope& before, ByteRange range, std::string_view new_text, undo_manager::ChangeKind kind,
                    const cursor::Selection& selection_before, std::optional<cursor::Selection> selection_after);
  // The body of Undo (`is_undo`) and Redo. Result: whether a step was replayed.
  bool replay_history(bool is_undo, ui::Window& window, Cx& cx);

  // ---- selections
  // The active selection becomes a caret at `offset` (moved to the end of a token it lies strictly inside).
  cursor::Selection& set_cursor_to(std::size_t offset);
  // Selects a range from code: one selection, reversed false, widened to token bounds and clipped.
  void set_selected_range(ByteRange range, Cx& cx);
  // Moves the active selection's head to `offset`, keeping its tail.
  void select_to_with_affinity(std::size_t offset, bool affinity, Cx& cx);
  // The word at `offset` (the whole text when masked) becomes the only selection and the anchor of a drag.
  void select_word(std::size_t offset, Cx& cx);
  // Adds a caret at `offset` unless a selection already holds it.
  void add_cursor_at(std::size_t offset, Cx& cx);
  // The texts of the non-empty selections in text order.
  std::vector<std::string> selected_texts() const;
  // Whether selections show: the input or the outer selection-focus handle holds the focus.
  bool has_selection_focus(const ui::Window& window) const;
  void set_selection_focus(const ui::FocusHandle* handle, Cx& cx);

  // ---- tokens and masks
  std::pair<std::size_t, std::size_t> normalize_token_range(std::size_t start, std::size_t end) const {
    return inline_tokens::normalize_token_range(inline_tokens.get(), replaying_history, start, end);
  }
  SharedString unmask_value() const { return SharedString(mask.unmask(text.to_string())); }
  // Where a text offset lies in the laid-out text, which shows a masked input as one "•" (three bytes) a character.
  std::size_t laid_out_offset(std::size_t offset) const { return masked ? 3 * text.offset_to_char(offset) : offset; }
  // The text offset of a laid-out offset, on a character boundary of the text.
  std::size_t text_offset(std::size_t laid_out) const {
    return masked ? text.char_to_offset(laid_out / 3) : std::min(laid_out, text.len());
  }

  // Ends the input method's composition in progress, if any: the composed text stays and its undo step closes.
  // Every path that drops the marked range goes through here, so no later edit joins the composition's step.
  void end_composition();

  // Runs when the focus handle stops being focused; tells the owner.
  void on_blur(ui::Window& window, Cx& cx);

 private:
  // One replacement made on behalf of a command or a replay, through the mode's text-input path.
  void replace_as_command(ByteRange range, std::string new_text, ui::Window& window, Cx& cx);
  // A token that strictly contains `offset` moves it to the token's end.
  std::size_t past_token(std::size_t offset) const;
  void restore_token_spans(const change::Change& change, bool is_undo);
  void break_coalescing_and_keep_active();

  std::vector<ui::Subscription> subscriptions_;
};

// Defined in state.cpp for the three modes; no other file instantiates the state as a whole. The members that
// reach above the state are defined and instantiated beside what they use: the constructor and `on_blur` with the
// focus wiring (dispatch/input_dispatch_focus.cpp), the text replacement with the typing path
// (editing/text_input_client.cpp), and `set_selected_range`, `select_to_with_affinity` and `add_cursor_at` with the
// motion primitives (movement/movement.cpp).
extern template class InputBaseState<kind::InputMode>;
extern template class InputBaseState<kind::TextareaMode>;
extern template class InputBaseState<kind::EditorMode>;

using TextInput = InputBaseState<kind::InputMode>;
using Editor = InputBaseState<kind::EditorMode>;

}  // namespace base::input::state
