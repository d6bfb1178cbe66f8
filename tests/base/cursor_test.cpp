/*
 * Tests the list of selections that an input holds, with no window or text behind it. The list
 * keeps at least one entry, and its first is the active one. merge_overlapping joins entries that
 * meet and puts the active one in front, so the list need not be in text order afterwards.
 */
#include "base/input/model/cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace base::input::cursor {
namespace {

Selection sel(std::size_t id, std::size_t start, std::size_t end, bool reversed = false,
              std::optional<PreferredColumn> column = std::nullopt) {
  return Selection{column, id, start, end, reversed};
}

Selections make(std::vector<Selection> list) {
  Selections selections;
  // An empty list would leave the default caret in place, as replace_all ignores it.
  selections.replace_all(std::move(list));
  return selections;
}

TEST(Selections, StartsAsOneCaretAtZero) {
  Selections selections;
  EXPECT_EQ(selections.all(), std::vector<Selection>{sel(0, 0, 0)});
  EXPECT_EQ(selections.next_id(), 1u);
  // take_next_id hands out the id and moves on, while next_id only looks; 0 belongs to the first
  // caret.
  EXPECT_EQ(selections.take_next_id(), 1u);
  EXPECT_EQ(selections.next_id(), 2u);
}

TEST(Selections, ReplaceAllIgnoresAnEmptyList) {
  Selections selections = make({sel(3, 1, 2)});
  selections.replace_all({});
  EXPECT_EQ(selections.all(), std::vector<Selection>{sel(3, 1, 2)});
}

TEST(Selections, MergeOverlapping) {
  const PreferredColumn col{12.5f, 3};
  struct Case {
    const char* name;
    std::vector<Selection> before;
    std::vector<Selection> after;
  };
  // In the fourth case 3 to 7 and 6 to 9 become 3 to 9, with id 7 and the reversed direction of
  // the active entry. In the fifth, text order is ids 1, 2, 5; swapping 5 with the first gives 5,
  // 2, 1.
  const std::vector<Case> cases = {
      {"touching ranges join", {sel(0, 0, 5), sel(1, 5, 8)}, {sel(0, 0, 8)}},
      {"caret at the end of a range joins it and loses its column",
       {sel(0, 2, 5, false, col), sel(1, 5, 5)},
       {sel(0, 2, 5)}},
      {"two carets at one offset keep the survivor's column",
       {sel(0, 4, 4, false, col), sel(1, 4, 4, false, PreferredColumn{1, 1})},
       {sel(0, 4, 4, false, col)}},
      {"active merged into an earlier one hands over id and direction, then swaps to the front",
       {sel(7, 6, 9, true), sel(1, 0, 2), sel(2, 3, 7)},
       {sel(7, 3, 9, true), sel(1, 0, 2)}},
      {"disjoint selections stay; the active one swaps places with the first",
       {sel(5, 10, 12), sel(1, 0, 1), sel(2, 4, 6)},
       {sel(5, 10, 12), sel(2, 4, 6), sel(1, 0, 1)}},
      {"a range inside another disappears into it", {sel(0, 0, 10), sel(1, 2, 3)}, {sel(0, 0, 10)}},
  };
  for (const Case& c : cases) {
    Selections selections = make(c.before);
    selections.merge_overlapping();
    EXPECT_EQ(selections.all(), c.after) << c.name;
  }
}

TEST(SelectionsDeathTest, EmptyListIsABrokenInvariant) {
  // The list cannot be emptied through its interface; a moved-from list is the only way to observe the guard.
  Selections selections;
  Selections taken = std::move(selections);
  // EXPECT_DEATH runs the call in a child process, so the abort does not end the test run.
  EXPECT_DEATH((void)selections.active(), "Selections always has at least one selection");
}

}  // namespace
}  // namespace base::input::cursor
