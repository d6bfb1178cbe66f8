/*
 * Pins down the small decision functions behind the main window, mostly through tables of inputs
 * and expected results. They cover the editor's padding and text metrics, which panel takes the
 * keys, how findings are coloured, thinned and offered as a card at the caret, when a suggestion
 * may replace text, and what the titlebar and the update pill do. The functions take plain values,
 * so no window is opened here. Those that need memory between calls, such as the titlebar and the
 * update check, change a variable the caller owns.
 */
#include "src/window/root_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace keldo_writer {
namespace {

using analysis::ByteRange;
using analysis::Finding;
using analysis::Fix;
using analysis::Kind;

// Builds a finding with only the fields these tests need. The same range fills both range fields,
// so a test cannot tell which of the two a helper reads.
Finding finding(Kind kind, ByteRange range, std::optional<Fix> fix = std::nullopt, std::vector<Fix> fixes = {}) {
  return {std::move(fixes), std::move(fix), std::nullopt, range, range, kind};
}

// The side padding is the larger of (width − 860 × zoom) / 2 and 32 × zoom, and the top is 48 ×
// zoom. At 2000 and zoom 2 that is (2000 − 1720) / 2 = 140, above the minimum of 64; at 100 and
// zoom 2 the difference is negative and 64 holds. Width 924 is the point where both rules give 32.
TEST(RootLayout, EditorPaddingCentresAColumnButKeepsAMinimumMargin) {
  struct Case {
    float width, zoom;
    ui::Edges<ui::Pixels> expected;
  } cases[] = {
      {900, 1, {48, 32, 0, 32}},  // (900 − 860) / 2 = 20 is below the 32 px minimum
      {1200, 1, {48, 170, 0, 170}}, {924, 1, {48, 32, 0, 32}}, {2000, 2, {96, 140, 0, 140}}, {100, 2, {96, 64, 0, 64}},
  };
  for (const auto& c : cases) EXPECT_EQ(editor_padding(c.width, c.zoom), c.expected) << c.width << "@" << c.zoom;
  // The editor's own padding leaves room for its gutter and end gap, never below nothing.
  EXPECT_EQ(editor_frame_padding({48, 170, 0, 170}, true), (ui::Edges<ui::Pixels>{48, 160, 0, 146}));
  // The second side loses 10 either way; the fourth loses 24 with the flag set and 6 without it,
  // so 170 becomes 146 or 164.
  EXPECT_EQ(editor_frame_padding({48, 170, 0, 170}, false), (ui::Edges<ui::Pixels>{48, 160, 0, 164}));
  // Here 16 − 24 would be −8, so that side stops at 0.
  EXPECT_EQ(editor_frame_padding({24, 16, 0, 16}, true), (ui::Edges<ui::Pixels>{24, 6, 0, 0}));
}

// The default is 19 px text with a 33 px line and a 16.5 px gap, all multiplied by the zoom. A
// chosen text size scales the other two in the same proportion: 38 is twice 19, so the line
// becomes 66 and the gap 33.
TEST(RootLayout, DocumentMetricsFollowTheTextSizeAndZoom) {
  EXPECT_EQ(document_metrics(std::nullopt, 1), (DocumentMetrics{19, 33, 16.5f}));
  EXPECT_EQ(document_metrics(std::nullopt, 2), (DocumentMetrics{38, 66, 33}));
  auto m = document_metrics(38.0f, 1);
  EXPECT_FLOAT_EQ(m.text_size, 38);
  EXPECT_FLOAT_EQ(m.line_height, 66);
  EXPECT_FLOAT_EQ(m.block_gap, 33);
}

// Several panels can be open at once, and the first one in the field order listed below wins. A
// new panel therefore needs a place in that order, not just a name.
TEST(RootLayout, KeyContextIsTheTopmostPanelThatTakesKeys) {
  struct Case {
    OpenPanels open;
    std::string_view expected;
  } cases[] = {
      // leave_question, whats_new, editing_menu, rewrite, preview, settings
      {{false, false, false, false, false, false}, "Editing"},
      {{false, false, false, false, false, true}, "Editing"},  // the settings panel carries its own context
      {{false, false, false, false, true, false}, "Preview"},
      {{false, false, false, true, true, false}, "Rewrite"},
      {{false, false, true, true, true, false}, "EditingMenu"},
      {{false, true, true, false, false, false}, "WhatsNew"},
      {{true, true, true, false, false, true}, "LeaveQuestion"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_context(c.open), c.expected);
}

// Kinds are given by number, so reordering the enum breaks this table. The rows sit on the edges
// of the groups: 5 and 15 share one colour, 16 and 26 the next, and 27 returns to the earlier one.
// Card and mark differ only for 2 and 4, whose mark is the accent at 0.18 opacity.
TEST(FindingMarks, ColoursGroupTheKinds) {
  theme::Theme t = theme::Theme::for_appearance(ui::WindowAppearance::Light);
  struct Case {
    unsigned kind;
    ui::Hsla card, mark;
  } cases[] = {
      {0, t.mark_hard, t.mark_hard},
      {1, t.mark_very_hard, t.mark_very_hard},
      {2, t.accent, t.accent.with_alpha(0.18f)},
      {3, t.mark_passive, t.mark_passive},
      {4, t.accent, t.accent.with_alpha(0.18f)},
      {5, t.mark_weakener, t.mark_weakener},
      {15, t.mark_weakener, t.mark_weakener},
      {16, t.mark_style, t.mark_style},
      {26, t.mark_style, t.mark_style},
      {27, t.mark_weakener, t.mark_weakener},
      {28, t.mark_term, t.mark_term},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kind_color(Kind(c.kind), t), c.card) << c.kind;
    EXPECT_EQ(mark_color(Kind(c.kind), t), c.mark) << c.kind;
  }
}

// A fix that removes the words counts as a removal only while the list of alternatives is empty. A
// finding without a fix must be handled too, as the default-constructed one shows.
TEST(FindingMarks, RemovalIsARemoveFixWithNoOtherChoice) {
  Finding remove = finding(Kind::FillerWord, {0, 4}, Fix{"Remove", "", {0, 4}});
  Finding remove_with_choices =
      finding(Kind::FillerWord, {0, 4}, Fix{"Remove", "", {0, 4}}, {Fix{"Use “a”", "a", {0, 4}}});
  Finding other = finding(Kind::FillerWord, {0, 4}, Fix{"Use “so”", "so", {0, 4}});
  EXPECT_TRUE(is_removal(remove));
  EXPECT_FALSE(is_removal(remove_with_choices));
  EXPECT_FALSE(is_removal(other));
  EXPECT_FALSE(is_removal(Finding{}));
}

// The result holds indices into the input, in start order. Taken by start, with the longer first
// on a tie, a range stays only if it ends beyond those already kept: {0, 10} drops {2, 4}, while
// {12, 14} reaches further and stays.
TEST(FindingMarks, ThinningKeepsOnlyMarksThatReachFurther) {
  struct Case {
    std::vector<ByteRange> ranges;
    std::vector<std::size_t> kept;
  } cases[] = {
      {{}, {}},
      {{{0, 4}, {0, 9}}, {1}},                // same start: the longer one
      {{{5, 9}, {2, 9}}, {1}},                // same end: the earlier one
      {{{0, 6}, {3, 10}}, {0, 1}},            // starts inside, ends beyond: kept too
      {{{0, 10}, {2, 4}, {12, 14}}, {0, 2}},  // nested: dropped
      {{{8, 9}, {0, 2}, {3, 5}}, {1, 2, 0}},  // drawn in start order
      {{{0, 0}, {0, 0}}, {0}},                // an empty range reaches as far as its twin
  };
  for (const auto& c : cases) EXPECT_EQ(thinned_marks(c.ranges), c.kept);
}

// The shortest range that holds the caret wins, with both ends included. At 13 the range {5, 12}
// no longer counts, so {8, 15} with length 7 beats {0, 40}.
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

// The order is: suppression, spelling, a selection that hides the rest, a word-level finding, a
// review issue that can be placed, and last a sentence-level finding. The two kinds stand for the
// word and sentence levels, which fall on either side of the issue.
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

// For passive voice a ready fix takes the place of the rewrite button, but an adverb keeps the
// button beside its fix. A list of choices hides it as well, as the cliché row shows. The last
// three kinds get no button even with nothing else to offer.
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

// The left edge is held at 800 − 260 = 540, so a caret at 700 moves the card back by 160. NaN
// compares false with every number, so the order of the comparison decides its result: it must end
// at the edge value and not pass NaN on to the layout.
TEST(CardAtCaret, CardStopsAtTheRightEdge) {
  EXPECT_FLOAT_EQ(card_left(100, 800, 260), 100);
  EXPECT_FLOAT_EQ(card_left(700, 800, 260), 540);
  EXPECT_FLOAT_EQ(card_left(std::nanf(""), 800, 260), 540);
}

// Ranges count bytes: é fills 1 and 2, "wrold" 4 to 9, and the text ends at 10. The range must be
// ordered, lie within the text and start and end between characters before its bytes are compared;
// {2, 3} does hold the byte A9, yet is refused. An empty range at the very end still holds.
TEST(Handlers, KeptWordMustStillStandInTheText) {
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

// Kinds 0 to 18 and 21 yield text that can replace the original. Acceptance also needs a finished
// text that differs from the request's, so a missing result and an unchanged one are both refused.
TEST(Handlers, OnlyAFinishedChangedSuggestionOfAReplacingKindIsAccepted) {
  for (unsigned k = 0; k < 26; ++k) EXPECT_EQ(yields_replacement(static_cast<std::uint8_t>(k)), k < 19 || k == 21) << k;
  struct Case {
    std::uint8_t kind;
    std::optional<std::string> finished;
    bool accepted;
  } cases[] = {
      {0, "He ran.", true},   {21, "He ran.", true}, {0, std::nullopt, false},  // still streaming, or failed
      {0, "He runs.", false},                                                   // the same text as the request's
      {19, "He ran.", false},                                                   // synonyms
      {24, "He ran.", false},                                                   // an explanation
  };
  for (const auto& c : cases) EXPECT_EQ(may_accept(c.kind, c.finished, "He runs."), c.accepted) << int(c.kind);
}

TEST(Handlers, IgnoringAnIssueDropsEveryIssueWithItsFingerprint) {
  // A local type with just these two members is enough, so the helpers depend on the member names
  // and not on the real issue type.
  struct Issue {
    ByteRange range;
    int fingerprint;
  };
  std::vector<Issue> issues{{{0, 4}, 7}, {{5, 9}, 8}, {{10, 14}, 7}, {{15, 20}, 9}};
  std::set<int> ignored;
  // Two things change: the fingerprint is remembered in the set, and both issues with 7 leave the
  // list while the others keep their order.
  ignore_issue(issues, ignored, 7);
  EXPECT_EQ(ignored, std::set<int>{7});
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].fingerprint, 8);
  EXPECT_EQ(issues[1].fingerprint, 9);
  EXPECT_EQ(review_mark_ranges(issues, false, true), (std::vector<ByteRange>{{5, 9}, {15, 20}}));
  EXPECT_TRUE(review_mark_ranges(issues, true, true).empty());    // writing mode draws no marks
  EXPECT_TRUE(review_mark_ranges(issues, false, false).empty());  // issues of an older text are not drawn
}

// The flag carries the state from one call to the next. A single press sets it, a move without the
// button leaves it set, and starting the window move clears it, which is why the second move asks
// for nothing.
TEST(Handlers, TitlebarDragAndDoubleClick) {
  bool armed = false;
  // A single press then a move with the button held starts exactly one move.
  EXPECT_EQ(titlebar_press(armed, 1), TitlebarRequest::None);
  EXPECT_EQ(titlebar_move(armed, false), TitlebarRequest::None);
  EXPECT_EQ(titlebar_move(armed, true), TitlebarRequest::BeginMove);
  EXPECT_EQ(titlebar_move(armed, true), TitlebarRequest::None);
  // A double press asks for the titlebar action once and disarms.
  EXPECT_EQ(titlebar_press(armed, 1), TitlebarRequest::None);
  EXPECT_EQ(titlebar_press(armed, 2), TitlebarRequest::DoubleClickAction);
  EXPECT_EQ(titlebar_move(armed, true), TitlebarRequest::None);
  // A third press in the same run neither repeats the action nor arms a move.
  EXPECT_EQ(titlebar_press(armed, 3), TitlebarRequest::None);
  EXPECT_FALSE(armed);
}

// A waiting update comes before a running check, then a notice, then the note that the program was
// updated. Dismissal is stored as the text itself, so it hides only a pill with that same text.
TEST(UpdatePill, TextIsTheFirstThatApplies) {
  const std::string ready = "Keldo Writer 0.2.0 is ready";
  struct Case {
    PillInputs in;
    std::optional<Pill> expected;
  } cases[] = {
      // update ready, checking, notice, updated, dismissed
      {{{}, false, {}, false, {}}, std::nullopt},
      {{ready, true, "n", false, {}}, Pill{ready, true, true, false}},
      {{{}, true, "n", true, {}}, Pill{"Checking for updates …", false, false, false}},
      {{{}, false, "n", true, {}}, Pill{"n", false, false, false}},
      {{{}, false, {}, true, {}}, Pill{"Updated to 0.1.5", false, true, true}},
      {{{}, false, {}, true, "Updated to 0.1.5"}, std::nullopt},
      {{ready, false, {}, true, "Updated to 0.1.5"}, Pill{ready, true, true, false}},  // a new text shows again
  };
  for (const auto& c : cases) EXPECT_EQ(update_pill(c.in), c.expected);
}

// The helper changes the caller's two variables and returns what to do next. The dismissed text is
// cleared on every path, even when no check starts, so asking by hand brings a hidden pill back.
// The checker is asked only when updates can run and none is waiting.
TEST(UpdatePill, CheckForUpdates) {
  struct Case {
    bool running, waiting;
    bool asks, checking;
    std::optional<std::string> notice;
  } cases[] = {
      {true, false, true, true, std::nullopt},
      {true, true, false, false, std::nullopt},  // an update already waits: no check
      {false, false, false, false, "A build from source looks for no updates"},
  };
  for (const auto& c : cases) {
    bool checking = false;
    std::optional<std::string> dismissed = "Updated to 0.1.5";
    auto out = check_for_updates(c.running, c.waiting, checking, dismissed);
    EXPECT_EQ(out.ask_checker, c.asks);
    EXPECT_EQ(checking, c.checking);
    EXPECT_EQ(out.notice, c.notice);
    EXPECT_FALSE(dismissed);  // a dismissed pill shows again
  }
}

}  // namespace
}  // namespace keldo_writer
