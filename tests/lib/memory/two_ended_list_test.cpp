#include "lib/memory/two_ended_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using keldo_memory::TwoEndedList;

enum class Place { Start, End, Middle, Anywhere };

// Items that own memory, so that one made, moved or destroyed amiss shows under the sanitizers.
std::string item(int n) { return "item " + std::to_string(n) + std::string(static_cast<std::size_t>(n % 40), '.'); }

// Random changes of a list's stretches, pushes and pops, each checked against the same change of a vector.
TEST(TwoEndedList, ChangesAsAVectorDoes) {
  struct Case {
    const char* name;
    std::size_t size;  // the list to begin with
    Place place;
    std::size_t most_added;
    std::size_t most_removed;
    int steps;
  };
  const Case cases[] = {
      {"at the start", 3000, Place::Start, 3, 2, 2000},
      {"at the end", 3000, Place::End, 3, 2, 2000},
      {"in the middle", 3000, Place::Middle, 3, 2, 2000},
      {"from nothing", 0, Place::Anywhere, 30, 10, 1500},
      {"big stretches", 500, Place::Anywhere, 900, 1000, 200},
      {"mostly taken away", 8000, Place::Anywhere, 2, 300, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(23);
    const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(random); };
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < c.size; ++i) expected.push_back(item(static_cast<int>(i)));
    TwoEndedList<std::string> list(expected.begin(), expected.end());
    for (int step = 0; step < c.steps; ++step) {
      const std::size_t size = expected.size();
      if (step % 17 == 5) {  // a push or a pop
        if (size > 0 && step % 2 == 0) {
          expected.pop_back();
          list.pop_back();
        } else {
          expected.push_back(item(step));
          list.push_back(item(step));
        }
        continue;
      }
      std::size_t at = below(size);
      if (c.place == Place::Start) at = std::min(size, below(4));
      if (c.place == Place::End) at = size - std::min(size, below(4));
      if (c.place == Place::Middle) at = size / 2;
      const std::size_t removed = std::min(below(c.most_removed), size - at);
      std::vector<std::string> with(below(c.most_added));
      for (std::size_t i = 0; i < with.size(); ++i) with[i] = item(step + static_cast<int>(i));
      const auto first = expected.begin() + static_cast<std::ptrdiff_t>(at);
      expected.insert(expected.erase(first, first + static_cast<std::ptrdiff_t>(removed)), with.begin(), with.end());
      list.resize_stretch(at, removed, with.size());
      std::ranges::copy(with, list.begin() + static_cast<std::ptrdiff_t>(at));
      ASSERT_EQ(list.size(), expected.size()) << "at step " << step;
      ASSERT_TRUE(std::ranges::equal(list, expected)) << "at step " << step;
    }
    // Copies stand apart; a list moved from is empty.
    TwoEndedList<std::string> copy = list;
    const std::vector<std::string> x{"x"};
    copy.insert(copy.begin(), x.begin(), x.end());
    EXPECT_TRUE(std::ranges::equal(list, expected));
    EXPECT_EQ(copy.size(), expected.size() + 1);
    TwoEndedList<std::string> moved = std::move(copy);
    EXPECT_EQ(moved.front(), "x");
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move)
    copy.push_back("y");
    EXPECT_EQ(std::vector<std::string>(copy.begin(), copy.end()), std::vector<std::string>{"y"});
  }
}

// A stretch changed near either end of a long list moves the items on that side alone: those on the other stay
// where they were, while the list has room on the side it moves (asked for, or made by the first such change).
TEST(TwoEndedList, AChangeNearAnEndLeavesTheItemsOnTheOtherSideInPlace) {
  for (const bool asked : {true, false}) {
    SCOPED_TRACE(asked ? "room asked for" : "room made");
    TwoEndedList<std::string> list;
    if (asked) list.reserve(100002, 5000);
    for (int i = 0; i < 100000; ++i) list.push_back(item(i));
    if (!asked) {
      list.resize_stretch(1, 0, 1);
      list.resize_stretch(list.size() - 1, 0, 1);
    }
    const std::string* last = &list.back();
    const std::string* first = &list.front();
    for (int key = 0; key < 200; ++key) {
      list.resize_stretch(3, 1, 2);
      ASSERT_EQ(&list.back(), last) << key;
      list.resize_stretch(2, 2, 1);
      ASSERT_EQ(&list.back(), last) << key;
      list.resize_stretch(list.size() - 3, 1, 2);
      list.resize_stretch(list.size() - 3, 2, 1);
      last = &list.back();
      ASSERT_EQ(&list.front(), first) << key;
    }
    EXPECT_EQ(list.front(), item(0));
    EXPECT_EQ(list.back(), item(99999));
    EXPECT_EQ(std::span<const std::string>(list).size(), asked ? 100000u : 100002u);
  }
}

}  // namespace
