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
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace rope {

template <class Item, class Summary>
class SumTree {
 public:
  static constexpr std::size_t MAX_ENTRIES = 16;
  static constexpr std::size_t MIN_ENTRIES = MAX_ENTRIES / 2;

 private:
  struct Node;
  using NodePtr = std::shared_ptr<const Node>;

  // One entry of a node: an item (in a leaf) or a child (in an inner node), with its summary and item count kept
  // beside it, so that a seek reads one node per level.
  template <class Payload>
  struct Entry {
    Summary summary;
    std::size_t count;
    Payload value;
  };
  using ItemEntry = Entry<Item>;
  using ChildEntry = Entry<NodePtr>;

  struct Node {
    Summary summary{};
    std::size_t count = 0;             // items in the subtree
    std::size_t height = 0;            // 0 for a leaf
    std::vector<ItemEntry> items;      // leaf only
    std::vector<ChildEntry> children;  // inner node only

    std::size_t entries() const { return height == 0 ? items.size() : children.size(); }
    const Summary& entry_summary(std::size_t i) const { return height == 0 ? items[i].summary : children[i].summary; }
    std::size_t entry_count(std::size_t i) const { return height == 0 ? 1 : children[i].count; }
  };

 public:
  // A position in one snapshot of the tree: on an item, past the last one, or before the first one.
  class Cursor {
   public:
    const Item* item() const { return stack_.empty() ? nullptr : &leaf_entry().value; }
    const Summary* item_summary() const { return stack_.empty() ? nullptr : &leaf_entry().summary; }
    // Summary of every item before the current one (of all items when past the end).
    const Summary& start() const { return start_; }
    // Summary of every item up to and including the current one.
    Summary end() const {
      Summary through = start_;
      if (!stack_.empty()) through += leaf_entry().summary;
      return through;
    }
    std::size_t index() const { return index_; }

    // Steps to the next item; false when that moves past the last one (or the cursor already is there).
    bool next() {
      if (stack_.empty()) {
        if (!before_start_) return false;
        seek_index(0);
        return item() != nullptr;
      }
      start_ += leaf_entry().summary;
      ++index_;
      while (!stack_.empty() && ++stack_.back().index >= stack_.back().node->entries()) stack_.pop_back();
      if (stack_.empty()) return false;
      for (const Node* node = stack_.back().node; node->height > 0;) {
        node = node->children[stack_.back().index].value.get();
        stack_.push_back(Frame{node, 0, start_});
      }
      return true;
    }

    // Steps to the previous item; false when that moves before the first one.
    bool prev() {
      if (before_start_) return false;
      if (index_ == 0) return go_before_start();
      if (stack_.empty()) {
        seek_index(index_ - 1);
        return true;
      }
      --index_;
      while (stack_.back().index == 0) stack_.pop_back();  // index_ > 0, so an earlier item exists
      --stack_.back().index;
      for (const Node* node = stack_.back().node; node->height > 0;) {
        const Frame& parent = stack_.back();
        node = node->children[parent.index].value.get();
        stack_.push_back(Frame{node, node->entries() - 1, parent.before_entry()});
      }
      start_ = stack_.back().before_entry();
      return true;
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

      // Summary of every item before the entry at `index`.
      Summary before_entry() const {
        Summary sum = before;
        for (std::size_t i = 0; i < index; ++i) sum += node->entry_summary(i);
        return sum;
      }
    };

    explicit Cursor(NodePtr root) : root_(std::move(root)) {}

    const ItemEntry& leaf_entry() const { return stack_.back().node->items[stack_.back().index]; }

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
        const Node* chosen = nullptr;
        Summary before = start_;
        for (std::size_t i = 0; i < node->entries(); ++i) {
          Summary through = start_;
          through += node->entry_summary(i);
          if (past(through, index_ + node->entry_count(i))) {
            stack_.push_back(Frame{node, i, std::move(before)});
            if (node->height == 0) return;
            chosen = node->children[i].value.get();
            break;
          }
          start_ = std::move(through);
          index_ += node->entry_count(i);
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
    std::vector<ItemEntry> entries;
    entries.reserve(items.size());
    for (Item& item : items) entries.push_back(entry_for(std::move(item)));
    root_ = build(std::move(entries));
  }

  bool empty() const { return root_ == nullptr; }
  std::size_t size() const { return root_ ? root_->count : 0; }
  const Summary& summary() const {
    static const Summary identity{};
    return root_ ? root_->summary : identity;
  }
  // Levels of nodes below the root: what a seek costs. Every node but the root holds at least MIN_ENTRIES
  // entries, so this stays within the logarithm of the size to the base MIN_ENTRIES.
  std::size_t height() const { return root_ ? root_->height : 0; }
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

  void push_back(Item item) { root_ = concat(root_, make_node(std::vector<ItemEntry>{entry_for(std::move(item))}, 0)); }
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
    std::vector<ItemEntry> entries;
    entries.reserve(items.size());
    for (Item& item : items) entries.push_back(entry_for(std::move(item)));
    if (root_) {
      // Most edits stay inside one leaf: copy the path to it and nothing else.
      if (NodePtr copied = splice_within_leaf(*root_, from, to, entries, true)) {
        root_ = std::move(copied);
        return;
      }
    }
    auto [left, rest] = split_node(root_, from);
    auto [removed, right] = split_node(rest, to - from);
    (void)removed;
    root_ = concat(concat(left, build(std::move(entries))), right);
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

  static ItemEntry entry_for(Item item) {
    Summary summary = item.summary();
    return ItemEntry{std::move(summary), 1, std::move(item)};
  }
  static ChildEntry entry_for(NodePtr node) { return ChildEntry{node->summary, node->count, std::move(node)}; }

  template <class E>
  static NodePtr make_node(std::vector<E> entries, std::size_t height) {
    if (entries.empty()) return nullptr;
    auto node = std::make_shared<Node>();
    node->height = height;
    for (const E& entry : entries) {
      node->summary += entry.summary;
      node->count += entry.count;
    }
    if constexpr (std::is_same_v<E, ChildEntry>) {
      node->children = std::move(entries);
    } else {
      node->items = std::move(entries);
    }
    return node;
  }

  // Sizes of groups of at most MAX_ENTRIES, as even as possible, so that each holds at least MIN_ENTRIES when
  // there is more than one.
  static std::vector<std::size_t> group_sizes(std::size_t n) {
    std::size_t groups = (n + MAX_ENTRIES - 1) / MAX_ENTRIES;
    std::vector<std::size_t> sizes(groups, n / groups);
    for (std::size_t i = 0; i < n % groups; ++i) ++sizes[i];
    return sizes;
  }

  // A balanced tree of the entries, built bottom-up in linear time.
  static NodePtr build(std::vector<ItemEntry> items) {
    if (items.empty()) return nullptr;
    std::vector<ChildEntry> level = group(std::move(items), 0);
    for (std::size_t height = 1; level.size() > 1; ++height) level = group(std::move(level), height);
    return std::move(level.front().value);
  }
  template <class E>
  static std::vector<ChildEntry> group(std::vector<E> entries, std::size_t height) {
    std::vector<ChildEntry> nodes;
    auto next = entries.begin();
    for (std::size_t size : group_sizes(entries.size())) {
      auto end = next + static_cast<std::ptrdiff_t>(size);
      nodes.push_back(
          entry_for(make_node(std::vector<E>(std::make_move_iterator(next), std::make_move_iterator(end)), height)));
      next = end;
    }
    return nodes;
  }

  // A root with one child is replaced by the child.
  static NodePtr collapse(NodePtr node) {
    while (node && node->height > 0 && node->children.size() == 1) node = node->children.front().value;
    return node;
  }

  // One node when the entries fit, else two halves.
  template <class E>
  static std::vector<NodePtr> pack(std::vector<E> entries, std::size_t height) {
    if (entries.size() <= MAX_ENTRIES) return {make_node(std::move(entries), height)};
    auto mid = entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2);
    std::vector<E> right(std::make_move_iterator(mid), std::make_move_iterator(entries.end()));
    entries.erase(mid, entries.end());
    return {make_node(std::move(entries), height), make_node(std::move(right), height)};
  }

  template <class E>
  static std::vector<E> joined(const std::vector<E>& a, const std::vector<E>& b) {
    std::vector<E> all;
    all.reserve(a.size() + b.size());
    all.insert(all.end(), a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    return all;
  }

  static std::vector<NodePtr> merge_same_height(const Node& a, const Node& b) {
    if (a.height == 0) return pack(joined(a.items, b.items), 0);
    return pack(joined(a.children, b.children), a.height);
  }

  // `a` is at least as tall as `b`: `b` joins the right spine of `a`. Returns one or two nodes of a's height.
  static std::vector<NodePtr> join_right(const Node& a, const Node& b) {
    if (a.height == b.height) return merge_same_height(a, b);
    std::vector<ChildEntry> children(a.children.begin(), a.children.end() - 1);
    for (NodePtr& part : join_right(*a.children.back().value, b)) children.push_back(entry_for(std::move(part)));
    return pack(std::move(children), a.height);
  }
  // `b` is taller than `a`: `a` joins the left spine of `b`.
  static std::vector<NodePtr> join_left(const Node& a, const Node& b) {
    if (a.height == b.height) return merge_same_height(a, b);
    std::vector<ChildEntry> children;
    for (NodePtr& part : join_left(a, *b.children.front().value)) children.push_back(entry_for(std::move(part)));
    children.insert(children.end(), b.children.begin() + 1, b.children.end());
    return pack(std::move(children), b.height);
  }

  static NodePtr concat(NodePtr a, NodePtr b) {
    if (!a) return b;
    if (!b) return a;
    std::vector<NodePtr> parts = a->height >= b->height ? join_right(*a, *b) : join_left(*a, *b);
    if (parts.size() == 1) return std::move(parts.front());
    std::size_t height = parts.front()->height + 1;
    return make_node(std::vector<ChildEntry>{entry_for(std::move(parts[0])), entry_for(std::move(parts[1]))}, height);
  }

  static std::pair<NodePtr, NodePtr> split_node(const NodePtr& node, std::size_t index) {
    if (!node || index == 0) return {nullptr, node};
    if (index >= node->count) return {node, nullptr};
    if (node->height == 0) {
      auto cut = node->items.begin() + static_cast<std::ptrdiff_t>(index);
      return {make_node(std::vector<ItemEntry>(node->items.begin(), cut), 0),
              make_node(std::vector<ItemEntry>(cut, node->items.end()), 0)};
    }
    std::size_t i = 0;
    std::size_t before = 0;
    while (index >= before + node->children[i].count) before += node->children[i++].count;
    auto [inner_left, inner_right] = split_node(node->children[i].value, index - before);
    auto child = node->children.begin() + static_cast<std::ptrdiff_t>(i);
    NodePtr left_siblings = collapse(make_node(std::vector<ChildEntry>(node->children.begin(), child), node->height));
    NodePtr right_siblings =
        collapse(make_node(std::vector<ChildEntry>(child + 1, node->children.end()), node->height));
    return {concat(left_siblings, inner_left), concat(inner_right, right_siblings)};
  }

  // The node with items [from, to) of its subtree replaced, when they lie in one leaf whose new size keeps the
  // tree's shape; null otherwise (and `items` untouched).
  static NodePtr splice_within_leaf(const Node& node, std::size_t from, std::size_t to, std::vector<ItemEntry>& items,
                                    bool is_root) {
    if (node.height == 0) {
      std::size_t size = node.items.size() - (to - from) + items.size();
      if (to > node.items.size() || size == 0 || size > MAX_ENTRIES || (size < MIN_ENTRIES && !is_root)) return nullptr;
      std::vector<ItemEntry> entries;
      entries.reserve(size);
      entries.insert(entries.end(), node.items.begin(), node.items.begin() + static_cast<std::ptrdiff_t>(from));
      entries.insert(entries.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
      entries.insert(entries.end(), node.items.begin() + static_cast<std::ptrdiff_t>(to), node.items.end());
      return make_node(std::move(entries), 0);
    }
    std::size_t i = 0;
    std::size_t before = 0;
    while (i + 1 < node.children.size() && to > before + node.children[i].count) before += node.children[i++].count;
    if (from < before) return nullptr;
    NodePtr child = splice_within_leaf(*node.children[i].value, from - before, to - before, items, false);
    if (!child) return nullptr;
    std::vector<ChildEntry> children = node.children;
    children[i] = entry_for(std::move(child));
    return make_node(std::move(children), node.height);
  }

  template <class MayContain, class Visit>
  static bool visit_node(const Node& node, MayContain& may_contain, Visit& visit) {
    for (std::size_t i = 0; i < node.entries(); ++i) {
      if (!may_contain(node.entry_summary(i))) continue;
      if (node.height == 0 ? !visit(node.items[i].value, node.items[i].summary)
                           : !visit_node(*node.children[i].value, may_contain, visit)) {
        return false;
      }
    }
    return true;
  }

  NodePtr root_;
};

}  // namespace rope
