#pragma once
// The per-frame tree that keyboard and action dispatch walk.
//
// While a frame is drawn, each element that takes part in keyboard handling pushes a node, fills it (key
// context, tracked focus handle, action and key-down listeners) and pops it after its children. The window
// keeps the tree of the last presented frame: the focus path is the chain of nodes from the root to the node
// tracking the focused id, and dispatch runs along it (capture from the root down, bubble back up). Listeners
// live as long as their frame; the next frame's tree replaces them.
//
// Tab order. A node tracking a handle that is a tab stop is a stop; Tab moves through the stops of one scope in
// tree order (reading order, since a frame draws top to bottom), a stable sort by tab index first. The scope is
// the innermost tab group around the focused node, else the tab group drawn last (the frontmost panel), else the
// whole tree.

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/action.h"
#include "ui/focus.h"
#include "ui/input_events.h"
#include "ui/key_context.h"

namespace ui {

class App;
class Window;

using DispatchNodeId = std::size_t;
using ActionListener = std::function<void(const Action&, DispatchPhase, Window&, App&)>;
using KeyDownListener = std::function<void(const KeyDownEvent&, DispatchPhase, Window&, App&)>;

struct DispatchNode {
  std::optional<DispatchNodeId> parent;
  std::optional<KeyContext> context;
  std::optional<FocusId> focus_id;
  // The tracked handle, for moving the focus to this node by keyboard.
  std::optional<WeakFocusHandle> focus_handle;
  bool tab_stop = false;
  int tab_index = 0;
  bool tab_group = false;
  std::vector<std::pair<ActionTypeId, ActionListener>> action_listeners;
  std::vector<KeyDownListener> key_down_listeners;
};

class DispatchTree {
 public:
  // Opens a node under the currently open one (or a root) and returns it; close it with pop_node.
  DispatchNodeId push_node();
  void pop_node();
  // The open nodes, root first. Drawing that is deferred reopens the nodes that were open where it was placed,
  // so that its nodes hang there.
  const std::vector<DispatchNodeId>& open_nodes() const { return open_; }
  void reopen(std::vector<DispatchNodeId> nodes) { open_ = std::move(nodes); }

  // These apply to the node opened last and not yet closed.
  void set_key_context(KeyContext context);
  void set_focus_id(FocusId id);
  // Tracks `handle`, keeping its tab stop and tab index for keyboard moves.
  void set_focus(const FocusHandle& handle);
  void set_tab_group();
  void on_action(ActionTypeId type, ActionListener listener);
  void on_key_down(KeyDownListener listener);

  // Listener for one action type, bubble phase only: f(const A&, Window&, App&).
  template <ActionType A, class F>
  void on_action(F f) {
    on_action(action_type_id<A>(),
              [f = std::move(f)](const Action& action, DispatchPhase phase, Window& window, App& app) {
                if (phase == DispatchPhase::Bubble) f(*action.as<A>(), window, app);
              });
  }

  const DispatchNode& node(DispatchNodeId id) const { return nodes_[id]; }
  std::size_t size() const { return nodes_.size(); }

  // The node tracking `focus`, if this frame drew it.
  std::optional<DispatchNodeId> focusable_node(FocusId focus) const;
  // The nodes from the root to the node tracking `focus`; the first root alone when `focus` is absent or not
  // drawn; empty for an empty tree.
  std::vector<DispatchNodeId> dispatch_path(std::optional<FocusId> focus) const;
  // The focus ids on the way from the root to `focus`, ending with `focus`; empty when it was not drawn.
  std::vector<FocusId> focus_path(FocusId focus) const;
  // The innermost tab group on the focus path of `focus`, else the last tab group drawn; none means the tree.
  std::optional<DispatchNodeId> tab_scope(std::optional<FocusId> focus) const;
  // The tab stops inside `scope` (the whole tree when none) in tab order. With `outermost`, a stop that lies
  // inside another stop of the scope is left out (the buttons inside a list row).
  std::vector<DispatchNodeId> tab_stops(std::optional<DispatchNodeId> scope, bool outermost = false) const;
  // Whether `node` lies inside `ancestor` (or is it).
  bool is_inside(DispatchNodeId node, DispatchNodeId ancestor) const;

  // The key contexts along `path`, root first.
  std::vector<KeyContext> context_stack(const std::vector<DispatchNodeId>& path) const;

 private:
  DispatchNode& current();

  std::vector<DispatchNode> nodes_;
  std::vector<DispatchNodeId> open_;
};

}  // namespace ui
