#include "base/input/base/key_bindings.h"

#include <vector>

#include "base/actions.h"
#include "base/input/base/actions.h"
#include "ui/app.h"

namespace base::input::state {

void init(ui::App& app) {
  constexpr std::string_view kContext = "Input";
  using namespace base::actions;
  std::vector<ui::KeyBinding> bindings;
  bindings.reserve(59);
  const auto bind = [&](std::string_view keys, auto action) { bindings.emplace_back(keys, action, kContext); };

  bind("backspace", Backspace{});
  bind("shift-backspace", Backspace{});
  bind("ctrl-backspace", Backspace{});
  bind("delete", Delete{});
  bind("shift-delete", Delete{});
  bind("cmd-backspace", DeleteToBeginningOfLine{});
  bind("cmd-delete", DeleteToEndOfLine{});
  bind("alt-backspace", DeleteToPreviousWordStart{});
  bind("alt-delete", DeleteToNextWordEnd{});
  bind("enter", Enter{.secondary = false, .shift = false});
  bind("shift-enter", Enter{.secondary = false, .shift = true});
  bind("secondary-enter", Enter{.secondary = true, .shift = false});
  bind("escape", Escape{});
  bind("up", MoveUp{});
  bind("down", MoveDown{});
  bind("left", MoveLeft{});
  bind("right", MoveRight{});
  bind("pageup", MovePageUp{});
  bind("pagedown", MovePageDown{});
  bind("tab", IndentInline{});
  bind("shift-tab", OutdentInline{});
  bind("cmd-]", Indent{});
  bind("cmd-[", Outdent{});
  bind("shift-left", SelectLeft{});
  bind("shift-right", SelectRight{});
  bind("shift-up", SelectUp{});
  bind("shift-down", SelectDown{});
  bind("cmd-alt-up", AddCursorAbove{});
  bind("cmd-alt-down", AddCursorBelow{});
  bind("home", MoveHome{});
  bind("end", MoveEnd{});
  bind("shift-home", SelectToStartOfLine{});
  bind("shift-end", SelectToEndOfLine{});
  bind("ctrl-shift-a", SelectToStartOfLine{});
  bind("ctrl-shift-e", SelectToEndOfLine{});
  bind("shift-cmd-left", SelectToStartOfLine{});
  bind("shift-cmd-right", SelectToEndOfLine{});
  bind("alt-shift-left", SelectToPreviousWordStart{});
  bind("alt-shift-right", SelectToNextWordEnd{});
  bind("ctrl-cmd-space", ShowCharacterPalette{});
  bind("cmd-a", SelectAll{});
  bind("cmd-c", Copy{});
  bind("cmd-x", Cut{});
  bind("cmd-v", Paste{});
  bind("ctrl-a", MoveHome{});
  bind("cmd-left", MoveHome{});
  bind("ctrl-e", MoveEnd{});
  bind("cmd-right", MoveEnd{});
  bind("cmd-z", Undo{});
  bind("cmd-shift-z", Redo{});
  bind("cmd-up", MoveToStart{});
  bind("cmd-down", MoveToEnd{});
  bind("alt-left", MoveToPreviousWord{});
  bind("alt-right", MoveToNextWord{});
  bind("cmd-shift-up", SelectToStart{});
  bind("cmd-shift-down", SelectToEnd{});
  bind("cmd-.", ToggleCodeActions{});
  bind("cmd-f", Search{});
  bind("cmd-shift-f", Replace{});

  app.bind_keys(std::move(bindings));
}

}  // namespace base::input::state
