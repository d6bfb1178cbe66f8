#include "src/window/card_at_caret.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/src/window/finding_fixture.h"

namespace window {
namespace {

using analysis::ByteRange;
using analysis::Finding;
using analysis::Fix;
using analysis::Kind;

TEST(CardAtCaret, InnermostRangeHoldingTheCaret) {
  std::vector<ByteRange> ranges{{0, 40}, {5, 12}, {8, 15}, {30, 31}};
  struct Case {
    std::uint64_t caret;
    std::optional<std::size_t> expected;
  } cases[] = {
      {0, 0},  {5, 1},  // start counts
      {12, 1},          // end counts; 1 and 2 are equally short, the first wins
      {13, 2}, {31, 3}, {41, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(innermost_at(ranges, c.caret), c.expected) << c.caret;
  std::vector<Finding> findings{finding(Kind::HardToRead, {0, 40}), finding(Kind::PassiveVoice, {10, 15})};
  EXPECT_EQ(finding_at(findings, 12), 1u);
  EXPECT_EQ(finding_at(findings, 20), 0u);
}

TEST(CardAtCaret, ChoiceFollowsItsPrecedence) {
  using enum CardChoice;
  auto word = Kind::Adverb;
  auto sentence = Kind::HardToRead;
  struct Case {
    CardInputs in;
    CardChoice expected;
    const char* why;
  } cases[] = {
      // suppressed, spelling placeable, selection empty, finding kind, issue at caret, issue placeable
      {{false, false, true, {}, false, false}, None, "nothing at the caret"},
      {{false, true, true, word, false, false}, Spelling, "spelling first"},
      {{true, true, true, {}, false, false}, None, "writing mode or a panel"},
      {{false, false, true, word, true, true}, Finding, "adverb beats an issue"},
      {{false, false, true, sentence, true, true}, ReviewIssue, "an issue beats a hard sentence"},
      {{false, false, true, sentence, true, false}, Finding, "an issue without caret bounds falls through"},
      {{false, false, true, sentence, false, false}, Finding, "a sentence when nothing more specific"},
      {{false, false, false, word, true, true}, None, "a selection shows no finding or issue"},
      {{false, true, false, {}, false, false}, Spelling, "spelling has its own selection rule"},
      {{false, false, true, {}, true, true}, ReviewIssue, "an issue alone"},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_card(c.in), c.expected) << c.why;
}

TEST(CardAtCaret, RewriteButtonDependsOnKindAndReadyFix) {
  Fix fix{"Use “x”", "x", {0, 1}};
  struct Case {
    Kind kind;
    bool has_fix, has_choices, shown;
  } cases[] = {
      {Kind::Adverb, true, false, true},          {Kind::Adverb, false, false, true},
      {Kind::PassiveVoice, true, false, false},   {Kind::PassiveVoice, false, false, true},
      {Kind::HardToRead, false, false, true},     {Kind::Cliche, false, true, false},
      {Kind::AiSoundingWord, false, false, true}, {Kind::StyledUnicodeLetters, false, false, true},
      {Kind::LongParagraph, false, false, false}, {Kind::LeftoverText, false, false, false},
      {Kind::Term, false, false, false},
  };
  for (const auto& c : cases) {
    Finding f = finding(c.kind, {0, 1});
    if (c.has_fix) f.fix = fix;
    if (c.has_choices) f.fixes = {fix};
    EXPECT_EQ(shows_rewrite_button(f), c.shown) << int(c.kind);
  }
}

TEST(CardAtCaret, CardStopsAtTheRightEdge) {
  EXPECT_FLOAT_EQ(card_left(100, 800, 260), 100);
  EXPECT_FLOAT_EQ(card_left(700, 800, 260), 540);
  EXPECT_FLOAT_EQ(card_left(std::nanf(""), 800, 260), 540);
}

}  // namespace
}  // namespace window
