// Findings, the texts of their kinds, and the counters of an analysis result.
#include "src/analysis/result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using analysis::Kind;

TEST(AnalysisResult, KindTexts) {
  EXPECT_EQ(analysis::title(Kind::Term), "Term");
  EXPECT_EQ(analysis::title(Kind::Cliche), "Clich\u00e9");
  EXPECT_EQ(analysis::explanation(Kind::HiddenAction),
            "The action hides in a noun. Use its verb: \"make a decision\" \u2192 \"decide\".");
  EXPECT_EQ(analysis::explanation(Kind::LongParagraph),
            "Readers skim past long blocks, on phones most of all. Start a new paragraph here, or where the thought "
            "turns: GOV.UK keeps paragraphs to five sentences, Yoast to 150 words.");
  // Kinds are walked by number through a cast, so a kind numbered above 28 goes unchecked until
  // this bound, and the one in the counter test below, are raised.
  for (int k = 0; k <= 28; ++k) {
    EXPECT_FALSE(analysis::title(static_cast<Kind>(k)).empty()) << k;
    EXPECT_FALSE(analysis::explanation(static_cast<Kind>(k)).empty()) << k;
  }
}

// Texts held inside the object and shared ones keep their characters through copies, moves and assignments
// between the two, and a moved-from text is empty.
TEST(AnalysisResult, SharedTextsKeepTheirCharactersThroughCopiesAndMoves) {
  // The lengths are 0, 6, 15, 16, 17 and 23 bytes; in the last, each curly quote takes three bytes
  // in UTF-8, so a size counted in characters would not match.
  const std::string texts[] = {
      "", "Remove", std::string(15, 'c'), std::string(16, 'a'), std::string(17, 'b'), "Use \u201Cunderstanding\u201D"};
  for (const auto& text : texts) {
    // Pairing each text with each, itself included, gives 36 pairs, so an assignment meets a
    // target that already holds a shorter, a longer or an equal text.
    for (const auto& other : texts) {
      analysis::SharedText original(text);
      analysis::SharedText copy = original;
      EXPECT_EQ(copy, text);
      analysis::SharedText assigned(other);
      assigned = copy;
      EXPECT_EQ(assigned, text);
      analysis::SharedText moved = std::move(copy);
      EXPECT_EQ(moved, text);
      EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
      analysis::SharedText target(other);
      target = std::move(moved);
      EXPECT_EQ(target, text);
      // By now a copy of the original has been assigned from and moved away; the original must not
      // notice, even where the two shared their characters.
      EXPECT_EQ(original, text);
      EXPECT_EQ(original.size(), text.size());
      target = target;  // assigning a text to itself keeps it
      EXPECT_EQ(target, text);
    }
  }
}

TEST(AnalysisResult, ShownExplanationPrefersTheFindingsOwn) {
  analysis::Finding finding;
  finding.kind = Kind::RedundantPhrase;
  // With no explanation of its own set, the finding falls back on the text of its kind.
  EXPECT_EQ(finding.shown_explanation(), analysis::explanation(Kind::RedundantPhrase));
  finding.explanation = "“Past history” is history.";
  EXPECT_EQ(finding.shown_explanation(), "“Past history” is history.");
}

TEST(AnalysisResult, CloneCopiesEveryText) {
  analysis::Finding finding;
  finding.kind = Kind::SimplerAlternative;
  finding.range = {4, 9};
  finding.context = {0, 20};
  finding.fix = analysis::Fix{"Use “use”", "use", {4, 9}};
  finding.fixes = {analysis::Fix{"Use “apply”", "apply", {4, 9}}};
  finding.explanation = "own";
  analysis::Finding copy = finding.clone();
  // The original is changed only after the clone is made, so a clone that still shared its fix or
  // its list of fixes would show it below.
  finding.fix->replacement = "changed";
  finding.fixes.clear();
  EXPECT_EQ(copy.fix->replacement, "use");
  ASSERT_EQ(copy.fixes.size(), 1u);
  EXPECT_EQ(copy.fixes[0].label, "Use “apply”");
  EXPECT_EQ(copy.range, (analysis::ByteRange{4, 9}));
  EXPECT_EQ(copy.context, (analysis::ByteRange{0, 20}));
  EXPECT_EQ(copy.explanation, "own");
}

TEST(AnalysisResult, EveryKindHasExactlyOneCounter) {
  analysis::Analysis result;
  // Each of the 29 kinds adds one to the counter it maps to, so the values expected below are the
  // numbers of kinds per counter, and they sum to 29: 1 + 1 + 2 + 1 + 2 + 10 + 11 + 1.
  for (int k = 0; k <= 28; ++k) ++analysis::counter_for(result, static_cast<Kind>(k));
  EXPECT_EQ(result.hard_sentences, 1u);
  EXPECT_EQ(result.very_hard_sentences, 1u);
  EXPECT_EQ(result.adverbs_and_hedges, 2u);
  EXPECT_EQ(result.passives, 1u);
  EXPECT_EQ(result.simpler_alternatives, 2u);
  EXPECT_EQ(result.weakeners, 10u);
  EXPECT_EQ(result.style_issues, 11u);
  EXPECT_EQ(result.terms_to_fix, 1u);
  EXPECT_EQ(analysis::counter_for(result, Kind::AiSoundingWord), result.weakeners);
  // Comparing addresses proves that the very same field is returned, which equal values alone
  // would not.
  EXPECT_EQ(&analysis::counter_for(result, Kind::EngagementBait), &result.style_issues);
  EXPECT_EQ(&analysis::counter_for(result, Kind::LeftoverText), &result.style_issues);
}

}  // namespace
