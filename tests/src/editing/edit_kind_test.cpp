/*
 * Holds labels, instruction texts, numeric values, traits and follow-up sentences against
 * expectations written out by hand. The value and trait tests walk ALL_KINDS, which is expanded
 * from edit_kind.def, so a row added there fails the value test until its list is extended. The
 * label, instruction and reprompt tests walk lists of their own and do not notice an addition.
 * Numbers without a row are covered last: a lookup with one must end the process rather than
 * return something.
 */
#include "src/editing/edit_kind.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "src/editing/reprompt.h"

namespace editing {
namespace {

// The instructions are long fixed texts: each is pinned by its first words and its length in bytes, and the
// ones with quotation marks, line breaks or non-ASCII characters inside are checked further below.
TEST(EditKind, EveryBuiltKindHasItsLabelAndInstruction) {
  struct Case {
    EditKind kind;
    std::string_view label;
    std::string_view starts;
    // Counts UTF-8 bytes, as string_view's size() does, not characters: the en dash in the
    // ExplainChanges text takes three of its 3,409.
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
  // The second binding is called expected_label because one named label would hide the function
  // label() that the loop calls.
  for (const auto& [kind, expected_label, starts, bytes] : cases) {
    EXPECT_EQ(label(kind), expected_label);
    EXPECT_TRUE(instruction(kind).starts_with(starts)) << expected_label;
    // Together with the prefix this catches added or dropped text, but not a later edit of equal
    // length. For Polish the prefix covers 28 of the 81 bytes, and only the total speaks for the
    // other 53. A deliberate rewording therefore needs its new byte count in the table above.
    EXPECT_EQ(instruction(kind).size(), bytes) << expected_label;
  }
  // Equal prefixes and the shared length of 216 would still let the two texts differ in the
  // middle, so they are compared whole.
  EXPECT_EQ(instruction(EditKind::SimplifySentence), instruction(EditKind::Simplify));
}

TEST(EditKind, InstructionsKeepTheirQuotationMarksLineBreaksAndDash) {
  // The JSON sample sits at the end of the instruction, so a suffix check covers its quotation
  // marks and the text after them exactly. A lost escape or a changed key name in the sample fails
  // here.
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
  // Each fragment spans a line break or holds a special character, so a paragraph break that
  // shrinks to one line feed makes find() return npos.
  EXPECT_NE(explain.find("was wrong.\n\nStart by checking"), std::string_view::npos);
  EXPECT_NE(explain.find("For each lesson:\n- Use a descriptive Markdown heading (###)"), std::string_view::npos);
  EXPECT_NE(explain.find("absolute rule.\n\nDistinguish grammar errors"), std::string_view::npos);
  EXPECT_NE(explain.find("Claims do not require '100% certainty' or 'absolute proof';"), std::string_view::npos);
  EXPECT_NE(explain.find("roughly 180\u2013400 words"), std::string_view::npos);
  EXPECT_TRUE(explain.ends_with("Reply in the language of the source text."));
  std::size_t line_feeds = 0;
  // The comparison yields a bool, which adds 1 for a line feed and 0 for other characters.
  for (const char c : explain) line_feeds += c == '\n';
  // The suffix check above shows that the text does not end in a line feed, which is why 16
  // separators make 17 lines.
  EXPECT_EQ(line_feeds, 16u);  // seventeen lines, five of them empty
}

// Every kind of the enum, in the table's order.
constexpr EditKind ALL_KINDS[] = {
#define EDIT_KIND(name, ...) EditKind::name,
#include "src/editing/edit_kind.def"
#undef EDIT_KIND
};

TEST(EditKind, EveryKindKeepsItsStoredValue) {
  std::vector<int> values;
  for (const EditKind kind : ALL_KINDS) values.push_back(static_cast<int>(kind));
  // The list runs from 0 to 16 and on from 18 to 24, 24 values with a gap at 17. Comparing whole
  // vectors pins the order and the number of rows as well as the values: closing the gap would
  // shift ContinueWriting from 18 to 17 and fail, and so would two rows that swap places.
  const std::vector<int> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                     12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24};
  EXPECT_EQ(values, expected);
}

// Each trait with the kinds that have it, as the editor decided them kind by kind before there was a table.
TEST(EditKind, EveryKindHasARowWithTheTraitsItHad) {
  using enum EditKind;
  struct Trait {
    std::string_view name;
    // A plain function pointer is enough because the lambdas below capture nothing; one that
    // captured a local would not convert.
    bool (*holds)(const Traits&);
    // The complete set of kinds for which holds returns true. A kind left out is expected to
    // return false.
    std::set<EditKind> kinds;
  };
  const std::set<EditKind> replacements = {
      Polish,   Shorten,  Formal, Casual,           Friendly,    Confident,     Persuasive,         AddDetail,
      Rephrase, Format,   Custom, SimplifySentence, ActiveVoice, ReplaceAdverb, ReplaceIntensifier, FixWritingIssue,
      Simplify, Proofread};
  // Both sets start as copies of the 18 replacements. A continuation also counts as replacing its
  // source, though its reply is of another sort, which gives 19 kinds; Custom is a replacement
  // that is not unquoted, which leaves 17.
  std::set<EditKind> replacing = replacements, unquoted = replacements;
  replacing.insert(ContinueWriting);
  unquoted.erase(Custom);
  // The four reply sets must not overlap and together cover the enum: 18 replacements, 1
  // continuation, 1 synonyms and 4 feedback kinds make 24. The three input checks name one kind
  // each, so the other 21 must have an input that is none of those three.
  const Trait traits_and_kinds[] = {
      {"a replacement", [](const Traits& t) { return t.reply == Reply::Replacement; }, replacements},
      {"a continuation", [](const Traits& t) { return t.reply == Reply::Continuation; }, {ContinueWriting}},
      {"synonyms", [](const Traits& t) { return t.reply == Reply::Synonyms; }, {FindSynonyms}},
      {"feedback",
       [](const Traits& t) { return t.reply == Reply::Feedback; },
       {DocumentFeedback, WritingFeedback, CheckWriting, ExplainChanges}},
      {"replaces its source", [](const Traits& t) { return t.replaces_source(); }, replacing},
      {"sends context blocks",
       [](const Traits& t) { return t.input == ActionInput::ContextBlocks; },
       {WritingFeedback}},
      {"sends the text before the caret",
       [](const Traits& t) { return t.input == ActionInput::TextBefore; },
       {ContinueWriting}},
      {"sends the selected words", [](const Traits& t) { return t.input == ActionInput::Selection; }, {FindSynonyms}},
      {"needs a prompt", [](const Traits& t) { return t.needs_prompt; }, {Custom}},
      {"unquoted", [](const Traits& t) { return t.unquoted; }, unquoted},
      {"may be an excerpt", [](const Traits& t) { return t.excerpt_allowed; }, {Shorten, Custom}},
      {"keeps the blocks",
       [](const Traits& t) { return t.keeps_blocks; },
       {SimplifySentence, ActiveVoice, ReplaceAdverb, ReplaceIntensifier, FixWritingIssue}},
      {"only the target", [](const Traits& t) { return t.target_only; }, {FixWritingIssue}},
      {"follow-ups", [](const Traits& t) { return t.follow_ups; }, {SimplifySentence, Simplify}},
      {"a JSON reply", [](const Traits& t) { return t.json_reply; }, {CheckWriting}},
  };
  for (const EditKind kind : ALL_KINDS) {
    const Traits& row = traits(kind);
    // The label is reachable through the row and through label(), and both must give the same
    // text.
    EXPECT_EQ(row.label, label(kind));
    for (const auto& [name, holds, kinds] : traits_and_kinds) {
      // Comparing two bools tests both directions: a kind fails when it lacks a trait listed for
      // it and also when it has one that is not listed. A new kind thus has to be entered in the
      // set of each trait its row turns on.
      EXPECT_EQ(holds(row), kinds.contains(kind)) << row.label << ": " << name;
    }
  }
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
  // As in the label test, the expected_ prefixes keep the bindings from hiding name() and
  // follow_up(), which are called in the loop.
  for (const auto& [reprompt, expected_name, expected_follow_up] : cases) {
    EXPECT_EQ(name(reprompt), expected_name);
    EXPECT_EQ(follow_up(reprompt), expected_follow_up);
  }
}

// Takes the gap between Simplify (16) and ContinueWriting (18), and 25, the first number past
// ExplainChanges (24). EXPECT_DEATH runs the call in a child process and matches the message
// against its stderr, so the value printed there has to be the one passed in. The three lookups
// are tried separately because each could be given a fallback of its own.
TEST(EditKindDeathTest, ValueSeventeenIsNoKind) {
  EXPECT_DEATH(label(static_cast<EditKind>(17)), "no edit kind has the value 17");
  EXPECT_DEATH(traits(static_cast<EditKind>(17)), "no edit kind has the value 17");
  EXPECT_DEATH(instruction(static_cast<EditKind>(25)), "no edit kind has the value 25");
}

}  // namespace
}  // namespace editing
