// The gap list against a plain list of the same items, under edits at far-apart places: each item, the size, the
// gap and the totals on either side of it.
#include "src/text_change/gap_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

namespace text_change {
namespace {

using keldo_text::ByteRange;

// Counts the items and their lengths, which moving an item leaves alone.
struct Lengths {
  std::size_t items = 0;
  std::size_t bytes = 0;
  void add(const ByteRange& range, std::size_t sign) {
    items += sign;
    bytes += sign * (range.end - range.start);
  }
  void add(const Lengths& other, std::size_t sign) {
    items += sign * other.items;
    bytes += sign * other.bytes;
  }
};

// The plain list: the items in offsets of the text, the gap and the text's size.
struct Plain {
  std::vector<ByteRange> items;
  std::size_t gap = 0;
  std::size_t text = 0;

  Lengths tally(std::size_t from, std::size_t to) const {
    Lengths lengths;
    for (std::size_t k = from; k < to; ++k) lengths.add(items[k], 1);
    return lengths;
  }
};

void expect_same(const GapList<ByteRange, Lengths>& list, const Plain& plain, int step) {
  ASSERT_EQ(list.size(), plain.items.size()) << step;
  ASSERT_EQ(list.gap(), plain.gap) << step;
  ASSERT_EQ(list.text_size(), plain.text) << step;
  for (std::size_t k = 0; k < plain.items.size(); ++k) ASSERT_EQ(list[k], plain.items[k]) << step << " at " << k;
  const Lengths front = plain.tally(0, plain.gap);
  const Lengths back = plain.tally(plain.gap, plain.items.size());
  EXPECT_EQ(list.front_tally().items, front.items) << step;
  EXPECT_EQ(list.front_tally().bytes, front.bytes) << step;
  EXPECT_EQ(list.back_tally().items, back.items) << step;
  EXPECT_EQ(list.back_tally().bytes, back.bytes) << step;
}

// Thousands of items over many chunks; the gap jumps from one end to the other and to random places between, with
// items taken out, put in and replaced there, and the text grown and shrunk at the gap.
TEST(GapList, HoldsTheItemsOfAPlainListUnderEditsAtFarApartPlaces) {
  for (const unsigned seed : {1U, 2U, 3U}) {
    std::mt19937 random(seed);
    const auto below = [&](std::size_t n) {
      return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    Plain plain;
    plain.text = 100000;
    for (std::size_t k = 0; k < 3000; ++k) plain.items.push_back({k * 30, k * 30 + below(20)});
    plain.gap = plain.items.size();
    GapList<ByteRange, Lengths> list;
    list.assign(plain.items, plain.text);
    expect_same(list, plain, -1);
    for (int step = 0; step < 400; ++step) {
      const std::size_t size = plain.items.size();
      switch (below(6)) {
        case 0: {  // the gap goes far: to either end, or anywhere
          const std::size_t choice = below(3);
          plain.gap = choice == 0 ? 0 : choice == 1 ? size : below(size + 1);
          list.move_gap(plain.gap);
          break;
        }
        case 1:  // items taken out after the gap, one by one or many at once
          if (below(2) == 0 && plain.gap < size) {
            EXPECT_EQ(list.take(), plain.items[plain.gap]) << step;
            plain.items.erase(plain.items.begin() + static_cast<std::ptrdiff_t>(plain.gap));
          } else {
            const std::size_t count = std::min(size - plain.gap, below(700));
            list.drop(count);
            plain.items.erase(plain.items.begin() + static_cast<std::ptrdiff_t>(plain.gap),
                              plain.items.begin() + static_cast<std::ptrdiff_t>(plain.gap + count));
          }
          break;
        case 2:  // items put in before the gap, past a chunk's size
          for (std::size_t n = below(600); n > 0; --n) {
            const std::size_t start = below(plain.text);
            const ByteRange item{start, start + below(10)};
            list.push(item);
            plain.items.insert(plain.items.begin() + static_cast<std::ptrdiff_t>(plain.gap++), item);
          }
          break;
        case 3:  // an item anywhere replaced
          if (size > 0) {
            const std::size_t k = below(size);
            const std::size_t start = below(plain.text);
            plain.items[k] = {start, start + below(10)};
            list.set(k, plain.items[k]);
          }
          break;
        default: {  // the text grows or shrinks at the gap: the items after it move with its end
          const std::size_t grown = plain.text + below(5000) - 2000;
          for (std::size_t k = plain.gap; k < size; ++k) {
            plain.items[k] = {plain.items[k].start + grown - plain.text, plain.items[k].end + grown - plain.text};
          }
          plain.text = grown;
          list.resize_text(grown);
          break;
        }
      }
      expect_same(list, plain, step);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace text_change
