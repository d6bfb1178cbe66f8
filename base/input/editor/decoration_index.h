#pragma once

// The decorations of one collection in the owner's order, held in chunks of a few hundred under a tree that knows
// each subtree's count, smallest start and largest end, so that an edit, a splice and the query of a range each
// work on the decorations they reach and the chunks around them, not on every decoration of the document; where
// the decorations come in a few looks (styles), each look is held once.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/input/model/range.h"

namespace base::input::decorations {

// What an entry holds besides its range is held whole in each entry, unless its type says that many entries share
// it (a style: a document's syntax marks take a handful of styles over hundreds of thousands of stretches). Such a
// type specialises this with SHARED true and a `hash` of an entry's fields but its range; an index then holds each
// distinct look once, and each entry only its range and the look's number.
template <class Entry>
struct SharedLooks {
  static constexpr bool SHARED = false;
};

// The entries (anything with a `range` of byte offsets) in chunks; the tree over the chunks is a perfect binary one
// with the chunks at its leaves (node 1 the root, node v's children 2v and 2v + 1). An edit moves a subtree whose
// entries all start at or after the replaced bytes by adding the edit's growth to the subtree's shift, which holds
// for every entry below it: an entry's range is its stored one plus the shifts of its chunk and the nodes above it.
// A shift is carried down to the children only where an edit or a splice goes below the node.
template <class Entry>
class DecorationIndex {
 public:
  DecorationIndex() { build_tree(); }
  explicit DecorationIndex(std::vector<Entry> entries) { assign(std::move(entries)); }

  std::size_t size() const { return nodes_[1].count; }
  bool empty() const { return size() == 0; }
  // The largest range end of all entries; 0 when there are none.
  std::size_t max_end() const { return empty() ? 0 : nodes_[1].high; }

  // The entry at `position`, its range where the edits moved it.
  Entry operator[](std::size_t position) const {
    const Place place = locate(position);
    return entry_of(chunks_[place.chunk].entries[place.offset], place.shift);
  }

  // Calls `f(position, entry)` for the entries at [from, to), in order, while it returns true.
  template <class F>
  void visit(std::size_t from, std::size_t to, const F& f) const {
    if (from >= to) return;
    Place place = locate(from);
    for (std::size_t position = from;;) {
      const std::vector<Stored>& entries = chunks_[place.chunk].entries;
      for (std::size_t i = place.offset; i < entries.size(); ++i) {
        if (!f(position, entry_of(entries[i], place.shift)) || ++position == to) return;
      }
      place = next_chunk(place.chunk);
    }
  }
  // The same from the entry before `to` back to `from`.
  template <class F>
  void visit_back(std::size_t from, std::size_t to, const F& f) const {
    if (from >= to) return;
    Place place = locate(to - 1);
    for (std::size_t position = to;;) {
      const std::vector<Stored>& entries = chunks_[place.chunk].entries;
      for (std::size_t i = place.offset + 1; i-- > 0;) {
        if (!f(--position, entry_of(entries[i], place.shift)) || position == from) return;
      }
      place = previous_chunk(place.chunk);
    }
  }

  std::vector<Entry> to_vector() const {
    std::vector<Entry> all;
    all.reserve(size());
    visit(0, size(), [&](std::size_t, const Entry& entry) {
      all.push_back(entry);
      return true;
    });
    return all;
  }

  // Calls `f(position, entry)` for the entries that overlap [a, b) (start < b and end > a), by ascending position.
  // An empty range finds none.
  template <class F>
  void query(std::size_t a, std::size_t b, const F& f) const {
    if (a < b) query(1, 0, 0, a, b, f);
  }

  void assign(std::vector<Entry> entries) {
    chunks_.clear();
    if constexpr (SHARED) {
      looks_.clear();
      look_numbers_.clear();
    }
    append_chunks(chunks_, std::move(entries));
    build_tree();
  }

  // Replaces the entries [first, first + removed) with `added`, the entries after them moving along.
  void splice(std::size_t first, std::size_t removed, std::vector<Entry> added) {
    if (removed == size()) return assign(std::move(added));
    if (removed == 0 && added.empty()) return;
    replace(first, removed, stored(std::move(added)));
    // Looks that no entry holds any longer are dropped once they outnumber the entries.
    if constexpr (SHARED) {
      if (looks_.size() > 2 * size() + MAX_CHUNK) assign(to_vector());
    }
  }

  // How many distinct looks the entries hold, where their type shares them; else how many entries there are.
  std::size_t looks() const {
    if constexpr (SHARED) {
      return looks_.size();
    } else {
      return size();
    }
  }

  // Moves the ranges across an edit that replaced `replaced` of the old text with `inserted` bytes. The entries
  // ending at or before the edit stay; a subtree whose entries all start at or after the replaced bytes moves along
  // as a whole; the others are handed to `move(range)`, which gives where the edit puts the range, or none when it
  // goes. False when no entry ends after the edit's start, so that nothing could move.
  template <class Move>
  bool edit(ByteRange replaced, std::size_t inserted, const Move& move) {
    const std::size_t e = replaced.start;
    const std::size_t f = std::max(replaced.start, replaced.end);
    if (empty() || nodes_[1].high <= e) return false;
    // Added to an offset at or after the edit's end, the growth (a wrapped difference when the text shrank) gives
    // where it moves.
    const std::size_t growth = inserted - (f - e);
    bool emptied = false;
    edit(1, e, f, growth, move, emptied);
    if (emptied) {
      flatten();
      std::erase_if(chunks_, [](const Chunk& c) { return c.entries.empty(); });
      build_tree();
    }
    return true;
  }

 private:
  static constexpr bool SHARED = SharedLooks<Entry>::SHARED;
  // An entry as held where its type shares its looks: its range and the number of its look.
  struct Packed {
    ByteRange range;
    std::uint32_t look = 0;
  };
  using Stored = std::conditional_t<SHARED, Packed, Entry>;

  void replace(std::size_t first, std::size_t removed, std::vector<Stored> added) {
    // Inside one chunk that keeps a fitting size, the chunk alone is rewritten.
    const Place place = first < size() ? locate(first) : Place{chunks_.size() - 1, chunks_.back().entries.size(), 0};
    const std::size_t held = chunks_[place.chunk].entries.size();
    const std::size_t after = held - removed + added.size();
    if (place.offset + removed <= held && after > 0 && after <= MAX_CHUNK) {
      settle(place.chunk);
      std::vector<Stored>& entries = chunks_[place.chunk].entries;
      const auto from = entries.begin() + static_cast<std::ptrdiff_t>(place.offset);
      const std::size_t overwritten = std::min(removed, added.size());
      std::move(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(overwritten), from);
      const auto rest = from + static_cast<std::ptrdiff_t>(overwritten);
      if (added.size() > removed) {
        entries.insert(rest, std::make_move_iterator(added.begin() + static_cast<std::ptrdiff_t>(overwritten)),
                       std::make_move_iterator(added.end()));
      } else {
        entries.erase(rest, rest + static_cast<std::ptrdiff_t>(removed - overwritten));
      }
      raise(place.chunk);
      return;
    }
    // Otherwise the chunks it reaches are cut again, with the next one when they would leave a small chunk.
    flatten();
    const std::size_t first_chunk = place.chunk;
    std::size_t last_chunk = removed == 0 ? first_chunk : locate(first + removed - 1).chunk;
    const std::size_t last_offset = removed == 0 ? place.offset : locate(first + removed - 1).offset + 1;
    std::vector<Stored> merged;
    const auto settled = [&](std::size_t chunk, std::size_t from, std::size_t to) {
      Chunk& c = chunks_[chunk];
      for (std::size_t i = from; i < to; ++i) merged.push_back(moved(std::move(c.entries[i]), c.shift));
    };
    settled(first_chunk, 0, place.offset);
    std::move(added.begin(), added.end(), std::back_inserter(merged));
    settled(last_chunk, last_offset, chunks_[last_chunk].entries.size());
    if (merged.size() < CHUNK / 4 && last_chunk + 1 < chunks_.size()) {
      ++last_chunk;
      settled(last_chunk, 0, chunks_[last_chunk].entries.size());
    }
    std::vector<Chunk> pieces;
    append_chunks(pieces, std::move(merged));
    const auto at = chunks_.begin() + static_cast<std::ptrdiff_t>(first_chunk);
    chunks_.erase(at, at + static_cast<std::ptrdiff_t>(last_chunk - first_chunk + 1));
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(first_chunk), std::make_move_iterator(pieces.begin()),
                   std::make_move_iterator(pieces.end()));
    build_tree();
  }

 private:
  // The chunks a list is cut into, and the most one holds before a splice cuts it again.
  static constexpr std::size_t CHUNK = 128;
  static constexpr std::size_t MAX_CHUNK = 2 * CHUNK;
  static constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

  struct Chunk {
    std::vector<Stored> entries;
    std::size_t shift = 0;
  };
  // A subtree's entry count, smallest start and largest end (none: NONE and 0), both with the node's own shift and
  // without those above it; and the shift its children are still to take.
  struct Node {
    std::size_t count = 0;
    std::size_t low = NONE;
    std::size_t high = 0;
    std::size_t shift = 0;
  };
  // An entry's chunk, its offset there, and the shift its stored range takes.
  struct Place {
    std::size_t chunk;
    std::size_t offset;
    std::size_t shift;
  };

  template <class Item>
  static Item moved(Item item, std::size_t shift) {
    item.range.start += shift;
    item.range.end += shift;
    return item;
  }

  // The entry held as `item`, its range moved by `shift`.
  Entry entry_of(const Stored& item, std::size_t shift) const {
    if constexpr (SHARED) {
      Entry entry = looks_[item.look];
      entry.range = {item.range.start + shift, item.range.end + shift};
      return entry;
    } else {
      return moved(item, shift);
    }
  }

  // The entries [from, to) as held, their looks numbered among those held already.
  template <class It>
  std::vector<Stored> stored(It from, It to) {
    if constexpr (SHARED && !std::is_same_v<std::iter_value_t<It>, Stored>) {
      std::vector<Stored> items;
      items.reserve(static_cast<std::size_t>(to - from));
      for (; from != to; ++from) {
        Entry& entry = *from;
        const ByteRange range = entry.range;
        entry.range = {};
        // Neighbouring entries mostly share their look.
        if (looks_.empty() || !(looks_[last_look_] == entry)) {
          const auto found = look_numbers_.find(entry);
          if (found != look_numbers_.end()) {
            last_look_ = found->second;
          } else {
            last_look_ = static_cast<std::uint32_t>(looks_.size());
            looks_.push_back(entry);
            look_numbers_.emplace(std::move(entry), last_look_);
          }
        }
        items.push_back({range, last_look_});
      }
      return items;
    } else {
      return std::vector<Stored>(std::make_move_iterator(from), std::make_move_iterator(to));
    }
  }
  template <class Item>
  std::vector<Stored> stored(std::vector<Item> entries) {
    if constexpr (std::is_same_v<Item, Stored>) {
      return entries;
    } else {
      return stored(entries.begin(), entries.end());
    }
  }

  // Cuts `entries` (as given, or as held) into chunks at the end of `chunks`, each held as it is cut: a list of
  // hundreds of thousands is not held whole a second time on its way into its chunks.
  template <class Item>
  void append_chunks(std::vector<Chunk>& chunks, std::vector<Item> entries) {
    if (entries.size() <= MAX_CHUNK) {
      if (!entries.empty()) chunks.push_back({stored(std::move(entries)), 0});
      return;
    }
    const std::size_t count = (entries.size() + CHUNK - 1) / CHUNK;
    for (std::size_t k = 0; k < count; ++k) {
      const auto from = entries.begin() + static_cast<std::ptrdiff_t>(k * entries.size() / count);
      const auto to = entries.begin() + static_cast<std::ptrdiff_t>((k + 1) * entries.size() / count);
      chunks.push_back({stored(from, to), 0});
    }
  }

  std::size_t leaf(std::size_t chunk) const { return leaves_ + chunk; }

  // The shift every entry below node `v` takes, on top of those of the nodes above.
  void shift(std::size_t v, std::size_t by) {
    Node& node = nodes_[v];
    if (node.count == 0) return;
    node.low += by;
    node.high += by;
    if (v >= leaves_) {
      chunks_[v - leaves_].shift += by;
    } else {
      node.shift += by;
    }
  }

  void push(std::size_t v) {
    if (nodes_[v].shift == 0) return;
    shift(2 * v, nodes_[v].shift);
    shift(2 * v + 1, nodes_[v].shift);
    nodes_[v].shift = 0;
  }

  void pull(std::size_t v) {
    Node& node = nodes_[v];
    if (v >= leaves_) {
      const std::size_t chunk = v - leaves_;
      node = Node{};
      if (chunk >= chunks_.size()) return;
      const Chunk& c = chunks_[chunk];
      node.count = c.entries.size();
      for (const Stored& entry : c.entries) {
        node.low = std::min(node.low, entry.range.start);
        node.high = std::max(node.high, entry.range.end);
      }
      if (node.count > 0) node.low += c.shift, node.high += c.shift;
      return;
    }
    const Node& left = nodes_[2 * v];
    const Node& right = nodes_[2 * v + 1];
    node.count = left.count + right.count;
    node.low = std::min(left.low, right.low);
    node.high = std::max(left.high, right.high);
    if (node.count > 0) {
      node.low += node.shift;
      node.high += node.shift;
    } else {
      node.low = NONE;
      node.high = 0;
    }
  }

  // Carries every shift down to the chunks, as a change to their number needs.
  void flatten() {
    for (std::size_t v = 1; v < leaves_; ++v) push(v);
  }

  void build_tree() {
    leaves_ = std::bit_ceil(std::max<std::size_t>(chunks_.size(), 1));
    nodes_.assign(2 * leaves_, Node{});
    for (std::size_t v = 2 * leaves_ - 1; v >= 1; --v) pull(v);
  }

  // Carries the shifts above a chunk down to it and into its entries, so that they hold their ranges as they are.
  void settle(std::size_t chunk) {
    for (int level = std::countr_zero(leaves_); level >= 1; --level) push(leaf(chunk) >> level);
    Chunk& c = chunks_[chunk];
    if (c.shift == 0) return;
    for (Stored& entry : c.entries) {
      entry.range.start += c.shift;
      entry.range.end += c.shift;
    }
    c.shift = 0;
  }

  // Works the counts and bounds out again from a chunk up to the root.
  void raise(std::size_t chunk) {
    for (std::size_t v = leaf(chunk); v >= 1; v /= 2) pull(v);
  }

  Place locate(std::size_t position) const {
    std::size_t v = 1;
    std::size_t shift = 0;
    while (v < leaves_) {
      shift += nodes_[v].shift;
      v *= 2;
      if (position >= nodes_[v].count) position -= nodes_[v++].count;
    }
    return {v - leaves_, position, shift + chunks_[v - leaves_].shift};
  }

  std::size_t shift_of(std::size_t chunk) const {
    std::size_t shift = chunks_[chunk].shift;
    for (std::size_t v = leaf(chunk) / 2; v >= 1; v /= 2) shift += nodes_[v].shift;
    return shift;
  }
  Place next_chunk(std::size_t chunk) const { return {chunk + 1, 0, shift_of(chunk + 1)}; }
  Place previous_chunk(std::size_t chunk) const {
    return {chunk - 1, chunks_[chunk - 1].entries.size() - 1, shift_of(chunk - 1)};
  }

  template <class F>
  void query(std::size_t v, std::size_t above, std::size_t before, std::size_t a, std::size_t b, const F& f) const {
    const Node& node = nodes_[v];
    if (node.count == 0 || node.high + above <= a || node.low + above >= b) return;
    if (v >= leaves_) {
      const Chunk& c = chunks_[v - leaves_];
      const std::size_t shift = above + c.shift;
      for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const ByteRange& range = c.entries[i].range;
        if (range.start + shift < b && range.end + shift > a) f(before + i, entry_of(c.entries[i], shift));
      }
      return;
    }
    query(2 * v, above + node.shift, before, a, b, f);
    query(2 * v + 1, above + node.shift, before + nodes_[2 * v].count, a, b, f);
  }

  template <class Move>
  void edit(std::size_t v, std::size_t e, std::size_t f, std::size_t growth, const Move& move, bool& emptied) {
    const Node& node = nodes_[v];
    if (node.count == 0 || node.high <= e) return;
    if (node.low >= f) return shift(v, growth);
    if (v < leaves_) {
      push(v);
      edit(2 * v, e, f, growth, move, emptied);
      edit(2 * v + 1, e, f, growth, move, emptied);
      pull(v);
      return;
    }
    Chunk& c = chunks_[v - leaves_];
    for (Stored& entry : c.entries) {
      entry.range.start += c.shift;
      entry.range.end += c.shift;
    }
    c.shift = 0;
    std::erase_if(c.entries, [&](Stored& entry) {
      ByteRange& range = entry.range;
      // Most entries lie wholly before the edit (and stay) or wholly after it (and move along).
      if (range.end <= e) return false;
      if (range.start >= f) {
        range.start += growth;
        range.end += growth;
        return false;
      }
      const std::optional<ByteRange> to = move(range);
      if (to) range = *to;
      return !to;
    });
    emptied = emptied || c.entries.empty();
    pull(v);
  }

  struct LookHash {
    std::size_t operator()(const Entry& entry) const { return SharedLooks<Entry>::hash(entry); }
  };
  struct NoLooks {};

  std::vector<Chunk> chunks_;
  std::size_t leaves_ = 1;
  std::vector<Node> nodes_;
  // Where the type shares its looks: each distinct one (its range empty), and its number.
  std::conditional_t<SHARED, std::vector<Entry>, NoLooks> looks_;
  std::conditional_t<SHARED, std::unordered_map<Entry, std::uint32_t, LookHash>, NoLooks> look_numbers_;
  std::uint32_t last_look_ = 0;
};

}  // namespace base::input::decorations
