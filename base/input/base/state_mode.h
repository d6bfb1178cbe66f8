#pragma once

// The mode types of a text input. The mode fixes at compile time which extra state an input carries and what its
// editing hooks do; plain fields pay nothing for the document editor's features.

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/input/base/range.h"
#include "base/input/editor/decorations.h"

namespace base::input::kind {

// What the document editor keeps beside the text. The language features and menus join it as they are built.
struct EditorExtras {
  // The owner's keyed decoration sets, kept in step with every edit.
  decorations::DecorationCollections<decorations::TextDecoration> text_decorations;
  decorations::DecorationCollections<decorations::RangeDecoration> range_decorations;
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
};

template <class M>
concept InputModeKind = requires {
  typename M::Extras;
  { M::EDITOR } -> std::convertible_to<bool>;
};

}  // namespace base::input::kind
