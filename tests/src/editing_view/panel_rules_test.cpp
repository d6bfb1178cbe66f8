/*
 * Table tests for two sets of rules: which buttons a rewrite panel shows, and which suggestions
 * may be accepted. Small makers build a streaming, ready or failed suggestion, and the button test
 * compares the whole RewriteButtons value, so one wrong label or flag fails the case. The second
 * test goes through the kinds by number and then through finished texts.
 */
#include "src/editing_view/panel_rules.h"

#include <gtest/gtest.h>

#include "src/editing_view/edit_flow.h"

namespace {

using editing::EditKind;
using editing_view::RewriteButtons;
using editing_view::Suggestion;

// Called without text, this stands for a stream that has started but delivered nothing, as in the
// "explaining" case.
Suggestion streaming(std::string text = "") { return {Suggestion::Streaming{std::move(text)}}; }
Suggestion ready(std::string text) { return {Suggestion::Ready{{std::move(text), {}}}}; }
Suggestion failed() { return {Suggestion::Failed{"Stopped."}}; }

TEST(PanelRules, TheButtonRowFollowsTheAnswerTheExplanationAndTheKind) {
  // The request's text. Only the "unchanged" case answers with exactly this, and there the last
  // flag turns false while its label stays.
  const std::string original = "Hello world.";
  struct Case {
    const char* name;
    EditKind kind;
    Suggestion answer;
    // No value means no explanation was asked for. A streaming or finished one takes the "Explain
    // changes" label away; a failed one puts "Retry explanation" in its place.
    std::optional<Suggestion> explanation;
    RewriteButtons expected;
  } cases[] = {
      {"streaming",
       EditKind::Polish,
       streaming("Hi"),
       std::nullopt,
       {"Cancel", false, std::nullopt, false, "Use suggestion", false}},
      {"changed",
       EditKind::Polish,
       ready("Hi world."),
       std::nullopt,
       {"Close", true, "Explain changes", true, "Use suggestion", true}},
      {"unchanged",
       EditKind::Polish,
       ready(original),
       std::nullopt,
       {"Close", true, "Explain changes", true, "Use suggestion", false}},
      {"failed",
       EditKind::Polish,
       failed(),
       std::nullopt,
       {"Close", true, std::nullopt, false, "Use suggestion", false}},
      {"explaining",
       EditKind::Polish,
       ready("Hi world."),
       streaming(),
       {"Close", true, std::nullopt, true, "Use suggestion", true}},
      {"explained",
       EditKind::Polish,
       ready("Hi world."),
       ready("Because."),
       {"Close", true, std::nullopt, true, "Use suggestion", true}},
      {"explanation failed",
       EditKind::Polish,
       ready("Hi world."),
       failed(),
       {"Close", true, "Retry explanation", true, "Use suggestion", true}},
      {"continuation",
       EditKind::ContinueWriting,
       ready("And more."),
       std::nullopt,
       {"Close", true, "Explain changes", true, "Insert continuation", true}},
      {"synonyms",
       EditKind::FindSynonyms,
       ready("swift"),
       std::nullopt,
       {"Close", true, std::nullopt, true, std::nullopt, false}},
      {"feedback",
       EditKind::WritingFeedback,
       ready("Fine."),
       std::nullopt,
       {"Close", true, std::nullopt, true, std::nullopt, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editing_view::rewrite_buttons(c.kind, c.answer, c.explanation, original), c.expected) << c.name;
  }
}

TEST(PanelRules, OnlyAFinishedChangedSuggestionOfAReplacingKindIsAccepted) {
  // The kinds are checked by numeric value: 0 to 18 and 21 are rewrite kinds, while 19, 20 and 22
  // to 24 are not. Renumbering or inserting a kind in the enum shifts these bounds.
  for (unsigned k = 0; k < 25; ++k) {
    if (k == 17) continue;  // no kind
    EXPECT_EQ(editing_view::is_rewrite_kind(static_cast<EditKind>(k)), k < 19 || k == 21) << k;
  }
  struct Case {
    EditKind kind;
    std::optional<std::string> finished;
    bool accepted;
  } cases[] = {
      {EditKind::Polish, "He ran.", true},          {EditKind::Proofread, "He ran.", true},
      {EditKind::Polish, std::nullopt, false},       // still streaming, or failed
      {EditKind::Polish, "He runs.", false},         // the same text as the request's
      {EditKind::FindSynonyms, "He ran.", false},    // synonyms
      {EditKind::ExplainChanges, "He ran.", false},  // an explanation
  };
  // "He runs." plays the request's text, so "He ran." counts as a change.
  for (const auto& c : cases)
    EXPECT_EQ(editing_view::may_accept(c.kind, c.finished, "He runs."), c.accepted) << int(c.kind);
}

}  // namespace
