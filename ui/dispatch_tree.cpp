/*
 * Keeps the nodes in one flat vector linked by parent index, while a stack of open nodes decides
 * where a new node hangs and which node the setters fill. Queries find the node for a focus id and
 * climb the parent links from it to build a path or pick a scope. Setters and pop_node panic when
 * nothing is open.
 */
#include "ui/dispatch_tree.h"

#include <algorithm>

#include "ui/panic.h"

namespace ui {

DispatchNodeId DispatchTree::push_node() {
  DispatchNode node;
  // With nothing open the node gets no parent and becomes another root, so the tree can hold
  // several.
  if (!open_.empty()) node.parent = open_.back();
  nodes_.push_back(std::move(node));
  open_.push_back(nodes_.size() - 1);
  return nodes_.size() - 1;
}

void DispatchTree::pop_node() {
  if (open_.empty()) panic("pop_node without an open dispatch node");
  open_.pop_back();
}

// The reference points into nodes_, so a later push_node may invalidate it by growing the vector.
DispatchNode& DispatchTree::current() {
  if (open_.empty()) panic("no open dispatch node");
  return nodes_[open_.back()];
}

void DispatchTree::set_key_context(KeyContext context) { current().context = std::move(context); }

void DispatchTree::set_focus_id(FocusId id) { current().focus_id = id; }

void DispatchTree::set_focus(const FocusHandle& handle) {
  DispatchNode& node = current();
  node.focus_id = handle.id();
  node.focus_handle = handle.downgrade();
  node.tab_stop = handle.is_tab_stop();
  node.tab_index = handle.get_tab_index();
}

void DispatchTree::set_tab_group() { current().tab_group = true; }

void DispatchTree::on_action(ActionTypeId type, ActionListener listener) {
  current().action_listeners.emplace_back(type, std::move(listener));
}

void DispatchTree::on_key_down(KeyDownListener listener) {
  current().key_down_listeners.push_back(std::move(listener));
}

std::optional<DispatchNodeId> DispatchTree::focusable_node(FocusId focus) const {
  // Should two nodes track the same id, the one pushed first wins.
  for (DispatchNodeId id = 0; id < nodes_.size(); ++id) {
    if (nodes_[id].focus_id == focus) return id;
  }
  return std::nullopt;
}

std::vector<DispatchNodeId> DispatchTree::dispatch_path(std::optional<FocusId> focus) const {
  if (nodes_.empty()) return {};
  std::optional<DispatchNodeId> target = focus ? focusable_node(*focus) : std::nullopt;
  std::vector<DispatchNodeId> path;
  // Climbs from the target, or from node 0 without one. If 2 hangs under 1 and 1 under 0, focus on
  // 2 collects 2, 1, 0, which the reversal turns into 0, 1, 2.
  for (std::optional<DispatchNodeId> id = target.value_or(0); id; id = nodes_[*id].parent) path.push_back(*id);
  std::ranges::reverse(path);
  return path;
}

std::vector<FocusId> DispatchTree::focus_path(FocusId focus) const {
  // Needed because dispatch_path falls back to the first root, whose focus id would otherwise be
  // returned for an undrawn focus.
  if (!focusable_node(focus)) return {};
  std::vector<FocusId> path;
  for (DispatchNodeId id : dispatch_path(focus)) {
    if (nodes_[id].focus_id) path.push_back(*nodes_[id].focus_id);
  }
  return path;
}

bool DispatchTree::is_inside(DispatchNodeId node, DispatchNodeId ancestor) const {
  for (std::optional<DispatchNodeId> id = node; id; id = nodes_[*id].parent) {
    if (*id == ancestor) return true;
  }
  return false;
}

std::optional<DispatchNodeId> DispatchTree::tab_scope(std::optional<FocusId> focus) const {
  if (std::optional<DispatchNodeId> target = focus ? focusable_node(*focus) : std::nullopt) {
    for (std::optional<DispatchNodeId> id = target; id; id = nodes_[*id].parent) {
      if (nodes_[*id].tab_group) return id;
    }
  }
  // Comparing before the decrement lets the unsigned index reach 0 without wrapping around.
  for (DispatchNodeId id = nodes_.size(); id-- > 0;) {
    if (nodes_[id].tab_group) return id;
  }
  return std::nullopt;
}

std::vector<DispatchNodeId> DispatchTree::tab_stops(std::optional<DispatchNodeId> scope, bool outermost) const {
  std::vector<DispatchNodeId> stops;
  for (DispatchNodeId id = scope.value_or(0); id < nodes_.size(); ++id) {
    if (!nodes_[id].tab_stop || !nodes_[id].focus_handle) continue;
    if (scope && !is_inside(id, *scope)) continue;
    if (outermost && !stops.empty() && is_inside(id, stops.back())) continue;
    stops.push_back(id);
  }
  // Stops 3, 5 and 8 with tab indexes 1, 0 and 1 come out as 5, 3, 8.
  std::ranges::stable_sort(stops, {}, [&](DispatchNodeId id) { return nodes_[id].tab_index; });
  return stops;
}

std::vector<KeyContext> DispatchTree::context_stack(const std::vector<DispatchNodeId>& path) const {
  std::vector<KeyContext> stack;
  for (DispatchNodeId id : path) {
    if (nodes_[id].context) stack.push_back(*nodes_[id].context);
  }
  return stack;
}

}  // namespace ui
