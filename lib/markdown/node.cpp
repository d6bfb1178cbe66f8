#include "lib/markdown/node.h"

#include <iterator>

namespace markdown {

const Attributes& Node::attributes() const {
  static const Attributes none;
  return extra ? *extra : none;
}

Attributes& Node::attributes_for_writing() {
  if (!extra) extra = std::make_unique<Attributes>();
  return *extra;
}

namespace {

// Trees up to this depth are freed by plain recursion, which costs nothing beyond the frees themselves; the levels
// below it are taken apart through a list of their own, so a tree nested thousands of levels deep cannot exhaust
// the stack.
constexpr int RECURSIVE_DEPTH = 64;
thread_local int freeing_depth = 0;

}  // namespace

Node::~Node() {
  if (children.empty()) return;
  if (freeing_depth < RECURSIVE_DEPTH) {
    ++freeing_depth;
    children.clear();
    --freeing_depth;
    return;
  }
  std::vector<Node> pending;
  pending.reserve(children.size());
  std::move(children.begin(), children.end(), std::back_inserter(pending));
  children.clear();
  while (!pending.empty()) {
    Node node = std::move(pending.back());
    pending.pop_back();
    std::move(node.children.begin(), node.children.end(), std::back_inserter(pending));
    node.children.clear();
  }
}

}  // namespace markdown
