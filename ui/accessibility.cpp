/*
 * Keeps the tree in one flat vector whose nodes refer to each other by index, with a stack of
 * indices for the open ones.
 */
#include "ui/accessibility.h"

#include <utility>

namespace ui {

A11yTree::A11yTree() {
  A11yNode root;
  root.role = A11yRole::Window;
  nodes_.push_back(std::move(root));
  open_.push_back(0);
}

std::size_t A11yTree::open(A11yNode node) {
  const std::size_t index = nodes_.size();
  node.parent = open_.back();
  nodes_.push_back(std::move(node));
  nodes_[open_.back()].children.push_back(index);
  open_.push_back(index);
  return index;
}

void A11yTree::close() {
  // The root's index stays on the stack, so `current()` still has a node after a surplus close.
  if (open_.size() > 1) open_.pop_back();
}

const A11yNode* A11yTree::find(A11yRole role) const {
  for (const A11yNode& node : nodes_) {
    if (node.role == role) return &node;
  }
  return nullptr;
}

const A11yNode* A11yTree::find_named(std::string_view name) const {
  for (const A11yNode& node : nodes_) {
    if (node.name == name) return &node;
  }
  return nullptr;
}

}  // namespace ui
