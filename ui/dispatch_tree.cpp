#include "ui/dispatch_tree.h"

#include <algorithm>

#include "ui/panic.h"

namespace ui {

DispatchNodeId DispatchTree::push_node() {
  DispatchNode node;
  if (!open_.empty()) node.parent = open_.back();
  nodes_.push_back(std::move(node));
  open_.push_back(nodes_.size() - 1);
  return nodes_.size() - 1;
}

void DispatchTree::pop_node() {
  if (open_.empty()) panic("pop_node without an open dispatch node");
  open_.pop_back();
}

DispatchNode& DispatchTree::current() {
  if (open_.empty()) panic("no open dispatch node");
  return nodes_[open_.back()];
}

void DispatchTree::set_key_context(KeyContext context) { current().context = std::move(context); }

void DispatchTree::set_focus_id(FocusId id) { current().focus_id = id; }

void DispatchTree::on_action(ActionTypeId type, ActionListener listener) {
  current().action_listeners.emplace_back(type, std::move(listener));
}

void DispatchTree::on_key_down(KeyDownListener listener) {
  current().key_down_listeners.push_back(std::move(listener));
}

std::optional<DispatchNodeId> DispatchTree::focusable_node(FocusId focus) const {
  for (DispatchNodeId id = 0; id < nodes_.size(); ++id) {
    if (nodes_[id].focus_id == focus) return id;
  }
  return std::nullopt;
}

std::vector<DispatchNodeId> DispatchTree::dispatch_path(std::optional<FocusId> focus) const {
  if (nodes_.empty()) return {};
  std::optional<DispatchNodeId> target = focus ? focusable_node(*focus) : std::nullopt;
  std::vector<DispatchNodeId> path;
  for (std::optional<DispatchNodeId> id = target.value_or(0); id; id = nodes_[*id].parent) path.push_back(*id);
  std::ranges::reverse(path);
  return path;
}

std::vector<FocusId> DispatchTree::focus_path(FocusId focus) const {
  if (!focusable_node(focus)) return {};
  std::vector<FocusId> path;
  for (DispatchNodeId id : dispatch_path(focus)) {
    if (nodes_[id].focus_id) path.push_back(*nodes_[id].focus_id);
  }
  return path;
}

std::vector<KeyContext> DispatchTree::context_stack(const std::vector<DispatchNodeId>& path) const {
  std::vector<KeyContext> stack;
  for (DispatchNodeId id : path) {
    if (nodes_[id].context) stack.push_back(*nodes_[id].context);
  }
  return stack;
}

}  // namespace ui
