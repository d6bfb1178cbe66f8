// The completion menu's requests, the inline completion drawn as ghost text, and the keys an open menu takes.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/lsp/context_menu.h"
#include "base/input/lsp/features.h"
#include "base/input/lsp/providers.h"
#include "base/input/model/rope_ext.h"
#include "base/input/movement/movement.h"
#include "base/input/state/actions.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/state.h"
#include "lib/unicode/properties.h"

namespace base::input::state {

namespace {

// A character a completion word is made of: ASCII letters and digits, "_", and letters and digits beyond ASCII.
bool is_completion_word_char(char32_t c) {
  if (c < 0x80) return c == U'_' || (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  return unicode::is_alphabetic(c) || unicode::is_numeric(c);
}

bool is_char_boundary(const rope::Rope& text, std::size_t offset) {
  // Clipping moves an offset inside a character back to its start, so only a boundary comes out
  // unchanged: offset 1 in the two-byte "é" clips to 0. The length test runs first, so no offset
  // past the end is clipped.
  return offset <= text.len() && text.clip_offset(offset, rope::Bias::Left) == offset;
}

// Trims ASCII white space only, byte by byte; those bytes never occur inside a multi-byte UTF-8
// character, so none is cut. Text of nothing but spaces gives an empty string.
std::string trim_white_space(std::string text) {
  const auto space = [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  std::size_t start = 0, end = text.size();
  while (start < end && space(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && space(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(start, end - start);
}

// Reduces both forms of an answer to a plain vector, moving the items out; whatever else a
// `CompletionList` carries is dropped.
std::vector<lsp::CompletionItem> items_of(lsp::CompletionResponse response) {
  if (auto* list = std::get_if<lsp::CompletionList>(&response)) return std::move(list->items);
  return std::move(std::get<std::vector<lsp::CompletionItem>>(response));
}

// The pointer leads into `response`, so it is valid only while that lives; null means the answer
// held no item.
const lsp::InlineCompletionItem* first_item(const lsp::InlineCompletionResponse& response) {
  const std::vector<lsp::InlineCompletionItem>& items =
      std::holds_alternative<lsp::InlineCompletionList>(response)
          ? std::get<lsp::InlineCompletionList>(response).items
          : std::get<std::vector<lsp::InlineCompletionItem>>(response);
  return items.empty() ? nullptr : &items.front();
}

bool focused_in(const Editor& editor, const ui::Window& window) { return editor.focus_handle.is_focused(window); }

// Waits the provider's debounce, then asks for an inline completion at `caret` unless the caret moved or a menu
// opened meanwhile.
void schedule_inline_completion(Editor& editor, const std::shared_ptr<lsp::CompletionProvider>& provider,
                                ui::Window& window, EditorCx& cx) {
  const std::size_t caret = caret_position(editor);
  // The text and caret are captured together now, so the provider is asked about one consistent
  // moment even after the wait. The task is kept in the state, where `clear_inline_completion` can
  // let go of it on the next typed text.
  editor.extras.inline_completion_state.task = cx.spawn_in(
      window,
      [text = editor.text, provider, caret, delay = provider->inline_completion_debounce()](
          ui::WeakEntity<Editor> weak, ui::AsyncWindowContext acx) -> ui::Task<void> {
        co_await acx.app.timer(delay);
        std::optional<ui::Task<lsp::Result<lsp::InlineCompletionResponse>>> request;
        const auto asked = weak.update_in(acx.app, acx.window, [&](Editor& e, ui::Window& w, EditorCx& c) {
          request = query_inline_completion(e, provider, text, caret, w, c);
        });
        // `asked` fails when the editor or window is gone; `request` is empty when
        // `query_inline_completion` declined.
        if (!asked || !request) co_return;
        // Awaited outside any update, so the editor stays free for typing while the provider
        // works.
        const lsp::Result<lsp::InlineCompletionResponse> response = co_await std::move(*request);
        if (!response) co_return;
        (void)weak.update(acx.app, [&](Editor& e, EditorCx& c) { apply_inline_completion(e, *response, caret, c); });
      });
}

}  // namespace

void show_completions(Editor& editor, ui::Window& window, EditorCx& cx) {
  lsp::ContextMenuContent& menu = editor.extras.context_menu;
  const std::shared_ptr<lsp::CompletionProvider> provider = editor.extras.lsp.completion_provider;
  // No menu where edits are refused or while marked text is being composed; one already open is
  // left as it is.
  if (editor.disabled || editor.read_only || editor.suppress_completions || editor.marked_range ||
      menu.completion_menu_open || !provider) {
    return;
  }
  const std::size_t caret = caret_position(editor);
  std::size_t start = caret;
  // Walks back from the caret, moving `start` only after a character is accepted, so the one that
  // ends the word stays out. In "foo.ba" with the caret at 6 it accepts "a" and "b" and stops at
  // ".", giving start 4 and query "ba". With no word before the caret the query is empty.
  rope::ReversedChars before = editor.text.reversed_chars_at(caret);
  for (std::optional<char32_t> c = before.next(); c && is_completion_word_char(*c); c = before.next()) {
    start = before.offset();
  }
  std::string query = editor.text.slice(start, caret);

  hide_context_menu(editor.extras, cx);
  clear_inline_completion(editor, cx);
  cx.notify();
  // Focus comes before the request because `apply_completions` discards answers for an editor
  // without it.
  editor.focus_handle.focus(window);
  start_blink_cursor(editor, cx);
  request_completions(editor, provider, start, std::move(query),
                      lsp::CompletionContext{lsp::CompletionTriggerKind::Invoked, std::nullopt}, window, cx);
}

void request_completions(Editor& editor, const std::shared_ptr<lsp::CompletionProvider>& provider, std::size_t start,
                         std::string query, lsp::CompletionContext context, ui::Window& window, EditorCx& cx) {
  // The caret and text version identify this request; `apply_completions` compares both with the
  // editor when the answer arrives.
  const std::size_t caret = caret_position(editor);
  const std::uint64_t version = editor.text_version;
  lsp::ContextMenuContent& menu = editor.extras.context_menu;
  editor.extras.menu_request_task = {};
  // Only the code-action menu closes at once. An open completion menu keeps its old items until
  // the new answer replaces them, so it doesn't flicker between keystrokes.
  menu.code_action_menu_open = false;
  // Stored when asking, not when answered, so the next typed character can extend the word while
  // this request is still pending.
  menu.completion_start = start;
  menu.query = std::move(query);
  ui::Task<lsp::Result<lsp::CompletionResponse>> request =
      provider->completions(editor.text, caret, context, window, cx.app());
  editor.extras.menu_request_task =
      cx.spawn_in(window,
                  [request = std::move(request), caret, version](ui::WeakEntity<Editor> weak,
                                                                 ui::AsyncWindowContext acx) mutable -> ui::Task<void> {
                    lsp::Result<lsp::CompletionResponse> response = co_await std::move(request);
                    // A failed request counts as an empty answer.
                    std::vector<lsp::CompletionItem> items =
                        response ? items_of(std::move(*response)) : std::vector<lsp::CompletionItem>{};
                    (void)weak.update_in(acx.app, acx.window, [&](Editor& e, ui::Window& w, EditorCx& c) {
                      apply_completions(e, std::move(items), version, caret, w, c);
                    });
                  });
}

void apply_completions(Editor& editor, std::vector<lsp::CompletionItem> items, std::uint64_t request_version,
                       std::size_t request_offset, ui::Window& window, EditorCx& cx) {
  // Drops a stale answer and leaves the menu as it was. The version catches edits, even ones that
  // leave the caret at the same offset; the caret test catches moves without an edit.
  if (!focused_in(editor, window) || editor.text_version != request_version ||
      caret_position(editor) != request_offset || editor.marked_range || editor.disabled || editor.read_only) {
    return;
  }
  lsp::ContextMenuContent& menu = editor.extras.context_menu;
  // An empty answer closes an open menu. The test must come before the items are moved.
  menu.completion_menu_open = !items.empty();
  menu.completion_items = std::move(items);
  ++menu.completion_revision;
  cx.notify();
}

void handle_completion_trigger(Editor& editor, std::string_view typed, ui::Window& window, EditorCx& cx) {
  const std::shared_ptr<lsp::CompletionProvider> provider = editor.extras.lsp.completion_provider;
  if (editor.suppress_completions || !provider) return;
  // Ghost text is dropped and asked for anew on all typed text, before it is known whether the
  // text also triggers the menu.
  clear_inline_completion(editor, cx);
  schedule_inline_completion(editor, provider, window, cx);

  const std::size_t caret = caret_position(editor);
  // Guards the unsigned subtraction that follows; both values are byte counts.
  if (caret < typed.size()) return;
  const std::size_t typed_start = caret - typed.size();
  if (!provider->is_completion_trigger(typed_start, typed, cx.app())) return;

  // Typing on in the last completion word keeps its start, so the query grows.
  std::size_t start = typed_start;
  const lsp::ContextMenuContent& menu = editor.extras.context_menu;
  // After a request with start 4 and query "ba", typing "r" at 6 passes (4 <= 6 <= 4 + 2, and "ba"
  // still stands there), so the start stays 4 and the query becomes "bar". Typing at 20 fails the
  // range test and starts a new word. The boundary tests precede the slice because the text may
  // have changed since the start was stored.
  if (const std::optional<std::size_t> p = menu.completion_start;
      p && *p <= typed_start && typed_start <= *p + menu.query.size() && is_char_boundary(editor.text, *p) &&
      is_char_boundary(editor.text, typed_start) && menu.query.starts_with(editor.text.slice(*p, typed_start))) {
    start = *p;
  }
  if (caret < start) return;
  const ByteRange range =
      rope_ext::range_from_utf16(editor.text, rope_ext::range_to_utf16(editor.text, {start, caret}));
  // Typed white space that triggers the menu yields an empty query, while `start` still marks
  // where it was typed.
  std::string query = trim_white_space(editor.text.slice(range.start, range.end));
  // The context takes a copy, since the query itself is moved into the call below.
  lsp::CompletionContext context{lsp::CompletionTriggerKind::TriggerCharacter, query};
  request_completions(editor, provider, start, std::move(query), std::move(context), window, cx);
}

std::optional<ui::Task<lsp::Result<lsp::InlineCompletionResponse>>> query_inline_completion(
    Editor& editor, const std::shared_ptr<lsp::CompletionProvider>& provider, const rope::Rope& text,
    std::size_t request_offset, ui::Window& window, EditorCx& cx) {
  // Time has passed since the request was scheduled, so its conditions are tested here; an empty
  // result tells the waiting task to stop.
  if (caret_position(editor) != request_offset || editor.extras.context_menu.any_open()) return std::nullopt;
  return provider->inline_completion(
      text, request_offset, lsp::InlineCompletionContext{lsp::InlineCompletionTriggerKind::Automatic, std::nullopt},
      window, cx.app());
}

void apply_inline_completion(Editor& editor, const lsp::InlineCompletionResponse& response, std::size_t request_offset,
                             EditorCx& cx) {
  // Tested once more because the provider's answer took time too: the caret may have moved, or a
  // menu may have opened.
  if (caret_position(editor) != request_offset || editor.extras.context_menu.any_open()) return;
  const lsp::InlineCompletionItem* item = first_item(response);
  if (item == nullptr) return;
  // Only the first item is shown. It is copied, as the response is const; an answer without items
  // leaves the state untouched.
  editor.extras.inline_completion_state.item = *item;
  cx.notify();
}

// Drops the request along with the item, so the state keeps neither ghost text nor a task that is
// to bring some.
void clear_inline_completion(Editor& editor, EditorCx& cx) {
  editor.extras.inline_completion_state.item.reset();
  editor.extras.inline_completion_state.task = {};
  cx.notify();
}

bool accept_inline_completion(Editor& editor, ui::Window& window, EditorCx& cx) {
  // Taken out before the edit, so code that runs during the insertion finds no ghost text and a
  // second accept returns false.
  std::optional<lsp::InlineCompletionItem> item =
      std::exchange(editor.extras.inline_completion_state.item, std::nullopt);
  if (!item) return false;
  const std::size_t caret = caret_position(editor);
  // An empty range at the caret makes the replacement a pure insertion; the client call takes
  // UTF-16 offsets, not bytes.
  const Utf16Range at = rope_ext::range_to_utf16(editor.text, {caret, caret});
  // An ordinary edit of the text-input client, with no auto-closing pair and no completion trigger.
  const bool was_command = std::exchange(editor.command_edit, true);
  replace_text_in_range(editor, std::optional<Utf16Range>(at), item->insert_text, window, cx);
  // Puts back the earlier value, not plain false, so an accept made within another command leaves
  // that command's mark in place.
  editor.command_edit = was_command;
  return true;
}

// Closes both menus but keeps the items, start and query. `handle_completion_trigger` can
// therefore carry on with the same word when typing continues after a close.
void hide_context_menu(kind::EditorExtras& extras, EditorCx& cx) {
  extras.context_menu.completion_menu_open = false;
  extras.context_menu.code_action_menu_open = false;
  extras.menu_request_task = {};
  cx.notify();
}

bool handle_action_for_context_menu(Editor& editor, const ui::Action& action, ui::Window& window, EditorCx& cx) {
  const Enter* enter = action.as<Enter>();
  // Plain Enter and Escape end the menu; Enter with `secondary` set and other actions don't.
  const bool closes = (enter != nullptr && !enter->secondary) || action.as<Escape>() != nullptr;
  const lsp::ContextMenuContent& menu = editor.extras.context_menu;
  // False tells the caller that the menu didn't take the action.
  if (!menu.any_open() || !editor.extras.context_menu_handler) return false;
  // The completion menu goes first if both flags are set.
  const bool code_actions = !menu.completion_menu_open;
  // The handler may replace itself; it stays alive for the call.
  const std::shared_ptr<lsp::ContextMenuHandler> handler = editor.extras.context_menu_handler;
  const bool consumed = handler->handle_action(editor, code_actions, action, window, cx);
  // An action the handler turned down leaves the menu open, even Enter or Escape.
  if (consumed && closes) hide_context_menu(editor.extras, cx);
  return consumed;
}

}  // namespace base::input::state

namespace base::input::lsp::hooks {

// The hooks are templates that only forward to the functions in `state`. Their bodies are here, so
// another source file can link only against the argument types instantiated below.
template <class State, class Window, class Cx>
void on_text_typed(State& editor, std::string_view typed, Window& window, Cx& cx) {
  state::handle_completion_trigger(editor, typed, window, cx);
}

template <class State, class Cx>
void clear_inline_completion(State& editor, Cx& cx) {
  // The `state::` is needed here and in the hooks that share a name with their target: the bare
  // name would find the hook itself.
  state::clear_inline_completion(editor, cx);
}

template <class Extras, class Cx>
void hide_context_menu(Extras& extras, Cx& cx) {
  state::hide_context_menu(extras, cx);
}

template <class State, class Action, class Window, class Cx>
bool handle_action_for_context_menu(State& editor, const Action& action, Window& window, Cx& cx) {
  return state::handle_action_for_context_menu(editor, action, window, cx);
}

template <class State, class Window, class Cx>
bool accept_inline_completion(State& editor, Window& window, Cx& cx) {
  return state::accept_inline_completion(editor, window, cx);
}

// A new hook, or a new argument type for one, needs its own line here.
template void on_text_typed(state::Editor&, std::string_view, ui::Window&, state::EditorCx&);
template void clear_inline_completion(state::Editor&, state::EditorCx&);
template void hide_context_menu(kind::EditorExtras&, state::EditorCx&);
template bool handle_action_for_context_menu(state::Editor&, const ui::Action&, ui::Window&, state::EditorCx&);
template bool accept_inline_completion(state::Editor&, ui::Window&, state::EditorCx&);

}  // namespace base::input::lsp::hooks
