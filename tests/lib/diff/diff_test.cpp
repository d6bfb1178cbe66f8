#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

#include "lib/diff/group.h"
#include "lib/diff/myers.h"

namespace {

using diff::Op;
using diff::Tag;
using Clock = std::chrono::steady_clock;

std::vector<uint32_t> symbols(std::string_view letters) { return {letters.begin(), letters.end()}; }

Clock::time_point no_deadline() { return Clock::now() + std::chrono::hours(1); }

// Checks that `ops` covers both sequences in order without gaps, that its Equal steps hold equal elements and
// that its other steps are well formed; returns the number of elements deleted and inserted.
std::size_t check_script(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const std::vector<Op>& ops) {
  std::size_t i = 0, j = 0, edits = 0;
  for (const Op& op : ops) {
    EXPECT_EQ(op.old_start, i);
    EXPECT_EQ(op.new_start, j);
    EXPECT_LE(op.old_start, op.old_end);
    EXPECT_LE(op.new_start, op.new_end);
    switch (op.tag) {
      case Tag::Equal:
        EXPECT_EQ(op.old_end - op.old_start, op.new_end - op.new_start);
        for (std::size_t k = 0; k < op.old_end - op.old_start; ++k) EXPECT_EQ(a[i + k], b[j + k]);
        break;
      case Tag::Delete:
        EXPECT_TRUE(op.old_end > op.old_start && op.new_end == op.new_start);
        break;
      case Tag::Insert:
        EXPECT_TRUE(op.old_end == op.old_start && op.new_end > op.new_start);
        break;
      case Tag::Replace:
        EXPECT_TRUE(op.old_end > op.old_start && op.new_end > op.new_start);
        break;
    }
    if (op.tag != Tag::Equal) edits += (op.old_end - op.old_start) + (op.new_end - op.new_start);
    i = op.old_end;
    j = op.new_end;
  }
  EXPECT_EQ(i, a.size());
  EXPECT_EQ(j, b.size());
  return edits;
}

// The length of the longest common subsequence, by dynamic programming.
std::size_t lcs(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  std::vector<std::vector<std::size_t>> t(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j)
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
  return t[a.size()][b.size()];
}

std::vector<uint32_t> random_sequence(std::mt19937& random, std::size_t max_length, uint32_t alphabet) {
  std::vector<uint32_t> s(std::uniform_int_distribution<std::size_t>(0, max_length)(random));
  for (auto& x : s) x = std::uniform_int_distribution<uint32_t>(0, alphabet - 1)(random);
  return s;
}

TEST(Myers, SmallCases) {
  struct Case {
    std::string_view a, b;
    std::vector<Op> ops;
  };
  const std::vector<Case> cases{
      {"", "", {}},
      {"abc", "abc", {{Tag::Equal, 0, 3, 0, 3}}},
      {"", "ab", {{Tag::Insert, 0, 0, 0, 2}}},
      {"ab", "", {{Tag::Delete, 0, 2, 0, 0}}},
      {"abc",
       "axc",
       {{Tag::Equal, 0, 1, 0, 1}, {Tag::Delete, 1, 2, 1, 1}, {Tag::Insert, 2, 2, 1, 2}, {Tag::Equal, 2, 3, 2, 3}}},
      {"abcd", "acd", {{Tag::Equal, 0, 1, 0, 1}, {Tag::Delete, 1, 2, 1, 1}, {Tag::Equal, 2, 4, 1, 3}}},
  };
  for (const Case& c : cases) {
    const auto script = diff::myers(symbols(c.a), symbols(c.b), no_deadline());
    EXPECT_EQ(script.ops, c.ops) << c.a << " -> " << c.b;
    EXPECT_FALSE(script.timed_out);
  }
}

TEST(Myers, GivesAShortestScriptOnRandomSequences) {
  std::mt19937 random(20);
  for (int round = 0; round < 3000; ++round) {
    const uint32_t alphabet = round % 3 == 0 ? 2 : round % 3 == 1 ? 4 : 12;
    const auto a = random_sequence(random, 40, alphabet);
    const auto b = random_sequence(random, 40, alphabet);
    const auto script = diff::myers(a, b, no_deadline());
    ASSERT_EQ(check_script(a, b, script.ops), a.size() + b.size() - 2 * lcs(a, b)) << "round " << round;
    ASSERT_FALSE(script.timed_out);
  }
}

TEST(Myers, PastItsDeadlineGivesAValidCoarserScript) {
  std::mt19937 random(3);
  int cut_short = 0;
  for (int round = 0; round < 200; ++round) {
    auto a = random_sequence(random, 60, 5);
    auto b = random_sequence(random, 60, 5);
    // A shared start and end stay equal even when the search is cut short.
    a.insert(a.begin(), 9), b.insert(b.begin(), 9);
    a.push_back(8), b.push_back(8);
    const auto script = diff::myers(a, b, Clock::now() - std::chrono::seconds(1));
    const auto edits = check_script(a, b, script.ops);
    EXPECT_EQ(script.ops.front().tag, Tag::Equal);
    EXPECT_EQ(script.ops.back().tag, Tag::Equal);
    // Only a search cut short may give more than the fewest edits.
    if (script.timed_out) {
      ++cut_short;
    } else {
      EXPECT_EQ(edits, a.size() + b.size() - 2 * lcs(a, b));
    }
  }
  EXPECT_GT(cut_short, 150);
}

// A bound in steps cuts the search where the sequences say, not where the clock does: the same sequences give the
// same script every time, valid though coarser when cut, and the shortest when the bound is not reached.
TEST(Myers, AStepBoundCutsTheSameSequencesAlikeEveryTime) {
  std::mt19937 random(5);
  int cut_short = 0;
  for (int round = 0; round < 100; ++round) {
    const auto a = random_sequence(random, 80, 4);
    const auto b = random_sequence(random, 80, 4);
    for (const std::size_t steps : {std::size_t{0}, std::size_t{50}, std::size_t{1'000'000}}) {
      const auto script = diff::myers(a, b, steps);
      const auto edits = check_script(a, b, script.ops);
      EXPECT_EQ(diff::myers(a, b, steps).ops, script.ops);
      if (script.timed_out) {
        ++cut_short;
      } else {
        EXPECT_EQ(edits, a.size() + b.size() - 2 * lcs(a, b));
      }
      if (steps == 1'000'000) {
        EXPECT_FALSE(script.timed_out);
      }
    }
  }
  EXPECT_GT(cut_short, 150);
}

TEST(Group, JoinsRunsThatCanMeetAndPairsDeletionsWithInsertions) {
  struct Case {
    std::string_view a, b;
    std::vector<Op> script;  // a valid script, as a diff might give it
    std::vector<Op> grouped;
  };
  const std::vector<Case> cases{
      // "p a a a q" to "p a q": the two deleted a's on either side of the kept one become one run.
      {"paaaq",
       "paq",
       {{Tag::Equal, 0, 1, 0, 1},
        {Tag::Delete, 1, 2, 1, 1},
        {Tag::Equal, 2, 3, 1, 2},
        {Tag::Delete, 3, 4, 2, 2},
        {Tag::Equal, 4, 5, 2, 3}},
       {{Tag::Equal, 0, 2, 0, 2}, {Tag::Delete, 2, 4, 2, 2}, {Tag::Equal, 4, 5, 2, 3}}},
      // The same for insertions.
      {"pbq",
       "pbbbq",
       {{Tag::Equal, 0, 1, 0, 1},
        {Tag::Insert, 1, 1, 1, 2},
        {Tag::Equal, 1, 2, 2, 3},
        {Tag::Insert, 2, 2, 3, 4},
        {Tag::Equal, 2, 3, 4, 5}},
       {{Tag::Equal, 0, 2, 0, 2}, {Tag::Insert, 2, 2, 2, 4}, {Tag::Equal, 2, 3, 4, 5}}},
      // A deletion beside an insertion is one replacement.
      {"abc",
       "axyc",
       {{Tag::Equal, 0, 1, 0, 1}, {Tag::Delete, 1, 2, 1, 1}, {Tag::Insert, 2, 2, 1, 3}, {Tag::Equal, 2, 3, 3, 4}},
       {{Tag::Equal, 0, 1, 0, 1}, {Tag::Replace, 1, 2, 1, 3}, {Tag::Equal, 2, 3, 3, 4}}},
      // Runs that cannot meet stay apart.
      {"axbyc",
       "abc",
       {{Tag::Equal, 0, 1, 0, 1},
        {Tag::Delete, 1, 2, 1, 1},
        {Tag::Equal, 2, 3, 1, 2},
        {Tag::Delete, 3, 4, 2, 2},
        {Tag::Equal, 4, 5, 2, 3}},
       {{Tag::Equal, 0, 1, 0, 1},
        {Tag::Delete, 1, 2, 1, 1},
        {Tag::Equal, 2, 3, 1, 2},
        {Tag::Delete, 3, 4, 2, 2},
        {Tag::Equal, 4, 5, 2, 3}}},
      {"", "", {}, {}},
      {"ab", "", {{Tag::Delete, 0, 2, 0, 0}}, {{Tag::Delete, 0, 2, 0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(diff::group(symbols(c.a), symbols(c.b), c.script), c.grouped) << c.a << " -> " << c.b;
  }
}

TEST(Group, KeepsRandomScriptsValidAndNeverLonger) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    const auto a = random_sequence(random, 30, round % 2 ? 2 : 5);
    const auto b = random_sequence(random, 30, round % 2 ? 2 : 5);
    const auto script = diff::myers(a, b, no_deadline());
    const auto edits = check_script(a, b, script.ops);
    const auto grouped = diff::group(a, b, script.ops);
    ASSERT_EQ(check_script(a, b, grouped), edits) << "round " << round;
    for (std::size_t k = 1; k < grouped.size(); ++k) {
      ASSERT_TRUE((grouped[k].tag == Tag::Equal) != (grouped[k - 1].tag == Tag::Equal)) << "round " << round;
    }
  }
}

}  // namespace
