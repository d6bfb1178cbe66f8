/*
 * Checks two small guards without opening a window: whether a kept byte range still holds the word
 * recorded with it, and what ignoring an issue leaves in the issue list and in the ranges drawn
 * from it.
 */
#include "src/window/handler_guards.h"

#include <gtest/gtest.h>

#include <set>

namespace window {
namespace {

using analysis::ByteRange;

TEST(Handlers, KeptWordMustStillStandInTheText) {
  // Range ends are exclusive. "wrold" takes bytes 4 to 9 and the text is 10 bytes long, so 8..12
  // runs over while the empty 10..10 still holds.
  const rope::Rope text("Hé wrold.");  // é is two bytes
  struct Case {
    ByteRange range;
    std::string_view word;
    bool holds;
  } cases[] = {
      {{4, 9}, "wrold", true},  {{4, 9}, "world", false},  // changed
      {{3, 8}, "wrold", false},                            // moved
      {{1, 3}, "é", true},      {{2, 3}, "\xA9", false},   // inside a character
      {{8, 12}, "d.", false},                              // past the end
      {{6, 4}, "", false},                                 // reversed
      {{10, 10}, "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(range_still_holds(text, c.range, c.word), c.holds) << c.range.start << ".." << c.range.end;
}

TEST(Handlers, IgnoringAnIssueDropsEveryIssueWithItsFingerprint) {
  struct Issue {
    ByteRange range;
    int fingerprint;
  };
  // Fingerprint 7 stands on both sides of 8, so dropping just the first match would leave three
  // issues.
  std::vector<Issue> issues{{{0, 4}, 7}, {{5, 9}, 8}, {{10, 14}, 7}, {{15, 20}, 9}};
  std::set<int> ignored;
  ignore_issue(issues, ignored, 7);
  EXPECT_EQ(ignored, std::set<int>{7});
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].fingerprint, 8);
  EXPECT_EQ(issues[1].fingerprint, 9);
  EXPECT_EQ(review_mark_ranges(issues, false, true), (std::vector<ByteRange>{{5, 9}, {15, 20}}));
  EXPECT_TRUE(review_mark_ranges(issues, true, true).empty());    // writing mode draws no marks
  EXPECT_TRUE(review_mark_ranges(issues, false, false).empty());  // issues of an older text are not drawn
}

}  // namespace
}  // namespace window
