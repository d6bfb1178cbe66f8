#pragma once
// A list of items with byte ranges in a text that keeps changing, held on either side of a gap: the items before
// it stand where their chunk's offset puts them, those after it where their chunk's distance from the text's end
// does, so that an edit made at the gap moves every item after it without touching one, and items are taken out
// or put in at the gap without moving the rest. The items lie in chunks of a few hundred: moving the gap passes
// whole chunks by changing their offsets and splits only the chunk it stops in, so a gap moved across hundreds of
// thousands of items costs the chunks it passes, not the items.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "lib/text/byte_range.h"

namespace text_change {

// Counts nothing of the items: for a list that needs no totals.
struct NoTally {
  template <class Item>
  void add(const Item&, std::size_t) {}
  void add(const NoTally&, std::size_t) {}
};

// `Item` is a byte range or has one as its `range`; `Tally` counts the items on each side of the gap (`add` is
// told each item put on a side with 1, taken off it with -1 as a size, and a whole chunk's tally the same way); it
// counts what moving an item leaves alone.
template <class Item, class Tally = NoTally>
class GapList {
 public:
  std::size_t size() const { return front_size_ + back_size_; }
  std::size_t gap() const { return front_size_; }
  // The size of the text the ranges lie in.
  std::size_t text_size() const { return text_; }
  const Tally& front_tally() const { return front_tally_; }
  const Tally& back_tally() const { return back_tally_; }

  // The `k`th item, its range in offsets of the text.
  Item operator[](std::size_t k) const {
    const auto [side, c, at] = locate(k);
    const Chunk& chunk = (side == FRONT ? front_ : back_)[c];
    return moved(chunk.items[chunk.head + at], offset(chunk, side));
  }

  // Every item, in offsets of a text of `text_size` bytes; the gap at the end.
  void assign(std::vector<Item> items, std::size_t text_size) {
    front_.clear();
    back_.clear();
    front_size_ = back_size_ = 0;
    text_ = text_size;
    front_tally_ = back_tally_ = Tally{};
    for (std::size_t from = 0; from < items.size(); from += CHUNK_SIZE) {
      const std::size_t to = std::min(items.size(), from + CHUNK_SIZE);
      Chunk& chunk = front_.emplace_back();
      chunk.at = from;
      chunk.items.assign(items.begin() + static_cast<std::ptrdiff_t>(from),
                         items.begin() + static_cast<std::ptrdiff_t>(to));
      for (const Item& item : chunk.items) chunk.tally.add(item, 1);
      front_tally_.add(chunk.tally, 1);
    }
    front_size_ = items.size();
  }

  // Moves the gap to stand before the `k`th item.
  void move_gap(std::size_t k) {
    k = std::min(k, size());
    while (front_size_ > k) {
      Chunk& last = front_.back();
      if (last.at >= k) {
        to_back(std::move(last));
        front_.pop_back();
      } else {
        to_back(split(last, FRONT, k - last.at));
      }
    }
    while (front_size_ < k) {
      Chunk& first = back_.back();
      if (front_size_ + first.live() <= k) {
        to_front(std::move(first));
        back_.pop_back();
      } else {
        Chunk rest = split(first, BACK, k - front_size_);
        std::swap(first, rest);
        to_front(std::move(rest));
      }
    }
  }

  // Takes out and returns the first item after the gap.
  Item take() {
    Chunk& chunk = back_.back();
    const Item item = moved(chunk.items[chunk.head], offset(chunk, BACK));
    ++chunk.head;
    chunk.tally.add(item, MINUS);
    back_tally_.add(item, MINUS);
    --back_size_;
    if (chunk.live() == 0) back_.pop_back();
    return item;
  }
  // Takes out the first `count` items after the gap (all of them when fewer).
  void drop(std::size_t count) {
    while (count > 0 && !back_.empty()) {
      Chunk& chunk = back_.back();
      if (chunk.live() > count) {
        for (; count > 0; --count) (void)take();
        return;
      }
      count -= chunk.live();
      back_size_ -= chunk.live();
      back_tally_.add(chunk.tally, MINUS);
      back_.pop_back();
    }
  }
  // Puts `item` in before the gap.
  void push(const Item& item) {
    if (front_.empty() || front_.back().live() >= CHUNK_SIZE) {
      Chunk& chunk = front_.emplace_back();
      chunk.at = front_size_;
    }
    Chunk& chunk = front_.back();
    chunk.items.push_back(moved(item, 0 - offset(chunk, FRONT)));
    chunk.tally.add(item, 1);
    front_tally_.add(item, 1);
    ++front_size_;
  }
  // Replaces the `k`th item.
  void set(std::size_t k, const Item& item) {
    const auto [side, c, at] = locate(k);
    Chunk& chunk = (side == FRONT ? front_ : back_)[c];
    Tally& tally = side == FRONT ? front_tally_ : back_tally_;
    Item& held = chunk.items[chunk.head + at];
    const std::size_t by = offset(chunk, side);
    const Item was = moved(held, by);
    chunk.tally.add(was, MINUS);
    tally.add(was, MINUS);
    held = moved(item, 0 - by);
    chunk.tally.add(item, 1);
    tally.add(item, 1);
  }

  // The text is now `text_size` bytes long, changed before every item after the gap, which keep their distances
  // from its end.
  void resize_text(std::size_t text_size) { text_ = text_size; }

 private:
  // Chunks fill to this many items; a chunk split by the gap joins its neighbour when both fit in one.
  static constexpr std::size_t CHUNK_SIZE = 256;
  static constexpr std::size_t MINUS = static_cast<std::size_t>(-1);
  enum Side : bool { FRONT, BACK };

  struct Chunk {
    std::vector<Item> items;  // their ranges less the chunk's offset
    std::size_t head = 0;     // the items before it were taken out
    // Before the gap the chunk's offset; after it, the text's size less the offset.
    std::size_t base = 0;
    // Before the gap the index of its first item; after it, how many items follow it.
    std::size_t at = 0;
    Tally tally;
    std::size_t live() const { return items.size() - head; }
  };

  struct Place {
    Side side;
    std::size_t chunk;
    std::size_t at;  // among its items
  };

  static keldo_text::ByteRange& range_of(Item& item) {
    if constexpr (std::is_same_v<Item, keldo_text::ByteRange>) {
      return item;
    } else {
      return item.range;
    }
  }
  // `item` moved `by` bytes on (offsets wrap).
  static Item moved(Item item, std::size_t by) {
    keldo_text::ByteRange& range = range_of(item);
    range = {range.start + by, range.end + by};
    return item;
  }
  std::size_t offset(const Chunk& chunk, Side side) const { return side == FRONT ? chunk.base : text_ - chunk.base; }

  Place locate(std::size_t k) const {
    if (k < front_size_) {
      const auto it =
          std::ranges::upper_bound(front_, k, {}, [](const Chunk& chunk) { return chunk.at; }) - front_.begin();
      const auto c = static_cast<std::size_t>(it) - 1;
      return {FRONT, c, k - front_[c].at};
    }
    const std::size_t after = size() - 1 - k;  // the items that follow the `k`th
    const auto it =
        std::ranges::upper_bound(back_, after, {}, [](const Chunk& chunk) { return chunk.at; }) - back_.begin();
    const auto c = static_cast<std::size_t>(it) - 1;
    return {BACK, c, back_[c].live() - 1 - (after - back_[c].at)};
  }

  // Takes the items of `chunk` (on `side`) from its `keep`th on into a chunk of their own, on the same side.
  Chunk split(Chunk& chunk, Side side, std::size_t keep) {
    Chunk rest;
    rest.base = chunk.base;
    const auto from = chunk.items.begin() + static_cast<std::ptrdiff_t>(chunk.head + keep);
    rest.items.assign(from, chunk.items.end());
    chunk.items.erase(from, chunk.items.end());
    const std::size_t by = offset(chunk, side);
    for (const Item& item : rest.items) {
      chunk.tally.add(moved(item, by), MINUS);
      rest.tally.add(moved(item, by), 1);
    }
    if (side == FRONT) {
      rest.at = chunk.at + keep;
    } else {
      rest.at = chunk.at;
      chunk.at += rest.live();
    }
    return rest;
  }

  // Copies the items of `from` (standing `from_by` on) into `to` (standing `to_by` on) before its own or after them.
  static void join(Chunk& to, std::size_t to_by, Chunk&& from, std::size_t from_by, bool before) {
    std::vector<Item> items;
    items.reserve(from.live());
    for (std::size_t k = from.head; k < from.items.size(); ++k) items.push_back(moved(from.items[k], from_by - to_by));
    to.items.erase(to.items.begin(), to.items.begin() + static_cast<std::ptrdiff_t>(to.head));
    to.head = 0;
    to.items.insert(before ? to.items.begin() : to.items.end(), items.begin(), items.end());
    to.tally.add(from.tally, 1);
  }

  // Puts `chunk`, the last before the gap, first after it.
  void to_back(Chunk&& chunk) {
    const std::size_t by = offset(chunk, FRONT);
    const std::size_t live = chunk.live();
    front_size_ -= live;
    front_tally_.add(chunk.tally, MINUS);
    back_size_ += live;
    back_tally_.add(chunk.tally, 1);
    if (!back_.empty() && back_.back().live() + live <= CHUNK_SIZE) {
      Chunk& first = back_.back();
      join(first, offset(first, BACK), std::move(chunk), by, true);
      return;
    }
    chunk.base = text_ - by;
    chunk.at = back_size_ - live;
    if (live > 0) back_.push_back(std::move(chunk));
  }
  // Puts `chunk`, the first after the gap, last before it.
  void to_front(Chunk&& chunk) {
    const std::size_t by = offset(chunk, BACK);
    const std::size_t live = chunk.live();
    back_size_ -= live;
    back_tally_.add(chunk.tally, MINUS);
    front_tally_.add(chunk.tally, 1);
    if (!front_.empty() && front_.back().live() + live <= CHUNK_SIZE) {
      Chunk& last = front_.back();
      join(last, offset(last, FRONT), std::move(chunk), by, false);
      front_size_ += live;
      return;
    }
    chunk.base = by;
    chunk.at = front_size_;
    front_size_ += live;
    if (live > 0) front_.push_back(std::move(chunk));
  }

  std::vector<Chunk> front_;  // in order
  std::vector<Chunk> back_;   // the chunks after the gap, the last first
  std::size_t front_size_ = 0;
  std::size_t back_size_ = 0;
  std::size_t text_ = 0;
  Tally front_tally_;
  Tally back_tally_;
};

}  // namespace text_change
