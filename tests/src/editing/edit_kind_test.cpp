#include "src/editing/edit_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "src/editing/reprompt.h"

namespace edit_request {
namespace {

// The instructions are long fixed texts: each is pinned by its first words and its length in bytes, and the
// ones with quotation marks, line breaks or non-ASCII characters inside are checked further below.
TEST(EditKind, EveryBuiltKindHasItsLabelAndInstruction) {
  struct Case {
    EditKind kind;
    std::string_view label;
    std::string_view starts;
    std::size_t bytes;
  };
  const Case cases[] = {
      {EditKind::Polish, "Polish", "Polish the wording and flow.", 81},
      {EditKind::Shorten, "Shorten", "Cut repetition and wordiness.", 80},
      {EditKind::Formal, "Formal", "Use a professional, formal tone", 60},
      {EditKind::Casual, "Casual", "Use relaxed, conversational language", 82},
      {EditKind::Friendly, "Friendly", "Make the tone warm,", 49},
      {EditKind::Confident, "Confident", "Make the tone assured and direct.", 94},
      {EditKind::Persuasive, "Persuasive", "Make the argument clearer", 87},
      {EditKind::AddDetail, "Add detail", "Clarify implications", 123},
      {EditKind::Rephrase, "Rephrase", "Express the same ideas", 65},
      {EditKind::Format, "Format", "Organize the existing text", 121},
      {EditKind::Custom, "Custom instruction", "Apply the writer's explicit instruction", 76},
      {EditKind::SimplifySentence, "Simplify sentence", "Simplify the text with shorter, familiar words.", 216},
      {EditKind::ActiveVoice, "Use active voice", "Rewrite the sentence in active voice.", 196},
      {EditKind::ReplaceAdverb, "Replace adverb", "Rewrite the sentence to remove the targeted adverb", 145},
      {EditKind::ReplaceIntensifier, "Replace intensifier", "Replace or remove only the targeted intensifier", 139},
      {EditKind::FixWritingIssue, "Fix writing issue", "Fix the marked writing issue in editTarget.", 589},
      {EditKind::Simplify, "Simplify", "Simplify the text with shorter, familiar words.", 216},
      {EditKind::ContinueWriting, "Continue writing", "Write the next one or two sentences", 265},
      {EditKind::FindSynonyms, "Find synonyms", "Suggest up to six replacements", 217},
      {EditKind::DocumentFeedback, "Document feedback", "Give concise, actionable feedback", 190},
      {EditKind::Proofread, "Proofread", "Correct spelling, punctuation and grammar", 178},
      {EditKind::WritingFeedback, "Writing feedback", "Review the context blocks", 235},
      {EditKind::CheckWriting, "Check writing", "Review every supplied context block", 1192},
      {EditKind::ExplainChanges, "Explain changes", "Be a patient writing teacher", 3409},
  };
  for (const auto& [kind, expected_label, starts, bytes] : cases) {
    EXPECT_EQ(label(kind), expected_label);
    EXPECT_TRUE(instruction(kind).starts_with(starts)) << expected_label;
    EXPECT_EQ(instruction(kind).size(), bytes) << expected_label;
  }
  EXPECT_EQ(instruction(EditKind::SimplifySentence), instruction(EditKind::Simplify));
}

TEST(EditKind, InstructionsKeepTheirQuotationMarksLineBreaksAndDash) {
  EXPECT_TRUE(instruction(EditKind::CheckWriting)
                  .ends_with("Return only a JSON object: {\"issues\":[{\"blockId\":\"the supplied id\",\"quote\":"
                             "\"exact affected text copied from that block\",\"occurrence\":1,\"category\":"
                             "\"mechanics\",\"reason\":\"one concise explanation\"}]}. Allowed categories: grammar, "
                             "mechanics, clarity, word-choice. occurrence is one-based for repeated quotes in the "
                             "same block. Use the smallest passage that explains the issue, or the entire sentence "
                             "for an unfinished thought. Report at most six useful issues. If there are no clear "
                             "problems, return {\"issues\":[]}. Never rewrite the text or include a proposed "
                             "completion."));

  const std::string_view explain = instruction(EditKind::ExplainChanges);
  EXPECT_NE(explain.find("was wrong.\n\nStart by checking"), std::string_view::npos);
  EXPECT_NE(explain.find("For each lesson:\n- Use a descriptive Markdown heading (###)"), std::string_view::npos);
  EXPECT_NE(explain.find("absolute rule.\n\nDistinguish grammar errors"), std::string_view::npos);
  EXPECT_NE(explain.find("Claims do not require '100% certainty' or 'absolute proof';"), std::string_view::npos);
  EXPECT_NE(explain.find("roughly 180\u2013400 words"), std::string_view::npos);
  EXPECT_TRUE(explain.ends_with("Reply in the language of the source text."));
  std::size_t line_feeds = 0;
  for (const char c : explain) line_feeds += c == '\n';
  EXPECT_EQ(line_feeds, 16u);  // seventeen lines, five of them empty
}

TEST(Reprompt, NamesAndFollowUps) {
  struct Case {
    Reprompt reprompt;
    std::string_view name;
    std::string_view follow_up;
  };
  const Case cases[] = {
      {Reprompt::Initial, "initial", ""},
      {Reprompt::ReduceReadingLevel, "reduce-reading-level",
       "Reduce the reading difficulty further, preserving meaning."},
      {Reprompt::RestoreMissingDetails, "restore-missing-details",
       "Restore details lost from the original in the previous suggestion."},
      {Reprompt::RestoreOriginalWording, "restore-original-wording",
       "Keep more of the original wording while resolving the writing issue."},
      {Reprompt::FixChoppySentences, "fix-choppy-sentences",
       "Join choppy sentences where it improves flow without making them difficult."},
      {Reprompt::TryAgain, "try-again", "Offer a different useful version from the prior suggestions."},
  };
  for (const auto& [reprompt, expected_name, expected_follow_up] : cases) {
    EXPECT_EQ(name(reprompt), expected_name);
    EXPECT_EQ(follow_up(reprompt), expected_follow_up);
  }
}

TEST(EditKindDeathTest, ValueSeventeenIsNoKind) {
  EXPECT_DEATH(label(static_cast<EditKind>(17)), "no edit kind has the value 17");
  EXPECT_DEATH(instruction(static_cast<EditKind>(25)), "no edit kind has the value 25");
}

}  // namespace
}  // namespace edit_request
