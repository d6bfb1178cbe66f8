#pragma once

// What a keystroke does under given key contexts, found the way a window finds it: a headless window whose focus
// path is one node a context (root first), focused at the deepest, with a listener there for every action the
// application's key map binds. Tests bind the key tables first, as the program does, then ask.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/test_platform/test_app_context.h"

namespace key_test {

class KeyDispatch {
 public:
  explicit KeyDispatch(ui::TestAppContext& cx)
      : cx_(cx), window_(cx.open_window()), focus_(cx.app().new_focus_handle()) {}

  // The action `keystroke` produces with the focus inside `contexts`: the first one the window offers, which the
  // listener handles. None when no binding applies.
  std::unique_ptr<ui::Action> produced(std::string_view keystroke, const std::vector<std::string_view>& contexts) {
    auto heard = dispatch(keystroke, contexts, false);
    return heard.empty() ? nullptr : std::move(heard.front());
  }

  // The names of the actions the window offers for `keystroke`, in its order, when every listener lets the action
  // go on: the first is what the key does, the others what it falls back to when a handler passes it on.
  std::vector<std::string> offered(std::string_view keystroke, const std::vector<std::string_view>& contexts) {
    std::vector<std::string> names;
    for (const auto& action : dispatch(keystroke, contexts, true)) names.emplace_back(action->name());
    return names;
  }

 private:
  std::vector<std::unique_ptr<ui::Action>> dispatch(std::string_view keystroke,
                                                    const std::vector<std::string_view>& contexts, bool pass_on) {
    auto heard = std::make_shared<std::vector<std::unique_ptr<ui::Action>>>();
    std::set<ui::ActionTypeId> bound;
    for (const ui::KeyBinding& binding : cx_.app().keymap().bindings()) bound.insert(binding.action().type_id());

    ui::DispatchTree& tree = window_.next_dispatch_tree();
    tree.push_node();
    for (std::size_t i = 0; i < contexts.size(); ++i) {
      if (i > 0) tree.push_node();
      tree.set_key_context(ui::KeyContext::parse(contexts[i]).value());
    }
    tree.set_focus_id(focus_.id());
    for (ui::ActionTypeId type : bound) {
      tree.on_action(type,
                     [heard, pass_on](const ui::Action& action, ui::DispatchPhase phase, ui::Window&, ui::App& app) {
                       if (phase != ui::DispatchPhase::Bubble) return;
                       heard->push_back(action.boxed_clone());
                       if (pass_on) app.propagate();
                     });
    }
    for (std::size_t i = 0; i < std::max<std::size_t>(contexts.size(), 1); ++i) tree.pop_node();
    window_.present_frame();
    focus_.focus(window_);
    cx_.run_until_parked();

    window_.dispatch_keystroke(ui::parse_keystroke(keystroke).value());
    cx_.run_until_parked();
    return std::move(*heard);
  }

  ui::TestAppContext& cx_;
  ui::Window& window_;
  ui::FocusHandle focus_;
};

}  // namespace key_test
