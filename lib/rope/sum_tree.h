#pragma once

// A persistent, summarised B-tree: an ordered sequence of items whose nodes carry the combined summary of their
// subtree. It is seeked in logarithmic time by any monotone condition on the accumulated summary (so by any
// additive dimension of it), split and concatenated in logarithmic time, and copied in constant time: nodes are
// immutable and shared between copies, and every change builds new nodes along one path only.
//
// Requirements:
//   Item     copyable; `Summary summary() const` describes one item.
//   Summary  default-constructed is the identity; `a += b` appends b's summary after a's (associative, not
//            necessarily commutative).
//
// Seeking takes a predicate `past(const Summary& through)` that is false for short prefixes and true from some item
// on; `through` is the summary of every item up to and including the one considered. The cursor lands on the first
// item whose prefix is past, so seeking a byte offset b with `through.bytes > b` lands on the item that holds b.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace rope {

template <class Item, class Summary>
class SumTree {
 public:
  static constexpr std::size_t kMaxEntries = 16;
  static constexpr std::size_t kMinEntries = kMaxEntries / 2;

 private:
  struct Node {
    Summary summary{};
    std::size_t count = 0;   // items in the subtree
    std::size_t height = 0;  // 0 for a leaf
    std::vector<Item> items;                            // leaf only
    std::vector<std::shared_ptr<const Node>> children;  // inner node only
    // Per entry (item or child), side by side so that a seek reads one node per level.
    std::vector<Summary> summaries;
    std::vector<std::size_t> counts;  // inner node only
  };
  using NodePtr = std::shared_ptr<const Node>;

 public:
  // A position in one snapshot of the tree: on an item, past the last one, or before the first one.
  class Cursor {
   public:
    const Item* item() const { return stack_.empty() ? nullptr : &leaf().node->items[leaf().index]; }
    // Summary of every item before the current one (of all items when past the end).
    const Summary& start() const { return start_; }
    // Summary of every item up to and including the current one.
    Summary end() const {
      Summary through = start_;
      if (!stack_.empty()) through += leaf().node->summaries[leaf().index];
      return through;
    }
    const Summary* item_summary() const {
      return stack_.empty() ? nullptr : &leaf().node->summaries[leaf().index];
    }
    std::size_t index() const { return index_; }

    // Steps to the next item; false when that moves past the last one (or the cursor already is there).
    bool next() {
      if (stack_.empty()) {
        if (!before_start_) return false;
        seek_index(0);
        return item() != nullptr;
      }
      start_ += leaf().node->summaries[leaf().index];
      ++index_;
      if (++leaf().index < leaf().node->items.size()) return true;
      stack_.pop_back();
      while (!stack_.empty() && ++stack_.back().index >= stack_.back().node->children.size()) stack_.pop_back();
      if (stack_.empty()) return false;
      const Node* node = stack_.back().node->children[stack_.back().index].get();
      for (;;) {
        stack_.push_back(Frame{node, 0, start_});
        if (node->height == 0) return true;
        node = node->children.front().get();
      }
    }

    // Steps to the previous item; false when that moves before the first one.
    bool prev() {
      if (before_start_) return false;
      if (stack_.empty()) {
        if (index_ == 0) return go_before_start();
        seek_index(index_ - 1);
        return true;
      }
      if (index_ == 0) return go_before_start();
      --index_;
      if (leaf().index > 0) {
        --leaf().index;
        start_ = leaf().before;
        for (std::size_t i = 0; i < leaf().index; ++i) start_ += leaf().node->summaries[i];
        return true;
      }
      stack_.pop_back();
      while (stack_.back().index == 0) stack_.pop_back();  // index_ > 0, so an earlier subtree exists
      Frame& parent = stack_.back();
      --parent.index;
      Summary before = parent.before;
      for (std::size_t i = 0; i < parent.index; ++i) before += parent.node->summaries[i];
      const Node* node = parent.node->children[parent.index].get();
      for (;;) {
        if (node->height == 0) {
          std::size_t last = node->items.size() - 1;
          stack_.push_back(Frame{node, last, before});
          start_ = before;
          for (std::size_t i = 0; i < last; ++i) start_ += node->summaries[i];
          return true;
        }
        std::size_t last = node->children.size() - 1;
        stack_.push_back(Frame{node, last, before});
        for (std::size_t i = 0; i < last; ++i) before += node->summaries[i];
        node = node->children[last].get();
      }
    }

    // Lands on the first item whose prefix summary is past; past the end when none is.
    template <class Past>
    void seek(Past&& past) {
      descend([&](const Summary& through, std::size_t) { return past(through); });
    }

    void seek_index(std::size_t index) {
      descend([index](const Summary&, std::size_t count_through) { return count_through > index; });
    }

   private:
    friend class SumTree;
    struct Frame {
      const Node* node;
      std::size_t index;
      Summary before;  // summary of every item before this node
    };

    explicit Cursor(NodePtr root) : root_(std::move(root)) {}

    Frame& leaf() { return stack_.back(); }
    const Frame& leaf() const { return stack_.back(); }

    bool go_before_start() {
      stack_.clear();
      before_start_ = true;
      start_ = Summary{};
      index_ = 0;
      return false;
    }

    // The predicate sees the prefix summary and the prefix item count through each candidate.
    template <class Past>
    void descend(Past&& past) {
      stack_.clear();
      before_start_ = false;
      start_ = Summary{};
      index_ = 0;
      const Node* node = root_.get();
      while (node != nullptr) {
        Summary before = start_;
        if (node->height == 0) {
          for (std::size_t i = 0; i < node->items.size(); ++i) {
            Summary through = start_;
            through += node->summaries[i];
            if (past(through, index_ + 1)) {
              stack_.push_back(Frame{node, i, before});
              return;
            }
            start_ = std::move(through);
            ++index_;
          }
          break;
        }
        const Node* chosen = nullptr;
        for (std::size_t i = 0; i < node->children.size(); ++i) {
          Summary through = start_;
          through += node->summaries[i];
          if (past(through, index_ + node->counts[i])) {
            stack_.push_back(Frame{node, i, before});
            chosen = node->children[i].get();
            break;
          }
          start_ = std::move(through);
          index_ += node->counts[i];
        }
        node = chosen;
      }
      // Past the end: no item satisfies the predicate.
      stack_.clear();
      start_ = root_ ? root_->summary : Summary{};
      index_ = root_ ? root_->count : 0;
    }

    NodePtr root_;
    std::vector<Frame> stack_;
    Summary start_{};
    std::size_t index_ = 0;
    bool before_start_ = false;
  };

  SumTree() = default;

  explicit SumTree(std::vector<Item> items) {
    if (items.empty()) return;
    std::vector<NodePtr> level;
    std::size_t pos = 0;
    for (std::size_t size : group_sizes(items.size())) {
      std::vector<Item> group(std::make_move_iterator(items.begin() + pos),
                              std::make_move_iterator(items.begin() + pos + size));
      pos += size;
      level.push_back(make_leaf(std::move(group)));
    }
    while (level.size() > 1) {
      std::vector<NodePtr> upper;
      pos = 0;
      for (std::size_t size : group_sizes(level.size())) {
        upper.push_back(make_inner(std::vector<NodePtr>(level.begin() + pos, level.begin() + pos + size)));
        pos += size;
      }
      level = std::move(upper);
    }
    root_ = std::move(level.front());
  }

  bool empty() const { return root_ == nullptr; }
  std::size_t size() const { return root_ ? root_->count : 0; }
  const Summary& summary() const {
    static const Summary identity{};
    return root_ ? root_->summary : identity;
  }
  // True when both trees are the same snapshot (so certainly equal).
  bool shares_root_with(const SumTree& other) const { return root_ == other.root_; }

  Cursor cursor() const {
    Cursor c(root_);
    c.seek_index(0);
    return c;
  }
  template <class Past>
  Cursor seek(Past&& past) const {
    Cursor c(root_);
    c.seek(std::forward<Past>(past));
    return c;
  }
  Cursor cursor_at(std::size_t index) const {
    Cursor c(root_);
    c.seek_index(index);
    return c;
  }

  // The item at `index`, which must be below size().
  const Item& at(std::size_t index) const { return *cursor_at(index).item(); }

  // Index of the first item whose prefix summary is past; size() when none is.
  template <class Past>
  std::size_t find(Past&& past) const {
    return seek(std::forward<Past>(past)).index();
  }

  std::vector<Item> items() const {
    std::vector<Item> out;
    out.reserve(size());
    for (Cursor c = cursor(); c.item() != nullptr; c.next()) out.push_back(*c.item());
    return out;
  }

  void push_back(Item item) {
    std::vector<Item> one;
    one.push_back(std::move(item));
    root_ = concat(root_, make_leaf(std::move(one)));
  }
  void append(const SumTree& other) { root_ = concat(root_, other.root_); }

  // The items before `index` and the items from `index` on.
  std::pair<SumTree, SumTree> split_at(std::size_t index) const {
    auto [left, right] = split_node(root_, index);
    return {SumTree(std::move(left)), SumTree(std::move(right))};
  }
  template <class Past>
  std::pair<SumTree, SumTree> split(Past&& past) const {
    return split_at(find(std::forward<Past>(past)));
  }

  // Replaces the items [from, to) by `items`.
  void splice(std::size_t from, std::size_t to, std::vector<Item> items) {
    to = std::max(from, to);
    if (root_) {
      // Most edits stay inside one leaf: copy the path to it and nothing else.
      if (NodePtr copied = splice_within_leaf(*root_, from, to, items, true)) {
        root_ = std::move(copied);
        return;
      }
    }
    auto [left, rest] = split_node(root_, from);
    auto [removed, right] = split_node(rest, to > from ? to - from : 0);
    (void)removed;
    root_ = concat(concat(left, SumTree(std::move(items)).root_), right);
  }

  // Visits items in order, skipping every subtree (and item) whose summary fails `may_contain`; `visit(item,
  // item_summary)` returns false to stop. Costs the logarithm of the size per visited item when the predicate
  // prunes well (for example "spans this offset" on a summary that keeps the range a subtree covers).
  template <class MayContain, class Visit>
  void visit_where(MayContain&& may_contain, Visit&& visit) const {
    if (root_ && may_contain(root_->summary)) visit_node(*root_, may_contain, visit);
  }

 private:
  explicit SumTree(NodePtr root) : root_(std::move(root)) {}

  // Sizes of groups of at most kMaxEntries, as even as possible, so that each holds at least kMinEntries when
  // there is more than one.
  static std::vector<std::size_t> group_sizes(std::size_t n) {
    std::size_t groups = (n + kMaxEntries - 1) / kMaxEntries;
    std::vector<std::size_t> sizes(groups, n / groups);
    for (std::size_t i = 0; i < n % groups; ++i) ++sizes[i];
    return sizes;
  }

  static NodePtr make_leaf(std::vector<Item> items) {
    std::vector<Summary> summaries;
    summaries.reserve(items.size());
    for (const Item& item : items) summaries.push_back(item.summary());
    return make_leaf(std::move(items), std::move(summaries));
  }
  static NodePtr make_leaf(std::vector<Item> items, std::vector<Summary> summaries) {
    if (items.empty()) return nullptr;
    auto node = std::make_shared<Node>();
    for (const Summary& s : summaries) node->summary += s;
    node->count = items.size();
    node->items = std::move(items);
    node->summaries = std::move(summaries);
    return node;
  }
  static NodePtr make_inner(std::vector<NodePtr> children) {
    std::vector<Summary> summaries;
    std::vector<std::size_t> counts;
    summaries.reserve(children.size());
    counts.reserve(children.size());
    for (const NodePtr& child : children) {
      summaries.push_back(child->summary);
      counts.push_back(child->count);
    }
    return make_inner(std::move(children), std::move(summaries), std::move(counts));
  }
  static NodePtr make_inner(std::vector<NodePtr> children, std::vector<Summary> summaries,
                            std::vector<std::size_t> counts) {
    if (children.empty()) return nullptr;
    auto node = std::make_shared<Node>();
    node->height = children.front()->height + 1;
    for (const Summary& summary : summaries) node->summary += summary;
    for (std::size_t count : counts) node->count += count;
    node->children = std::move(children);
    node->summaries = std::move(summaries);
    node->counts = std::move(counts);
    return node;
  }
  // A root with one child is replaced by the child.
  static NodePtr collapse(NodePtr node) {
    while (node && node->height > 0 && node->children.size() == 1) node = node->children.front();
    return node;
  }

  template <class T>
  static std::pair<std::vector<T>, std::vector<T>> halves(std::vector<T> all) {
    std::size_t mid = all.size() / 2;
    std::vector<T> right(std::make_move_iterator(all.begin() + mid), std::make_move_iterator(all.end()));
    all.resize(mid);
    return {std::move(all), std::move(right)};
  }

  // One node when the entries fit, else two halves.
  static std::vector<NodePtr> pack_inner(std::vector<NodePtr> children) {
    if (children.size() <= kMaxEntries) return {make_inner(std::move(children))};
    auto [left, right] = halves(std::move(children));
    return {make_inner(std::move(left)), make_inner(std::move(right))};
  }
  static std::vector<NodePtr> pack_leaf(std::vector<Item> items, std::vector<Summary> summaries) {
    if (items.size() <= kMaxEntries) return {make_leaf(std::move(items), std::move(summaries))};
    auto [left_items, right_items] = halves(std::move(items));
    auto [left_sums, right_sums] = halves(std::move(summaries));
    return {make_leaf(std::move(left_items), std::move(left_sums)),
            make_leaf(std::move(right_items), std::move(right_sums))};
  }

  static std::vector<NodePtr> merge_same_height(const Node& a, const Node& b) {
    if (a.height == 0) {
      std::vector<Item> items = a.items;
      items.insert(items.end(), b.items.begin(), b.items.end());
      std::vector<Summary> summaries = a.summaries;
      summaries.insert(summaries.end(), b.summaries.begin(), b.summaries.end());
      return pack_leaf(std::move(items), std::move(summaries));
    }
    std::vector<NodePtr> children = a.children;
    children.insert(children.end(), b.children.begin(), b.children.end());
    return pack_inner(std::move(children));
  }

  // `a` is at least as tall as `b`: `b` joins the right spine of `a`. Returns one or two nodes of a's height.
  static std::vector<NodePtr> join_right(const Node& a, const Node& b) {
    if (a.height == b.height) return merge_same_height(a, b);
    std::vector<NodePtr> children = a.children;
    NodePtr last = std::move(children.back());
    children.pop_back();
    for (NodePtr& part : join_right(*last, b)) children.push_back(std::move(part));
    return pack_inner(std::move(children));
  }
  // `b` is taller than `a`: `a` joins the left spine of `b`.
  static std::vector<NodePtr> join_left(const Node& a, const Node& b) {
    if (a.height == b.height) return merge_same_height(a, b);
    std::vector<NodePtr> parts = join_left(a, *b.children.front());
    parts.insert(parts.end(), b.children.begin() + 1, b.children.end());
    return pack_inner(std::move(parts));
  }

  static NodePtr concat(NodePtr a, NodePtr b) {
    if (!a) return b;
    if (!b) return a;
    std::vector<NodePtr> parts = a->height >= b->height ? join_right(*a, *b) : join_left(*a, *b);
    return parts.size() == 1 ? std::move(parts.front()) : make_inner(std::move(parts));
  }

  static std::pair<NodePtr, NodePtr> split_node(const NodePtr& node, std::size_t index) {
    if (!node || index == 0) return {nullptr, node};
    if (index >= node->count) return {node, nullptr};
    if (node->height == 0) {
      auto cut = static_cast<std::ptrdiff_t>(index);
      return {make_leaf(std::vector<Item>(node->items.begin(), node->items.begin() + cut),
                        std::vector<Summary>(node->summaries.begin(), node->summaries.begin() + cut)),
              make_leaf(std::vector<Item>(node->items.begin() + cut, node->items.end()),
                        std::vector<Summary>(node->summaries.begin() + cut, node->summaries.end()))};
    }
    std::size_t i = 0;
    std::size_t before = 0;
    while (index >= before + node->counts[i]) before += node->counts[i++];
    auto [inner_left, inner_right] = split_node(node->children[i], index - before);
    const auto& kids = node->children;
    NodePtr left_siblings = collapse(make_inner(std::vector<NodePtr>(kids.begin(), kids.begin() + i)));
    NodePtr right_siblings = collapse(make_inner(std::vector<NodePtr>(kids.begin() + i + 1, kids.end())));
    return {concat(left_siblings, inner_left), concat(inner_right, right_siblings)};
  }

  // The node with items [from, to) of its subtree replaced, when they lie in one leaf whose new size keeps the
  // tree's shape; null otherwise.
  static NodePtr splice_within_leaf(const Node& node, std::size_t from, std::size_t to, std::vector<Item>& items,
                                    bool is_root) {
    if (node.height == 0) {
      std::size_t size = node.items.size() - (to - from) + items.size();
      if (to > node.items.size() || size == 0 || size > kMaxEntries || (size < kMinEntries && !is_root)) return nullptr;
      auto cut = static_cast<std::ptrdiff_t>(from);
      auto resume = static_cast<std::ptrdiff_t>(to);
      std::vector<Item> new_items(node.items.begin(), node.items.begin() + cut);
      std::vector<Summary> summaries(node.summaries.begin(), node.summaries.begin() + cut);
      new_items.reserve(size);
      summaries.reserve(size);
      for (Item& item : items) {
        summaries.push_back(item.summary());
        new_items.push_back(std::move(item));
      }
      new_items.insert(new_items.end(), node.items.begin() + resume, node.items.end());
      summaries.insert(summaries.end(), node.summaries.begin() + resume, node.summaries.end());
      return make_leaf(std::move(new_items), std::move(summaries));
    }
    std::size_t i = 0;
    std::size_t before = 0;
    while (i + 1 < node.children.size() && to > before + node.counts[i]) before += node.counts[i++];
    if (from < before) return nullptr;
    NodePtr child = splice_within_leaf(*node.children[i], from - before, to - before, items, false);
    if (!child) return nullptr;
    std::vector<NodePtr> children = node.children;
    std::vector<Summary> summaries = node.summaries;
    std::vector<std::size_t> counts = node.counts;
    summaries[i] = child->summary;
    counts[i] = child->count;
    children[i] = std::move(child);
    return make_inner(std::move(children), std::move(summaries), std::move(counts));
  }

  template <class MayContain, class Visit>
  static bool visit_node(const Node& node, MayContain& may_contain, Visit& visit) {
    for (std::size_t i = 0; i < node.summaries.size(); ++i) {
      if (!may_contain(node.summaries[i])) continue;
      if (node.height == 0 ? !visit(node.items[i], node.summaries[i])
                           : !visit_node(*node.children[i], may_contain, visit)) {
        return false;
      }
    }
    return true;
  }

  NodePtr root_;
};

}  // namespace rope
