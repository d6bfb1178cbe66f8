#pragma once
// A list of items with byte ranges in a text that keeps changing, held on either side of a gap: the items before
// it hold their offsets, those after it their distances from the text's end, so that an edit made at the gap moves
// every item after it without touching one, and items are taken out or put in at the gap without moving the rest.
// Moving the gap costs the items it passes: a writer types in one place for a while.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "lib/text/byte_range.h"

namespace text_change {

// Counts nothing of the items: for a list that needs no totals.
struct NoTally {
  template <class Item>
  void add(const Item&, std::size_t) {}
};

// `Item` is a byte range or has one as its `range`; `Tally` counts the items on each side of the gap (`add` is
// told each item put on a side with 1, taken off it with -1 as a size).
template <class Item, class Tally = NoTally>
class GapList {
 public:
  std::size_t size() const { return front_.size() + back_.size(); }
  std::size_t gap() const { return front_.size(); }
  // The size of the text the ranges lie in.
  std::size_t text_size() const { return text_; }
  const Tally& front_tally() const { return front_tally_; }
  const Tally& back_tally() const { return back_tally_; }

  // The `k`th item, its range in offsets of the text.
  Item operator[](std::size_t k) const {
    return k < front_.size() ? front_[k] : from_back(back_[back_.size() - 1 - (k - front_.size())]);
  }

  // Every item, in offsets of a text of `text_size` bytes; the gap at the end.
  void assign(std::vector<Item> items, std::size_t text_size) {
    front_ = std::move(items);
    back_.clear();
    text_ = text_size;
    front_tally_ = back_tally_ = Tally{};
    for (const Item& item : front_) front_tally_.add(item, 1);
  }

  // Moves the gap to stand before the `k`th item.
  void move_gap(std::size_t k) {
    while (front_.size() > k) {
      back_.push_back(to_back(front_.back()));
      front_tally_.add(front_.back(), static_cast<std::size_t>(-1));
      back_tally_.add(front_.back(), 1);
      front_.pop_back();
    }
    while (front_.size() < k && !back_.empty()) push(take());
  }

  // Takes out and returns the first item after the gap.
  Item take() {
    const Item item = from_back(back_.back());
    back_.pop_back();
    back_tally_.add(item, static_cast<std::size_t>(-1));
    return item;
  }
  // Puts `item` in before the gap.
  void push(const Item& item) {
    front_.push_back(item);
    front_tally_.add(item, 1);
  }
  // Replaces the `k`th item.
  void set(std::size_t k, const Item& item) {
    if (k < front_.size()) {
      front_tally_.add(front_[k], static_cast<std::size_t>(-1));
      front_[k] = item;
      front_tally_.add(item, 1);
      return;
    }
    Item& held = back_[back_.size() - 1 - (k - front_.size())];
    back_tally_.add(from_back(held), static_cast<std::size_t>(-1));
    held = to_back(item);
    back_tally_.add(item, 1);
  }

  // The text is now `text_size` bytes long, changed before every item after the gap, which keep their distances
  // from its end.
  void resize_text(std::size_t text_size) { text_ = text_size; }

 private:
  static keldo_text::ByteRange& range_of(Item& item) {
    if constexpr (std::is_same_v<Item, keldo_text::ByteRange>) {
      return item;
    } else {
      return item.range;
    }
  }
  // An item after the gap counted from the text's end, and back.
  Item to_back(Item item) const {
    keldo_text::ByteRange& range = range_of(item);
    range = {text_ - range.start, text_ - range.end};
    return item;
  }
  Item from_back(Item item) const { return to_back(item); }

  std::vector<Item> front_;
  std::vector<Item> back_;  // the items after the gap, the last first
  std::size_t text_ = 0;
  Tally front_tally_;
  Tally back_tally_;
};

}  // namespace text_change
