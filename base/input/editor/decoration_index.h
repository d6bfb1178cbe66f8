#pragma once

// An interval index over a decoration collection, so that painting the visible rows and moving ranges across an
// edit look only at the decorations that overlap them.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace base::input::decorations {

// An interval index over one collection's entries (anything with a `range` of byte offsets): the entry positions
// sorted by range start, with an implicit balanced tree over that order whose node [lo, hi) sits at
// mid = lo + (hi - lo) / 2 and keeps the largest range end of its subtree. The root is at n / 2.
class DecorationIndex {
 public:
  DecorationIndex() = default;

  template <class Entry>
  static DecorationIndex make(const std::vector<Entry>& entries) {
    DecorationIndex index;
    index.order_.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) index.order_[i] = i;
    // Owners mostly hand over their marks in text order, which is already the index's order.
    if (!starts_ascend(entries, index.order_)) {
      std::sort(index.order_.begin(), index.order_.end(), [&](std::size_t x, std::size_t y) {
        return entries[x].range.start != entries[y].range.start ? entries[x].range.start < entries[y].range.start
                                                                : x < y;
      });
    }
    index.build(entries);
    return index;
  }

  // The largest range end of all entries; 0 when there are none.
  std::size_t max_end() const { return max_end_.empty() ? 0 : max_end_[max_end_.size() / 2]; }

  // Appends the positions of the entries that overlap [a, b): start < b and end > a. An empty query finds none.
  template <class Entry>
  void query(const std::vector<Entry>& entries, std::size_t a, std::size_t b, std::vector<std::size_t>& out) const {
    query(entries, 0, order_.size(), a, b, out);
  }

  // Renumbers the index after entries were rewritten in place and some removed: `moved_to` maps each old position
  // to its new one, or to none when the entry is gone. The order of starts must not have been reversed.
  template <class Entry>
  void renumber(const std::vector<Entry>& entries, const std::vector<std::optional<std::size_t>>& moved_to) {
    std::vector<std::size_t> order;
    order.reserve(entries.size());
    for (std::size_t old : order_) {
      if (moved_to[old]) order.push_back(*moved_to[old]);
    }
    order_ = std::move(order);
    build(entries);
  }

  // Moves every range end the maxima hold through `move`, a map that keeps the order of ends (an edit that removed
  // no entry): the largest end of a subtree stays the largest once moved.
  template <class Move>
  void move_ends(Move move) {
    for (std::size_t& end : max_end_) end = move(end);
  }

  // Mends the index after the entries [first, first + removed) were replaced by `added` new ones, those after them
  // moving along: the kept entries stay in their order, and only the new ones are sorted into it.
  template <class Entry>
  void splice(const std::vector<Entry>& entries, std::size_t first, std::size_t removed, std::size_t added) {
    if (removed == added && mend_in_place(entries, first, added)) return;
    const auto start_of = [&](std::size_t position) { return entries[position].range.start; };
    std::vector<std::size_t> fresh(added);
    for (std::size_t i = 0; i < added; ++i) fresh[i] = first + i;
    if (!starts_ascend(entries, fresh)) {
      std::stable_sort(fresh.begin(), fresh.end(),
                       [&](std::size_t x, std::size_t y) { return start_of(x) < start_of(y); });
    }
    std::vector<std::size_t> order;
    order.reserve(order_.size() - removed + added);
    auto next = fresh.begin();
    for (std::size_t old : order_) {
      if (old >= first && old - first < removed) continue;
      const std::size_t position = old < first ? old : old - removed + added;
      while (next != fresh.end() && start_of(*next) < start_of(position)) order.push_back(*next++);
      order.push_back(position);
    }
    order.insert(order.end(), next, fresh.end());
    order_ = std::move(order);
    build(entries);
  }

  const std::vector<std::size_t>& order() const { return order_; }

 private:
  // Whether the entries at `positions` start in ascending order (ties allowed), so that sorting them would keep
  // them as they are.
  template <class Entry>
  static bool starts_ascend(const std::vector<Entry>& entries, const std::vector<std::size_t>& positions) {
    return std::ranges::is_sorted(positions, {}, [&](std::size_t position) { return entries[position].range.start; });
  }

  // Mends the index after the `count` entries from `first` were rewritten in place, when they are a few and each
  // start keeps its place among its neighbours' (a mark grown by the letter typed at its end): their places in the
  // order stay, and only the largest ends on their paths from the root are worked out again, where rebuilding the
  // tree would visit every entry of a document's marks at each key. False, with nothing changed, otherwise.
  template <class Entry>
  bool mend_in_place(const std::vector<Entry>& entries, std::size_t first, std::size_t count) {
    constexpr std::size_t FEW = 8;
    if (count > FEW || entries.size() != order_.size()) return false;
    const auto start_of = [&](std::size_t k) { return entries[order_[k]].range.start; };
    std::size_t places[FEW];
    for (std::size_t i = 0; i < count; ++i) {
      // Owners mostly hand over their marks in text order, where an entry's place is its position.
      const std::size_t position = first + i;
      const auto found = position < order_.size() && order_[position] == position
                             ? order_.begin() + static_cast<std::ptrdiff_t>(position)
                             : std::ranges::find(order_, position);
      if (found == order_.end()) return false;
      const auto k = static_cast<std::size_t>(found - order_.begin());
      if ((k > 0 && start_of(k - 1) > start_of(k)) || (k + 1 < order_.size() && start_of(k) > start_of(k + 1)))
        return false;
      places[i] = k;
    }
    for (std::size_t i = 0; i < count; ++i) raise_path(entries, places[i]);
    return true;
  }

  // Works out again the largest ends of the nodes from the root down to the one at order place `k`.
  template <class Entry>
  void raise_path(const std::vector<Entry>& entries, std::size_t k) {
    const auto subtree_max = [&](std::size_t lo, std::size_t hi) {
      return lo < hi ? max_end_[lo + (hi - lo) / 2] : std::size_t{0};
    };
    std::vector<std::pair<std::size_t, std::size_t>> path;  // each node's [lo, hi)
    std::size_t lo = 0;
    std::size_t hi = order_.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      path.emplace_back(lo, hi);
      if (k == mid) break;
      if (k < mid) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
      const auto [from, to] = *node;
      const std::size_t mid = from + (to - from) / 2;
      max_end_[mid] = std::max({entries[order_[mid]].range.end, subtree_max(from, mid), subtree_max(mid + 1, to)});
    }
  }

  template <class Entry>
  void build(const std::vector<Entry>& entries) {
    max_end_.assign(order_.size(), 0);
    build(entries, 0, order_.size());
  }

  template <class Entry>
  std::size_t build(const std::vector<Entry>& entries, std::size_t lo, std::size_t hi) {
    if (lo >= hi) return 0;
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::size_t left = build(entries, lo, mid);
    const std::size_t right = build(entries, mid + 1, hi);
    max_end_[mid] = std::max({entries[order_[mid]].range.end, left, right});
    return max_end_[mid];
  }

  template <class Entry>
  void query(const std::vector<Entry>& entries, std::size_t lo, std::size_t hi, std::size_t a, std::size_t b,
             std::vector<std::size_t>& out) const {
    while (lo < hi && a < b) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (a >= max_end_[mid]) return;  // nothing in this subtree ends after a
      query(entries, lo, mid, a, b, out);
      const auto& range = entries[order_[mid]].range;
      if (range.start >= b) return;  // this entry and everything to its right start too late
      if (a < range.end) out.push_back(order_[mid]);
      lo = mid + 1;
    }
  }

  std::vector<std::size_t> order_;
  std::vector<std::size_t> max_end_;
};

}  // namespace base::input::decorations
