/*
 * Checks a tree that keeps a summary over its items, by running it beside a std::vector and by
 * comparing it with prefixes counted by hand. Numbers carry a Sum that depends on the order of
 * combining, so summaries added in the wrong order show; byte ranges carry a Span that lets a
 * search pass over subtrees. Random edits go through expect_summary_matches, while other tests
 * look at height, sharing between copies, seeking and cursor moves.
 */
#include "lib/rope/sum_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Items are numbers; the summary counts them, adds them up and keeps the first position of the largest one, a
// combination that depends on order.
struct Sum {
  std::size_t count = 0;
  long total = 0;
  long largest = -1;
  std::size_t largest_at = 0;
  // largest_at has to be worked out before count grows, since the right part's position is counted
  // from its own start. For 3, 9 followed by 5, 9, 12, the new largest is at 2 + 2 = 4. Only a
  // strictly larger value wins, so the first of equals is kept; the starting -1 lets a first value
  // of 0 win.
  Sum& operator+=(const Sum& after) {
    if (after.largest > largest) {
      largest = after.largest;
      largest_at = count + after.largest_at;
    }
    count += after.count;
    total += after.total;
    return *this;
  }
};
struct Number {
  long value;
  Sum summary() const { return Sum{1, value, value, 0}; }
};
using Tree = rope::SumTree<Number, Sum>;

std::vector<long> values(const Tree& tree) {
  std::vector<long> out;
  for (const Number& n : tree.items()) out.push_back(n.value);
  return out;
}

Tree tree_of(const std::vector<long>& numbers) {
  std::vector<Number> items;
  for (long v : numbers) items.push_back(Number{v});
  return Tree(std::move(items));
}

// A mismatch of items ends this helper at once, though not the test that called it. An empty model
// skips the largest value, as max_element would give the end.
void expect_summary_matches(const Tree& tree, const std::vector<long>& model) {
  ASSERT_EQ(values(tree), model);
  EXPECT_EQ(tree.size(), model.size());
  EXPECT_EQ(tree.summary().total, std::accumulate(model.begin(), model.end(), 0L));
  if (!model.empty()) {
    auto largest = std::max_element(model.begin(), model.end());  // first of equals
    EXPECT_EQ(tree.summary().largest, *largest);
    EXPECT_EQ(tree.summary().largest_at, static_cast<std::size_t>(largest - model.begin()));
  }
}

TEST(SumTree, RandomSplicesSplitsAndAppendsMatchAVector) {
  std::mt19937 random(7);
  std::vector<long> model;
  Tree tree;
  for (int step = 0; step < 600; ++step) {
    std::size_t from = model.empty() ? 0 : random() % (model.size() + 1);
    std::size_t to = std::min(model.size(), from + random() % 40);
    std::vector<long> inserted(random() % (step % 50 == 0 ? 400 : 30));
    for (long& v : inserted) v = static_cast<long>(random() % 1000);
    switch (random() % 3) {
      case 0: {
        std::vector<Number> items;
        for (long v : inserted) items.push_back(Number{v});
        tree.splice(from, to, std::move(items));
        break;
      }
      case 1: {
        // The same splice made from splits: the second cut counts from the start of right, hence
        // to - from, and removed is dropped.
        auto [left, right] = tree.split_at(from);
        auto [removed, rest] = right.split_at(to - from);
        left.append(tree_of(inserted));
        left.append(rest);
        tree = left;
        break;
      }
      default:
        for (long v : inserted) tree.push_back(Number{v});
        // Pushing adds at the end, so an empty range there makes the shared erase do nothing and
        // the insert append.
        to = from = model.size();
        break;
    }
    model.erase(model.begin() + static_cast<long>(from), model.begin() + static_cast<long>(to));
    model.insert(model.begin() + static_cast<long>(from), inserted.begin(), inserted.end());
    expect_summary_matches(tree, model);
  }
}

TEST(SumTree, StaysShallowThroughManySmallEditsAndSplits) {
  std::mt19937 random(3);
  Tree tree;
  std::size_t largest_allowed = 0;
  // A root of height h over nodes that are at least half full holds at least 2 * MIN_ENTRIES^h items.
  auto allowed_height = [](std::size_t size) {
    // Fewer than 2 * MIN_ENTRIES items allow height 0, from there up to 2 * MIN_ENTRIES^2 - 1
    // allow 1, and so on.
    std::size_t height = 0;
    for (std::size_t least = 2 * Tree::MIN_ENTRIES; least <= size; least *= Tree::MIN_ENTRIES) ++height;
    return height;
  };
  for (int step = 0; step < 60000; ++step) {
    std::size_t from = tree.empty() ? 0 : random() % (tree.size() + 1);
    std::vector<Number> inserted(random() % 4, Number{1});
    // The range may end up to two past the last item. Inserts average one and a half items and
    // removals about one, so the tree grows to some 30000 over the run.
    tree.splice(from, from + random() % 3, std::move(inserted));
    largest_allowed = allowed_height(tree.size());
    ASSERT_LE(tree.height(), largest_allowed) << tree.size();
  }
  // Cuts near both ends leave small trees, which must be as shallow as their size allows.
  for (std::size_t near = 1; near < tree.size(); near = near * 3 + 1) {
    for (std::size_t at : {near, tree.size() - near}) {
      auto [left, right] = tree.split_at(at);
      ASSERT_LE(left.height(), allowed_height(left.size())) << at;
      ASSERT_LE(right.height(), allowed_height(right.size())) << at;
      left.append(right);
      ASSERT_LE(left.height(), largest_allowed) << at;
    }
  }
}

TEST(SumTree, CopiesAreSnapshotsThatEditsLeaveUnchanged) {
  std::vector<long> numbers(1000);
  std::iota(numbers.begin(), numbers.end(), 0L);
  Tree tree = tree_of(numbers);
  Tree snapshot = tree;
  EXPECT_TRUE(snapshot.shares_root_with(tree));
  tree.splice(10, 990, {Number{5000}});
  tree.push_back(Number{-3});
  expect_summary_matches(snapshot, numbers);
  EXPECT_FALSE(snapshot.shares_root_with(tree));
  expect_summary_matches(tree,
                         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5000, 990, 991, 992, 993, 994, 995, 996, 997, 998, 999, -3});
}

TEST(SumTree, SeekLandsOnTheItemWhosePrefixFirstPassesTheTarget) {
  // Prefix totals: 3 3 7 12 12 20.
  Tree tree = tree_of({3, 0, 4, 5, 0, 8});
  struct Case {
    long target;
    std::size_t index;
    long start_total;
  };
  for (Case c : {Case{0, 0, 0}, Case{2, 0, 0}, Case{3, 2, 3}, Case{11, 3, 7}, Case{12, 5, 12}, Case{19, 5, 12},
                 Case{20, 6, 20}, Case{99, 6, 20}}) {
    // The values are not negative, so the prefix totals never fall and the condition, once true,
    // stays true. For target 3 the prefixes 3 and 3 do not pass and 7 does, which skips the zero
    // at index 1 and lands on index 2 with 3 before it.
    auto cursor = tree.seek([&](const Sum& through) { return through.total > c.target; });
    EXPECT_EQ(cursor.index(), c.index) << c.target;
    EXPECT_EQ(cursor.start().total, c.start_total) << c.target;
    EXPECT_EQ(cursor.item() == nullptr, c.index == 6) << c.target;
  }
  EXPECT_EQ(tree.find([](const Sum& through) { return through.total >= 12; }), 3u);
}

TEST(SumTree, CursorWalksBothWaysWithRunningSummaries) {
  std::vector<long> numbers(300);
  std::iota(numbers.begin(), numbers.end(), 1L);
  Tree tree = tree_of(numbers);

  auto cursor = tree.cursor_at(150);
  long expected_start = 150 * 151 / 2;
  for (std::size_t i = 150; i < 300; ++i) {
    ASSERT_EQ(cursor.item()->value, static_cast<long>(i + 1));
    ASSERT_EQ(cursor.start().total, expected_start);
    expected_start += static_cast<long>(i + 1);
    // next() is false when it steps off the last item; the cursor then stands at the end with the
    // whole total before it, and prev() comes back from there.
    EXPECT_EQ(cursor.next(), i + 1 < 300);
  }
  EXPECT_EQ(cursor.start().total, tree.summary().total);
  for (std::size_t i = 300; i-- > 0;) {
    ASSERT_TRUE(cursor.prev());
    ASSERT_EQ(cursor.item()->value, static_cast<long>(i + 1));
    ASSERT_EQ(cursor.start().total, static_cast<long>(i * (i + 1) / 2));
  }
  EXPECT_FALSE(cursor.prev());
  EXPECT_EQ(cursor.item(), nullptr);
  EXPECT_TRUE(cursor.next());
  EXPECT_EQ(cursor.item()->value, 1);

  Tree empty;
  EXPECT_EQ(empty.cursor().item(), nullptr);
  EXPECT_EQ(empty.summary().total, 0);
}

// Entries sorted by start whose summary keeps the byte range a subtree spans, searched by offset and by range.
struct Span {
  std::size_t start = SIZE_MAX;
  std::size_t end = 0;
  Span& operator+=(const Span& after) {
    start = std::min(start, after.start);
    end = std::max(end, after.end);
    return *this;
  }
};
struct Entry {
  std::size_t start;
  std::size_t end;
  int id;
  Span summary() const { return Span{start, end}; }
};

TEST(SumTree, VisitWhereSkipsSubtreesThatCannotMatch) {
  std::vector<Entry> entries{{2, 5, 0}, {4, 9, 1}};
  for (int i = 0; i < 500; ++i)
    entries.push_back(Entry{20 + 3 * static_cast<std::size_t>(i), 22 + 3 * static_cast<std::size_t>(i), 2 + i});
  rope::SumTree<Entry, Span> tree(entries);

  auto covering = [&](std::size_t offset) {
    std::vector<int> ids;
    // A Span covers gaps too, so a subtree may match while none of its entries does: 10 lies
    // between the ranges ending at 9 and starting at 20.
    tree.visit_where([&](const Span& s) { return s.start <= offset && offset <= s.end; },
                     [&](const Entry& e, const Span&) {
                       ids.push_back(e.id);
                       return true;
                     });
    return ids;
  };
  EXPECT_EQ(covering(4), (std::vector<int>{0, 1}));
  EXPECT_EQ(covering(8), (std::vector<int>{1}));
  EXPECT_EQ(covering(10), (std::vector<int>{}));
  // Entry i of the loop starts at 20 + 3i, so 1022 is the start for i = 334, with id 336; the one
  // before ends at 1021.
  EXPECT_EQ(covering(1022), (std::vector<int>{336}));

  std::vector<int> first_only;
  tree.visit_where([](const Span& s) { return s.start <= 4 && 4 <= s.end; },
                   [&](const Entry& e, const Span&) {
                     first_only.push_back(e.id);
                     // Returning false ends the visit, so entry 1 is not reported although it also
                     // covers 4.
                     return false;
                   });
  EXPECT_EQ(first_only, (std::vector<int>{0}));
}

}  // namespace
