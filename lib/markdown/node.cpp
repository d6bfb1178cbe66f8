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

Node::~Node() {
  if (children.empty()) return;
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
