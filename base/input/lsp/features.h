#pragma once

// The document editor's language-feature operations: the refresh of the cached results, the completion and
// code-action menus, the inline completion, the hover popover and definition links, and the steps through which a
// provider's answer comes back to the editor. Each step that applies an answer first checks that it still applies
// (the caret, the text's version or content, focus, an open menu, as each says) and drops it silently otherwise.
// Every request is a task bound to the editor's window that reaches the editor only through a weak handle.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/editor/lsp_state/protocol.h"
#include "base/input/model/range.h"
#include "base/input/state/state_mode.h"
#include "ui/element/hitbox.h"
#include "ui/task.h"

namespace rope {
class Rope;
}
namespace ui {
class Action;
class App;
class Frame;
class Window;
template <class T>
class Context;
struct MouseDownEvent;
struct MouseMoveEvent;
}  // namespace ui

namespace base::input::lsp {
class CompletionProvider;
}

namespace base::input::state {

template <kind::InputModeKind M>
class InputBaseState;
using Editor = InputBaseState<kind::EditorMode>;
using EditorCx = ui::Context<Editor>;

// ---- the cached results

// Starts the debounced refresh of the document colours and semantic tokens for `text`.
void refresh_language_features(Editor& editor, const rope::Rope& text, ui::Window& window, EditorCx& cx);

// ---- completions and inline completion

void show_completions(Editor& editor, ui::Window& window, EditorCx& cx);
void request_completions(Editor& editor, const std::shared_ptr<lsp::CompletionProvider>& provider, std::size_t start,
                         std::string query, lsp::CompletionContext context, ui::Window& window, EditorCx& cx);
void handle_completion_trigger(Editor& editor, std::string_view typed, ui::Window& window, EditorCx& cx);
void clear_inline_completion(Editor& editor, EditorCx& cx);
// Inserts the shown inline completion at the caret; false when none is shown.
bool accept_inline_completion(Editor& editor, ui::Window& window, EditorCx& cx);
// Offers a key's action to the open menu; true when the menu took it.
bool handle_action_for_context_menu(Editor& editor, const ui::Action& action, ui::Window& window, EditorCx& cx);
void hide_context_menu(kind::EditorExtras& extras, EditorCx& cx);

void apply_completions(Editor& editor, std::vector<lsp::CompletionItem> items, std::uint64_t request_version,
                       std::size_t request_offset, ui::Window& window, EditorCx& cx);
std::optional<ui::Task<lsp::Result<lsp::InlineCompletionResponse>>> query_inline_completion(
    Editor& editor, const std::shared_ptr<lsp::CompletionProvider>& provider, const rope::Rope& text,
    std::size_t request_offset, ui::Window& window, EditorCx& cx);
void apply_inline_completion(Editor& editor, const lsp::InlineCompletionResponse& response, std::size_t request_offset,
                             EditorCx& cx);

// ---- code actions

void on_action_toggle_code_actions(Editor& editor, ui::Window& window, EditorCx& cx);
void clear_code_actions(Editor& editor, EditorCx& cx);
void apply_code_actions(Editor& editor, lsp::CodeActionMenuState items, ui::Window& window, EditorCx& cx);

// ---- hover and definitions

// A pointer move over the text, at `offset`.
void handle_mouse_move(Editor& editor, std::size_t offset, const ui::MouseMoveEvent& move, ui::Window& window,
                       EditorCx& cx);
void handle_hover_definition(Editor& editor, std::size_t offset, ui::Window& window, EditorCx& cx);
// The pointer left the text, or the editor lost focus: no link, no popover, no pending hover request. Notifies when
// something was shown.
void clear_hover(Editor& editor, EditorCx& cx);
// A press the shown definition link takes (the platform modifier held, alt not); true when it followed the link.
bool handle_click_hover_definition(Editor& editor, const ui::MouseDownEvent& press, std::size_t offset,
                                   ui::Window& window, EditorCx& cx);
void on_action_go_to_definition(Editor& editor, ui::Window& window, EditorCx& cx);
void go_to_definition(Editor& editor, const lsp::LocationLink& link, ui::Window& window, EditorCx& cx);

ui::Task<lsp::Result<std::optional<lsp::Hover>>> query_hover_provider(Editor& editor, const rope::Rope& text,
                                                                      std::size_t offset, ui::Window& window,
                                                                      EditorCx& cx);
void apply_hover(Editor& editor, std::optional<lsp::Hover> result, ByteRange word_range, EditorCx& cx);
void apply_hover_definition(Editor& editor, std::vector<lsp::LocationLink> links, ByteRange range, EditorCx& cx);
void apply_go_to_definition(Editor& editor, const std::vector<lsp::LocationLink>& links, std::size_t request_offset,
                            const rope::Rope& request_text, ui::Window& window, EditorCx& cx);

// The bounds of the shown definition link in the last layout, for the pointing hand over it.
std::optional<ui::Bounds> hover_definition_bounds(const Editor& editor);

}  // namespace base::input::state
