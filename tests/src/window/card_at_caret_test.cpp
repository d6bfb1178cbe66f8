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
  EXPECT_EQ(finding_at(findings, 0, 12), 1u);
  EXPECT_EQ(finding_at(findings, 0, 20), 0u);
}

// A finding of `kind` over `range` in the sentence `context`.
Finding in_sentence(Kind kind, ByteRange range, ByteRange context) {
  Finding f = finding(kind, range);
  f.context = context;
  return f;
}

// The lines' findings in their sentences' order (a sentence's own mark first, its words in the order of the rules,
// two sentences touching at 20), then the document rules' in the text's order again: the search finds what reading
// every finding finds, the first of equally short ones included.
TEST(CardAtCaret, TheSearchInOrderedFindingsFindsWhatReadingThemAllFinds) {
  const std::vector<Finding> findings{
      in_sentence(Kind::HardToRead, {0, 20}, {0, 20}),        in_sentence(Kind::Adverb, {12, 18}, {0, 20}),
      in_sentence(Kind::PassiveVoice, {2, 8}, {0, 20}),       in_sentence(Kind::Qualifier, {12, 18}, {0, 20}),
      in_sentence(Kind::Adverb, {20, 24}, {20, 30}),          in_sentence(Kind::Adverb, {40, 44}, {40, 60}),
      in_sentence(Kind::HardToRead, {62, 90}, {62, 90}),      in_sentence(Kind::RepeatedOpening, {0, 3}, {0, 20}),
      in_sentence(Kind::RepeatedOpening, {62, 65}, {62, 90}),
  };
  ASSERT_EQ(ordered_reach(findings, 0, findings.size()), 7u);  // the document rules' start from the text's start
  for (std::uint64_t caret = 0; caret <= 92; ++caret) {
    const auto expected = finding_at(findings, 0, caret);
    EXPECT_EQ(finding_at(findings, 7, caret), expected) << caret;
  }
  EXPECT_EQ(finding_at(findings, 7, 14), 1u);  // the adverb, before the qualifier as long
  EXPECT_EQ(finding_at(findings, 7, 20), 4u);  // where two sentences touch, the shorter of their findings
  EXPECT_EQ(finding_at(findings, 7, 63), 8u);  // an opening after the ordered findings
  // The same findings, those of the lines after the first sentence held apart five bytes back from their places:
  // the search finds them where they stand.
  std::vector<Finding> held = findings;
  const analysis::FindingsMoved moved{{{4, 5}}, 7};
  for (std::size_t k = 4; k < 7; ++k) {
    for (analysis::ByteRange* range : {&held[k].range, &held[k].context}) *range = {range->start - 5, range->end - 5};
  }
  ASSERT_EQ(ordered_reach(held, 0, held.size(), moved), 7u);
  for (std::uint64_t caret = 0; caret <= 92; ++caret) {
    EXPECT_EQ(finding_at(held, 7, caret, moved), finding_at(findings, 0, caret)) << caret;
  }
}

// A key typed early in a long sentence holds its later words apart, their sentence with them: the sentence then
// starts before the bytes it is held back by, and its start as held wraps below zero. Those words still stand in
// order, so the search need not read them all.
TEST(CardAtCaret, WordsHeldApartInASentenceBegunBeforeTheKeyStayInOrder) {
  const ByteRange sentence{2, 40};
  const std::vector<Finding> findings{in_sentence(Kind::HardToRead, sentence, sentence),
                                      in_sentence(Kind::Adverb, {4, 8}, sentence),
                                      in_sentence(Kind::Adverb, {30, 34}, sentence)};
  std::vector<Finding> held = findings;
  held[2].range = {25, 29};
  held[2].context = {sentence.start - 5, sentence.end - 5};
  const analysis::FindingsMoved moved{{{2, 5}}, 3};
  EXPECT_EQ(ordered_reach(held, 0, held.size(), moved), 3u);
  for (std::uint64_t caret = 0; caret <= 42; ++caret) {
    EXPECT_EQ(finding_at(held, 3, caret, moved), finding_at(findings, 0, caret)) << caret;
  }
}

TEST(CardAtCaret, OrderedFindingsStandInTheirContextsAndTheContextsInOrder) {
  struct Case {
    std::vector<Finding> findings;
    std::size_t reach;
    const char* why;
  } cases[] = {
      {{in_sentence(Kind::Adverb, {5, 9}, {0, 10}), in_sentence(Kind::Adverb, {1, 3}, {0, 10})}, 2, "one sentence"},
      {{in_sentence(Kind::Adverb, {5, 9}, {0, 10}), in_sentence(Kind::Adverb, {10, 12}, {10, 20})}, 2, "touching"},
      {{in_sentence(Kind::Adverb, {5, 9}, {0, 10}), in_sentence(Kind::Adverb, {12, 14}, {8, 20})}, 1, "overlapping"},
      {{in_sentence(Kind::Adverb, {5, 9}, {0, 10}), in_sentence(Kind::Adverb, {0, 2}, {0, 5})}, 1, "another start"},
      {{in_sentence(Kind::Adverb, {5, 9}, {0, 10}), in_sentence(Kind::Adverb, {9, 12}, {0, 10})}, 1, "outside"},
      {{in_sentence(Kind::Adverb, {5, 12}, {0, 10})}, 0, "the first outside"},
  };
  for (const Case& c : cases) EXPECT_EQ(ordered_reach(c.findings, 0, c.findings.size()), c.reach) << c.why;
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
