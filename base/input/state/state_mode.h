#pragma once

// The mode types of a text input. The mode fixes at compile time which extra state an input carries and what its
// editing hooks do; plain fields pay nothing for the document editor's features.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "base/input/editor/decorations.h"
#include "base/input/editor/lsp_state/hooks.h"
#include "base/input/editor/lsp_state/lsp.h"
#include "base/input/editor/lsp_state/overlay.h"
#include "base/input/model/range.h"
#include "ui/task.h"

namespace base::input::lsp {
class ContextMenuHandler;
}

namespace base::input::kind {

// What the document editor keeps beside the text.
struct EditorExtras {
  // The language-feature providers, their cached results and pending requests.
  lsp::Lsp lsp;
  // The owner's keyed decoration sets, kept in step with every edit.
  decorations::DecorationCollections<decorations::TextDecoration> text_decorations;
  decorations::DecorationCollections<decorations::RangeDecoration> range_decorations;
  lsp::InlineCompletion inline_completion_state;
  lsp::ContextMenuContent context_menu;
  std::optional<lsp::HoverPopoverState> hover_popover;
  lsp::HoverDefinition hover_definition;
  // The pending completion or code-action request; a new one of either kind cancels it.
  ui::Task<void> menu_request_task;
  // Draws the open menu and takes its keys; none unless the owner installs one (lsp/context_menu.h).
  std::shared_ptr<lsp::ContextMenuHandler> context_menu_handler;
};

struct NoExtras {};

// The hooks every generic operation calls at fixed points. Every mode inherits the defaults, which do nothing.
struct DefaultHooks {
  template <class State, class Window, class Cx>
  static void on_text_typed(State&, std::string_view, Window&, Cx&) {}
  template <class Extras, class Cx>
  static void hide_context_menu(Extras&, Cx&) {}
  template <class Extras>
  static void adjust_annotations(Extras&, ByteRange, std::size_t) {}
  template <class State, class Cx>
  static void clear_inline_completion(State&, Cx&) {}
  template <class State, class Window, class Cx>
  static void refresh_language_features(State&, Window&, Cx&) {}
  template <class State, class Action, class Window, class Cx>
  static bool handle_action_for_context_menu(State&, const Action&, Window&, Cx&) {
    return false;
  }
  template <class State, class Window, class Cx>
  static bool accept_inline_completion(State&, Window&, Cx&) {
    return false;
  }
};

// Every one-line field.
struct InputMode : DefaultHooks {
  using Extras = NoExtras;
  static constexpr bool EDITOR = false;
};

// A multi-line plain field: no extras and the default hooks, like InputMode.
struct TextareaMode : DefaultHooks {
  using Extras = NoExtras;
  static constexpr bool EDITOR = false;
};

// The document editor.
struct EditorMode : DefaultHooks {
  using Extras = EditorExtras;
  static constexpr bool EDITOR = true;

  // Every replaced range moves the stored decorations with it.
  static void adjust_annotations(EditorExtras& extras, ByteRange replaced, std::size_t inserted) {
    extras.text_decorations.adjust_for_edit(replaced, inserted);
    extras.range_decorations.adjust_for_edit(replaced, inserted);
  }
  template <class State, class Window, class Cx>
  static void on_text_typed(State& s, std::string_view typed, Window& window, Cx& cx) {
    lsp::hooks::on_text_typed(s, typed, window, cx);
  }
  template <class Extras, class Cx>
  static void hide_context_menu(Extras& extras, Cx& cx) {
    lsp::hooks::hide_context_menu(extras, cx);
  }
  template <class State, class Cx>
  static void clear_inline_completion(State& s, Cx& cx) {
    lsp::hooks::clear_inline_completion(s, cx);
  }
  template <class State, class Window, class Cx>
  static void refresh_language_features(State& s, Window& window, Cx& cx) {
    lsp::hooks::refresh_language_features(s, window, cx);
  }
  template <class State, class Action, class Window, class Cx>
  static bool handle_action_for_context_menu(State& s, const Action& action, Window& window, Cx& cx) {
    return lsp::hooks::handle_action_for_context_menu(s, action, window, cx);
  }
  template <class State, class Window, class Cx>
  static bool accept_inline_completion(State& s, Window& window, Cx& cx) {
    return lsp::hooks::accept_inline_completion(s, window, cx);
  }
};

template <class M>
concept InputModeKind = requires {
  typename M::Extras;
  { M::EDITOR } -> std::convertible_to<bool>;
};

}  // namespace base::input::kind
