/*
 * Checks how an edit moves, keeps or destroys the token spans recorded beside a text, and how a
 * selection widens so that it does not cut a token. The cases build on one token over bytes 5..9.
 * Each edit hands over the replaced range, the length of the new text and the spans that come with
 * it, and yields a delta when tokens were removed or inserted.
 */
#include "base/input/model/inline_tokens.h"

#include <gtest/gtest.h>

#include <vector>

namespace base::input::inline_tokens {
namespace {

const InlineToken CHIP{"mention", "42", "@ada"};

// A store holding one token over 5..9.
InlineTokenStore store_with_chip() {
  InlineTokenStore store;
  // The span is relative to the insertion point: 0..4 put in at 5 is stored as 5..9.
  store.replace({5, 5}, 0, {InlineTokenSpan{CHIP, {0, 4}}});
  return store;
}

TEST(InlineTokenStore, EditsMoveKeepOrDestroyTheToken) {
  struct Case {
    const char* name;
    ByteRange range;
    std::size_t new_len;
    std::vector<InlineTokenSpan> spans_after;
    std::vector<RemovedTokenSpan> removed;
  };
  // Removed spans count from the start of the edit, so they can be negative: an edit at 7 removes
  // 5..9 as -2..2.
  const std::vector<Case> cases = {
      {"typing at its start moves it", {5, 5}, 1, {{CHIP, {6, 10}}}, {}},
      {"typing at its end leaves it", {9, 9}, 1, {{CHIP, {5, 9}}}, {}},
      {"typing inside destroys it", {7, 7}, 1, {}, {{CHIP, -2, 2}}},
      {"a deletion that ends at its start moves it", {2, 5}, 0, {{CHIP, {2, 6}}}, {}},
      {"a deletion over its end destroys it", {8, 12}, 0, {}, {{CHIP, -3, 1}}},
      {"a reversed range is the empty range at its start", {5, 3}, 2, {{CHIP, {7, 11}}}, {}},
  };
  for (const Case& c : cases) {
    InlineTokenStore store = store_with_chip();
    const std::optional<TokenDelta> delta = store.replace(c.range, c.new_len, {});
    EXPECT_EQ(store.spans(), c.spans_after) << c.name;
    if (c.removed.empty()) {
      EXPECT_FALSE(delta) << c.name;
    } else {
      ASSERT_TRUE(delta) << c.name;
      EXPECT_EQ(delta->removed, c.removed) << c.name;
      EXPECT_TRUE(delta->inserted.empty()) << c.name;
    }
  }
}

TEST(InlineTokenStore, InsertedSpansAreAbsoluteInTheStoreAndRelativeInTheDelta) {
  InlineTokenStore store = store_with_chip();
  const InlineToken other{"tag", "", "#x"};
  // Three bytes for one shift the chip by 2, from 5..9 to 7..11.
  const std::optional<TokenDelta> delta = store.replace({1, 2}, 3, {InlineTokenSpan{other, {0, 3}}});
  ASSERT_TRUE(delta);
  EXPECT_EQ(delta->inserted, (std::vector<InlineTokenSpan>{{other, {0, 3}}}));
  EXPECT_EQ(store.spans(), (std::vector<InlineTokenSpan>{{other, {1, 4}}, {CHIP, {7, 11}}}));
}

TEST(NormalizeTokenRange, WidensToTokenBounds) {
  const InlineTokenStore store = store_with_chip();
  struct Case {
    std::size_t start, end, expected_start, expected_end;
  };
  // An empty range inside the token goes to its end, and a reversed one is first taken as empty at
  // its start: 8, 6 becomes 8, 8 and then 9, 9.
  const std::vector<Case> cases = {
      {7, 7, 9, 9}, {3, 7, 3, 9}, {7, 12, 5, 12}, {9, 9, 9, 9}, {5, 5, 5, 5}, {8, 6, 9, 9}, {3, 1, 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalize_token_range(&store, false, c.start, c.end), std::make_pair(c.expected_start, c.expected_end))
        << c.start << ".." << c.end;
  }
}

TEST(NormalizeTokenRange, UnchangedDuringReplayOrWithoutStore) {
  const InlineTokenStore store = store_with_chip();
  // Here 6..7 lies inside the token and still stays as it is.
  EXPECT_EQ(normalize_token_range(&store, true, 6, 7), std::make_pair(std::size_t{6}, std::size_t{7}));
  EXPECT_EQ(normalize_token_range(nullptr, false, 8, 6), std::make_pair(std::size_t{8}, std::size_t{6}));
}

TEST(InlineToken, EqualWhenAllThreeStringsAre) {
  EXPECT_EQ(CHIP, (InlineToken{"mention", "42", "@ada"}));
  EXPECT_NE(CHIP, (InlineToken{"mention", "42", "@bob"}));
  EXPECT_TRUE(InputContent::from("plain").spans.empty());
}

}  // namespace
}  // namespace base::input::inline_tokens
