// The hover popover and the definition links under the pointer, and going to a definition.

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/editor/lsp_state/positions.h"
#include "base/input/lsp/features.h"
#include "base/input/lsp/providers.h"
#include "base/input/model/rope_ext.h"
#include "base/input/movement/movement.h"
#include "base/input/state/state.h"
#include "ui/input_events.h"

namespace base::input::state {

namespace {

// A first hover waits, so that passing over the text asks nothing.
constexpr std::chrono::milliseconds HOVER_DELAY{150};

// Where there is no word, the result is an empty range at `offset`. `contains` is false for such a
// range, so it never makes the pointer count as still on the same symbol.
ByteRange symbol_at(const Editor& editor, std::size_t offset) {
  return rope_ext::word_range(editor.text, offset).value_or(ByteRange{offset, offset});
}

// Half-open: 4 to 7 holds 4 and 6 but not 7, so of two adjacent ranges just one matches.
bool contains(ByteRange range, std::size_t offset) { return range.start <= offset && offset < range.end; }

}  // namespace

void clear_hover(Editor& editor, EditorCx& cx) {
  kind::EditorExtras& extras = editor.extras;
  // Read before the resets below, which would make it false. It keeps repeated calls, such as each
  // move with alt held, from asking for a redraw when nothing was visible.
  const bool shown = extras.hover_definition.shown() || extras.hover_popover.has_value();
  extras.hover_definition.clear();
  extras.hover_popover.reset();
  // Assigning an empty task drops the running one. Hover and link requests share this slot, so
  // either kind is cancelled.
  extras.lsp.hover_task = {};
  if (shown) cx.notify();
}

void handle_mouse_move(Editor& editor, std::size_t offset, const ui::MouseMoveEvent& move, ui::Window& window,
                       EditorCx& cx) {
  kind::EditorExtras& extras = editor.extras;
  // Tested before the platform modifier, so holding both clears everything and looks up no link.
  if (move.modifiers.alt) {
    clear_hover(editor, cx);
    return;
  }
  if (move.modifiers.platform) {
    handle_hover_definition(editor, offset, window, cx);
    return;
  }
  // The link lives only while the platform modifier is held; the first plain move takes it away.
  if (extras.hover_definition.shown()) {
    extras.hover_definition.clear();
    cx.notify();
  }
  if (editor.selecting || !extras.lsp.hover_provider) return;
  // Moves within the symbol the popover describes keep it and send no new request.
  if (extras.hover_popover && contains(extras.hover_popover->symbol_range, offset)) return;

  const ByteRange symbol = symbol_at(editor, offset);
  const bool wait = !extras.hover_popover;
  // Replacing the task cancels the one before, so while no popover shows each move restarts the
  // 150 ms wait and only a resting pointer asks. The closure keeps the text as it was at the move,
  // because `offset` and `symbol` were measured in it.
  extras.lsp.hover_task = cx.spawn_in(
      window,
      [text = editor.text, offset, symbol, wait](ui::WeakEntity<Editor> weak,
                                                 ui::AsyncWindowContext acx) -> ui::Task<void> {
        // Moving from one word to another while a popover shows asks at once.
        if (wait) co_await acx.app.timer(HOVER_DELAY);
        // Filled inside the update below, which does not run if the editor is gone; the wait for
        // the answer then happens outside that update.
        std::optional<ui::Task<lsp::Result<std::optional<lsp::Hover>>>> request;
        const auto asked = weak.update_in(acx.app, acx.window, [&](Editor& e, ui::Window& w, EditorCx& c) {
          request.emplace(query_hover_provider(e, text, offset, w, c));
        });
        if (!asked || !request) co_return;
        lsp::Result<std::optional<lsp::Hover>> result = co_await std::move(*request);
        // A failed request leaves the popover as it was, unlike a successful empty answer, which
        // removes it in `apply_hover`.
        if (!result) co_return;
        (void)weak.update(acx.app, [&](Editor& e, EditorCx& c) { apply_hover(e, std::move(*result), symbol, c); });
      });
}

// Asks with the caller's text and offset, not the editor's current text, so the two stay a
// matching pair after the delay.
ui::Task<lsp::Result<std::optional<lsp::Hover>>> query_hover_provider(Editor& editor, const rope::Rope& text,
                                                                      std::size_t offset, ui::Window& window,
                                                                      EditorCx& cx) {
  // Only reached while a provider is installed: the request starts only then, and replacing the provider
  // does not drop it.
  if (!editor.extras.lsp.hover_provider) {
    return ui::Task<lsp::Result<std::optional<lsp::Hover>>>::ready(std::optional<lsp::Hover>{});
  }
  return editor.extras.lsp.hover_provider->hover(text, offset, window, cx.app());
}

void apply_hover(Editor& editor, std::optional<lsp::Hover> result, ByteRange word_range, EditorCx& cx) {
  if (!result) {
    editor.extras.hover_popover.reset();
  } else {
    // The provider's own range wins over the word under the pointer. It has to be read before the
    // next line moves the result away, and it later decides in `handle_mouse_move` whether the
    // pointer has left the symbol.
    const ByteRange range = result->range ? lsp::range_to_bytes(editor.text, *result->range) : word_range;
    editor.extras.hover_popover = lsp::HoverPopoverState{std::move(*result), range};
  }
  cx.notify();
}

void handle_hover_definition(Editor& editor, std::size_t offset, ui::Window& window, EditorCx& cx) {
  kind::EditorExtras& extras = editor.extras;
  // This copy of the pointer keeps the provider alive during the call even if the editor's one is
  // replaced.
  const std::shared_ptr<lsp::DefinitionProvider> provider = extras.lsp.definition_provider;
  // While the pointer stays inside the current link's range, no new request is made.
  if (!provider || contains(extras.hover_definition.range, offset)) return;
  ui::Task<lsp::Result<std::vector<lsp::LocationLink>>> request =
      provider->definitions(editor.text, offset, window, cx.app());
  const ByteRange symbol = symbol_at(editor, offset);
  // Unlike hover there is no delay: the provider has already been called, and the task only waits
  // for its answer. Storing it in the shared slot cancels a pending hover, so the latest move
  // decides which of the two is answered.
  extras.lsp.hover_task = cx.spawn_in(
      window,
      [request = std::move(request), symbol](ui::WeakEntity<Editor> weak,
                                             ui::AsyncWindowContext acx) mutable -> ui::Task<void> {
        lsp::Result<std::vector<lsp::LocationLink>> links = co_await std::move(request);
        if (!links) co_return;
        (void)weak.update(acx.app,
                          [&](Editor& e, EditorCx& c) { apply_hover_definition(e, std::move(*links), symbol, c); });
      });
}

void apply_hover_definition(Editor& editor, std::vector<lsp::LocationLink> links, ByteRange range, EditorCx& cx) {
  if (links.empty()) {
    editor.extras.hover_definition.clear();
  } else {
    // Only the first link's origin range is consulted; without one the word found at request time
    // is underlined and clickable. It is read before the list is moved into the state below.
    if (links.front().origin_selection_range) {
      range = lsp::range_to_bytes(editor.text, *links.front().origin_selection_range);
    }
    editor.extras.hover_definition.update(range, std::move(links));
  }
  cx.notify();
}

std::optional<ui::Bounds> hover_definition_bounds(const Editor& editor) {
  const lsp::HoverDefinition& link = editor.extras.hover_definition;
  if (!link.shown()) return std::nullopt;
  return range_to_bounds(editor, link.range);
}

// False means the press was not used and the caller can treat it as an ordinary click.
bool handle_click_hover_definition(Editor& editor, const ui::MouseDownEvent& press, std::size_t offset,
                                   ui::Window& window, EditorCx& cx) {
  if (!press.modifiers.platform || press.modifiers.alt) return false;
  const lsp::HoverDefinition& link = editor.extras.hover_definition;
  if (!link.shown() || !contains(link.range, offset)) return false;
  // Copied because following the link moves the selection and may change the hover state that owns
  // the list. There is a first entry, since `apply_hover_definition` clears the link on an empty
  // answer.
  const lsp::LocationLink first = link.links->front();
  go_to_definition(editor, first, window, cx);
  return true;
}

void on_action_go_to_definition(Editor& editor, ui::Window& window, EditorCx& cx) {
  const std::size_t caret = caret_position(editor);
  const std::shared_ptr<lsp::DefinitionProvider> provider = editor.extras.lsp.definition_provider;
  if (!provider) return;
  // Kept with the caret so that the answer can be checked against the state it was asked for.
  rope::Rope text = editor.text;
  ui::Task<lsp::Result<std::vector<lsp::LocationLink>>> request = provider->definitions(text, caret, window, cx.app());
  // Losing the focus cancels the request, and with it this subscription.
  ui::Subscription on_blur = cx.on_blur(editor.focus_handle, window,
                                        [](Editor& e, ui::Window&, EditorCx&) { e.extras.lsp.definition_task = {}; });
  // This slot is separate from the hover one, so pointer moves do not cancel the command, while
  // running it again replaces the earlier request. The blur subscription moves into the closure
  // and so ends with the task.
  editor.extras.lsp.definition_task =
      cx.spawn_in(window,
                  [request = std::move(request), on_blur = std::move(on_blur), caret, text = std::move(text)](
                      ui::WeakEntity<Editor> weak, ui::AsyncWindowContext acx) mutable -> ui::Task<void> {
                    lsp::Result<std::vector<lsp::LocationLink>> links = co_await std::move(request);
                    if (!links) co_return;
                    (void)weak.update_in(acx.app, acx.window, [&](Editor& e, ui::Window& w, EditorCx& c) {
                      apply_go_to_definition(e, *links, caret, text, w, c);
                    });
                  });
}

void apply_go_to_definition(Editor& editor, const std::vector<lsp::LocationLink>& links, std::size_t request_offset,
                            const rope::Rope& request_text, ui::Window& window, EditorCx& cx) {
  // The user has moved on if the caret or the focus changed while waiting; jumping then would be a
  // surprise, so the answer is dropped.
  if (caret_position(editor) != request_offset || !editor.focus_handle.is_focused(window) || links.empty()) return;
  // Lengths are compared first because `to_string` builds both texts in full. A change from 100 to
  // 101 bytes is settled at once; replacing one letter by another needs the full comparison.
  if (editor.text.len() != request_text.len() || editor.text.to_string() != request_text.to_string()) return;
  go_to_definition(editor, links.front(), window, cx);
}

void go_to_definition(Editor& editor, const lsp::LocationLink& link, ui::Window& window, EditorCx& cx) {
  const std::string_view uri = link.target_uri;
  const bool web = uri.starts_with("http://") || uri.starts_with("https://");
  // An installed handler is asked first, for web addresses too, and returning true ends the
  // matter; otherwise the built-in handling below follows.
  if (const std::shared_ptr<lsp::LocationHandler> handler = editor.extras.lsp.location_handler) {
    if (handler->open_location(link, window, cx.app())) return;
  }
  if (web) {
    cx.app().open_url(uri);
    return;
  }
  // The target's document is not compared with anything: the range is applied to this editor's text.
  const ByteRange target = lsp::range_to_bytes(editor.text, link.target_selection_range);
  // Moving first drops the old selection and sets the new anchor. For a target of 40 to 46 the
  // caret goes to 40 and the selection then extends to 46; without the move it would extend from
  // the old anchor.
  move_to_with_affinity(editor, target.start, false, cx);
  editor.select_to_with_affinity(target.end, false, cx);
}

}  // namespace base::input::state
