#pragma once

// The input as the operating system's text-input client: typed text, input-method composition and the queries
// an input method asks, all in UTF-16 code units at this boundary and in UTF-8 byte offsets inside. The same
// functions are the common entry through which commands replace the current selection (`replace_text_in_range`
// with `command_edit` set and the history's next change kind chosen).
//
// `TextInputClient` forwards the platform's calls into updates of the input entity; the text element registers
// one for each frame it paints.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/input/state/state.h"
#include "ui/input_handler.h"

namespace base::input::state {

// ---- UTF-16 boundary

// Each end on its own; an end past the text gives the text's UTF-16 length. Not reordered.
template <kind::InputModeKind M>
Utf16Range range_to_utf16(const InputBaseState<M>& self, ByteRange range);

// Each end on its own; an index past the text gives its byte length, one between the units of a surrogate pair
// the start of that character. Not reordered.
template <kind::InputModeKind M>
ByteRange range_from_utf16(const InputBaseState<M>& self, Utf16Range range);

namespace detail {

bool is_number_mask(const mask_pattern::MaskPattern& mask);

// Whether the mask rewrites the whole text after each edit: a number format, or a pattern with positions.
bool mask_reformats(const mask_pattern::MaskPattern& mask);

// The byte range a replacement works on: the given UTF-16 range, else the text being composed, else the active
// selection; widened to whole inline tokens. A reversed range from the platform is put in order here, so the
// rope never sees one.
template <kind::InputModeKind M>
ByteRange resolve_range(const InputBaseState<M>& self, std::optional<Utf16Range> range);

// Typed text as a field of this mode takes it: a one-line field cleans number forms and drops line breaks, the
// editor only cleans number forms under a number mask. History replays pass through untouched.
template <kind::InputModeKind M>
std::string normalize_typed(const InputBaseState<M>& self, std::string_view text);

// Whether the edit that turned `old_text` into the current text must be refused: it made valid text invalid.
template <kind::InputModeKind M>
bool refuses_edit(const InputBaseState<M>& self, const rope::Rope& old_text);

// A one-line field's single edit: validation, mask reformatting, history, caret, composition end and events.
template <kind::InputModeKind M>
void replace_in_field(InputBaseState<M>& self, std::optional<Utf16Range> range, const std::string& typed,
                      undo_manager::ChangeKind kind, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// Types an opener with its closer after it, leaves the caret between them and tracks the pair, so that typing
// the closer skips over it and Backspace removes both.
template <kind::InputModeKind M>
void insert_auto_closed_pair(InputBaseState<M>& self, ByteRange at, const std::string& typed, std::string_view opener,
                             std::string_view closer, const cursor::Selection& before, ui::Window& window,
                             ui::Context<InputBaseState<M>>& cx);

// The editor's replacement: one edit at every caret when several type at once, else one range; always through
// the multi-range edit, which records history, moves carets and emits the change.
template <kind::InputModeKind M>
void replace_in_editor(InputBaseState<M>& self, std::optional<Utf16Range> range, const std::string& typed,
                       undo_manager::ChangeKind kind, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// `replace_text_in_range` with text already cleaned as its caller wants it.
template <kind::InputModeKind M>
void replace_cleaned_text(InputBaseState<M>& self, std::optional<Utf16Range> range, const std::string& text,
                          ui::Window& window, ui::Context<InputBaseState<M>>& cx);

}  // namespace detail

// ---- typing and composition

// Typing, dictation and the commit of a composition; the common entry of commands that replace the selection.
// Without a range it replaces the text being composed, else the selection (in the editor every selection).
// A disabled or read-only input ignores it, but the pending change kind is still consumed.
template <kind::InputModeKind M>
void replace_text_in_range(InputBaseState<M>& self, std::optional<Utf16Range> range, std::string_view text,
                           ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// One step of an input method's composition: the marked text is replaced in place and stays marked, with the
// input method's selection inside it. The whole composition is one undo step; it never emits a change.
// `selected` is relative to `text`; an empty `text` ends the composition.
template <kind::InputModeKind M>
void replace_and_mark_text_in_range(InputBaseState<M>& self, std::optional<Utf16Range> range, std::string_view text,
                                    std::optional<Utf16Range> selected, ui::Window& window,
                                    ui::Context<InputBaseState<M>>& cx);

// Ends the composition and keeps its text; closes the composition's undo step. Emits nothing.
template <kind::InputModeKind M>
void unmark_text(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>&);

// ---- queries

// The text of a UTF-16 range, clamped to the text; `adjusted` receives the range answered. A reversed range
// answers the text between its ends.
template <kind::InputModeKind M>
std::string text_for_range(const InputBaseState<M>& self, Utf16Range range, std::optional<Utf16Range>& adjusted);

// The active selection in UTF-16, with whether its head is its start.
template <kind::InputModeKind M>
ui::Utf16Selection selected_text_range(const InputBaseState<M>& self);

// The text being composed, in UTF-16; none when nothing is.
template <kind::InputModeKind M>
std::optional<Utf16Range> marked_text_range(const InputBaseState<M>& self);

// ---- geometry

// The window rectangle of a byte range as the last paint laid it out: from the start's row top to the end's row
// bottom, as wide as from the start to the end. None before the first paint or when an end was not laid out.
template <kind::InputModeKind M>
std::optional<ui::Bounds> range_to_bounds(const InputBaseState<M>& self, ByteRange range);

// Where the input method places its candidate window: one line high at the range's start, as wide as the range
// on that row. A start that was not laid out falls back to the caret of the last paint.
template <kind::InputModeKind M>
std::optional<ui::Bounds> bounds_for_range(const InputBaseState<M>& self, Utf16Range range, ui::Bounds element_bounds);

// The UTF-16 index of the character under a window point; none outside the painted text or between lines.
template <kind::InputModeKind M>
std::optional<std::size_t> character_index_for_point(const InputBaseState<M>& self, ui::Point point);

// ---- the platform's client

// Forwards every call of the platform's text-input client into an update of the input entity; a released input
// answers nothing and ignores edits.
template <kind::InputModeKind M>
class TextInputClient : public ui::InputHandler {
 public:
  using State = InputBaseState<M>;
  using Cx = ui::Context<State>;

  TextInputClient(const ui::Entity<State>& input, ui::Bounds element_bounds);

  std::optional<std::string> text_for_range(ui::Utf16Range range, std::optional<ui::Utf16Range>& adjusted, ui::Window&,
                                            ui::App& app) override;
  std::optional<ui::Utf16Selection> selected_text_range(bool, ui::Window&, ui::App& app) override;
  std::optional<ui::Utf16Range> marked_text_range(ui::Window&, ui::App& app) override;
  void unmark_text(ui::Window& window, ui::App& app) override;
  void replace_text_in_range(std::optional<ui::Utf16Range> range, std::string_view text, ui::Window& window,
                             ui::App& app) override;
  void replace_and_mark_text_in_range(std::optional<ui::Utf16Range> range, std::string_view text,
                                      std::optional<ui::Utf16Range> selected, ui::Window& window,
                                      ui::App& app) override;
  std::optional<ui::Bounds> bounds_for_range(ui::Utf16Range range, ui::Window&, ui::App& app) override;
  std::optional<std::size_t> character_index_for_point(ui::Point point, ui::Window&, ui::App& app) override;

  ui::Bounds element_bounds() const { return element_bounds_; }

 private:
  template <class F>
  auto ask(ui::App& app, F&& f) -> std::invoke_result_t<F&, State&, Cx&>;

  ui::WeakEntity<State> input_;
  ui::Bounds element_bounds_;
};

// Defined in text_input_client.cpp for the three modes.
extern template class TextInputClient<kind::InputMode>;
extern template class TextInputClient<kind::TextareaMode>;
extern template class TextInputClient<kind::EditorMode>;

}  // namespace base::input::state
