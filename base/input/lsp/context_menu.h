#pragma once

// The object that draws the editor's open completion or code-action menu and takes its keys, and `ListMenu`, the
// plain list an owner installs as `EditorExtras::context_menu_handler`: up and down move the highlighted entry,
// Enter applies it, Escape closes the menu, and a click on an entry applies that entry.
//
// Applying a completion replaces its edit's range with its text when it carries an edit, else the text from the
// request's start to the caret with its insert text (or its label). Applying a code action makes its edits of this
// document as one undoable step; its command is not run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/input/state/state_mode.h"
#include "ui/element/element.h"
#include "ui/geometry.h"

namespace ui {
class Action;
class App;
class Window;
template <class T>
class Context;
template <class T>
class Entity;
}  // namespace ui

namespace base::input::state {
template <kind::InputModeKind M>
class InputBaseState;
}

namespace base::input::lsp {

using EditorState = state::InputBaseState<kind::EditorMode>;

class ContextMenuHandler {
 public:
  virtual ~ContextMenuHandler() = default;
  // The open menu's element placed at `anchor` (a window point under the caret); none when no menu is open.
  virtual std::optional<ui::AnyElement> render(const EditorState& editor, const ui::Entity<EditorState>& entity,
                                               ui::Point anchor, ui::Window& window, ui::App& app) = 0;
  // Applies entry `index` of the open menu (the completion menu unless `code_actions`).
  virtual void confirm(EditorState& editor, bool code_actions, std::size_t index, ui::Window& window,
                       ui::Context<EditorState>& cx) = 0;
  // A key's action offered to the open menu; true when the menu took it. The editor closes the menu after a taken
  // Enter or Escape.
  virtual bool handle_action(EditorState& editor, bool code_actions, const ui::Action& action, ui::Window& window,
                             ui::Context<EditorState>& cx) = 0;
};

class ListMenu : public ContextMenuHandler, public std::enable_shared_from_this<ListMenu> {
 public:
  std::optional<ui::AnyElement> render(const EditorState& editor, const ui::Entity<EditorState>& entity,
                                       ui::Point anchor, ui::Window& window, ui::App& app) override;
  void confirm(EditorState& editor, bool code_actions, std::size_t index, ui::Window& window,
               ui::Context<EditorState>& cx) override;
  bool handle_action(EditorState& editor, bool code_actions, const ui::Action& action, ui::Window& window,
                     ui::Context<EditorState>& cx) override;

  // The highlighted entry of the open menu.
  std::size_t highlighted(const EditorState& editor) const;

 private:
  // The highlight goes back to the first entry whenever a new list arrives.
  void sync(const EditorState& editor);

  bool code_actions_ = false;
  std::uint64_t revision_ = 0;
  std::size_t selected_ = 0;
};

}  // namespace base::input::lsp
