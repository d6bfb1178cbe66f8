#pragma once
// Trees kept in a vector and linked by index: each node names its parent, its first and last child and its
// siblings before and after it, so that nodes are added, taken out and moved without moving the others. The
// block parser's blocks and the inline parser's items are such nodes.

#include <vector>

namespace markdown {

// The index that stands for no node.
inline constexpr int NONE = -1;

// Adds `child` as the last child of `parent`.
template <typename TreeNode>
void append_child(std::vector<TreeNode>& nodes, int parent, int child) {
  TreeNode& p = nodes[parent];
  TreeNode& c = nodes[child];
  c.parent = parent;
  c.prev = p.last;
  c.next = NONE;
  if (p.last != NONE)
    nodes[p.last].next = child;
  else
    p.first = child;
  p.last = child;
}

// Takes `child` out of the children of `parent`, keeping its own parent field as it was.
template <typename TreeNode>
void unlink_child(std::vector<TreeNode>& nodes, int parent, int child) {
  TreeNode& p = nodes[parent];
  TreeNode& c = nodes[child];
  if (c.prev != NONE)
    nodes[c.prev].next = c.next;
  else
    p.first = c.next;
  if (c.next != NONE)
    nodes[c.next].prev = c.prev;
  else
    p.last = c.prev;
  c.prev = c.next = NONE;
}

}  // namespace markdown
