/*
 * Draws the finding, writing-issue and spelling cards in a test harness, reads back their texts,
 * colours and sizes and clicks their buttons; the last test calls the placement functions
 * directly, with no window. A card is built in a lambda given to the harness, and its handlers
 * write into locals captured by reference, so those locals are declared before the harness and
 * outlive it. Elements are found by id and texts by their drawn words, so renaming either in the
 * cards breaks these tests.
 */
#include "src/window/finding_card.h"

#include <gtest/gtest.h>

#include "src/review/reply.h"
#include "src/window/handler_guards.h"
#include "tests/src/window/element_harness.h"
#include "tests/support/themes.h"
#include "ui/platform.h"

namespace window {
namespace {

using analysis::Finding;
using analysis::Fix;
using analysis::Kind;

using test_themes::LIGHT;

// The quads drawn in `color` of `size`.
int quads_of(const harness::Harness& h, ui::Hsla color, ui::Size size) {
  int n = 0;
  for (const auto& entry : h.renderer().scene().entries()) {
    const auto* q = std::get_if<ui::Quad>(&entry.primitive);
    // The size is compared before the fill is read: std::get throws on a fill that is not a plain
    // colour, so only quads of the wanted size need to have one.
    if (q && q->background && q->bounds.size == size && std::get<ui::Hsla>(q->background->fill) == color) ++n;
  }
  return n;
}

// Records what the card's buttons hand back. The callbacks capture `this`, so a Seen must be
// neither moved nor destroyed while a card with its actions can still be clicked.
struct Seen {
  std::vector<Finding> rewrites;
  std::vector<ShownFix> applied;
  FindingCardActions actions() {
    return {[this](const Finding& f, ui::Window&, ui::App&) { rewrites.push_back(f); },
            [this](const ShownFix& f, ui::Window&, ui::App&) { applied.push_back(f); }};
  }
};

// All ASCII, so bytes and characters agree: 25 bytes, with “very quickly” at [7, 19).
const std::string DOC = "He ran very quickly home.";

// fixes, fix, explanation, range, context, kind
Finding adverb() {
  return {{Fix{"Use “fast”", "fast", {7, 19}}, Fix{"Remove", "", {7, 19}}},
          Fix{"Use “quickly”", "quickly", {7, 19}},
          std::nullopt,
          {7, 19},
          {0, 25},
          Kind::Adverb};
}

TEST(FindingCard, ShowsKindFixesAndAlternatives) {
  Seen seen;
  Finding f = adverb();
  harness::Harness h([&] { return ui::AnyElement(finding_card(f, rope::Rope(DOC), LIGHT, 1, seen.actions())); });
  auto title = h.find_text("Adverb");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->font_size, 13);
  EXPECT_EQ(h.find_text("A stronger")->color, LIGHT.muted);
  // The narrow monospace glyphs wrap the buttons' labels.
  EXPECT_EQ(h.find_text("✦ Fix it")->color, LIGHT.surface);
  EXPECT_EQ(h.find_text("“quickly”")->color, LIGHT.accent);
  EXPECT_TRUE(h.find_text("Use “fast”"));
  EXPECT_TRUE(h.has({ui::ElementId("alternative", 1)}));
  EXPECT_EQ(quads_of(h, LIGHT.accent.with_alpha(0.85f), {7, 7}), 1);  // the kind's dot

  // Each button keeps what it was drawn with; a fix carries the text its range held.
  h.click_center({"rewrite"});
  h.click_center({"apply-fix"});
  h.click_center({ui::ElementId("alternative", 0)});
  ASSERT_EQ(seen.rewrites.size(), 1u);
  EXPECT_EQ(seen.rewrites[0].range, f.range);
  ASSERT_EQ(seen.applied.size(), 2u);
  EXPECT_EQ(seen.applied[0].fix.replacement, "quickly");
  EXPECT_EQ(seen.applied[0].drawn, "very quickly");
  EXPECT_EQ(seen.applied[1].fix.replacement, "fast");
  // The handler refuses a fix once its text moved.
  EXPECT_TRUE(range_still_holds(rope::Rope(DOC), seen.applied[0].fix.range, seen.applied[0].drawn));
  // With “so ” inserted, bytes 7 to 19 read “so very quic”: the range is still within the text but
  // no longer holds what was drawn.
  EXPECT_FALSE(
      range_still_holds(rope::Rope("He ran so very quickly home."), seen.applied[0].fix.range, seen.applied[0].drawn));
}

TEST(FindingCard, RowsFollowTheFindingsOffers) {
  // The first two rows differ only in the fix: with one, a passive offers to apply it; without
  // one, it offers a rewrite. Neither brings an explanation, so “Say who” has to come from the
  // card, while the Term row shows its own words. An empty `explanation` leaves that text
  // unchecked.
  struct Case {
    Finding finding;
    bool rewrite, apply;
    std::string explanation;
  } cases[] = {
      {{{}, Fix{"Use “ran”", "ran", {0, 2}}, {}, {0, 2}, {0, 2}, Kind::PassiveVoice}, false, true, "Say who"},
      {{{}, {}, {}, {0, 2}, {0, 2}, Kind::PassiveVoice}, true, false, "Say who"},
      {{{}, Fix{"Start a new paragraph", "\n\n", {0, 2}}, {}, {0, 2}, {0, 2}, Kind::LongParagraph}, false, true, ""},
      {{{}, {}, "Own words here.", {0, 2}, {0, 2}, Kind::Term}, false, false, "Own words"},
  };
  for (const auto& c : cases) {
    Seen seen;
    harness::Harness h(
        [&] { return ui::AnyElement(finding_card(c.finding, rope::Rope(DOC), LIGHT, 1, seen.actions())); });
    EXPECT_EQ(h.has({"rewrite"}), c.rewrite) << int(c.finding.kind);
    EXPECT_EQ(h.has({"apply-fix"}), c.apply) << int(c.finding.kind);
    EXPECT_FALSE(h.has({ui::ElementId("alternative", 0)}));
    if (!c.explanation.empty()) {
      EXPECT_TRUE(h.find_text(c.explanation)) << c.explanation;
    }
  }
}

TEST(FindingCard, WidthFollowsZoom) {
  Seen seen;
  Finding f = adverb();
  harness::Harness h(
      [&] {
        return ui::AnyElement(ui::div().id("slot").child(finding_card(f, rope::Rope(DOC), LIGHT, 2, seen.actions())));
      },
      {1200, 900});
  auto slot = h.bounds({"slot"});
  ASSERT_TRUE(slot);
  // Zoom 2 doubles the width, 2 × 260, and the title, which is 13 at zoom 1.
  EXPECT_EQ(slot->size.width, 520);
  EXPECT_EQ(h.find_text("Adverb")->font_size, 26);
}

TEST(ReviewIssueCard, ShowsCategoryReasonAndTwoButtons) {
  int fixes = 0, ignores = 0;
  harness::Harness h([&] {
    return ui::AnyElement(ui::div().id("slot").child(review_issue_card(
        review::Category::WordChoice, "Pick a plainer word.", LIGHT, 1, [&](ui::Window&, ui::App&) { ++fixes; },
        [&](ui::Window&, ui::App&) { ++ignores; })));
  });
  EXPECT_EQ(h.bounds({"slot"})->size.width, 340);
  EXPECT_TRUE(h.find_text("Word choice"));
  EXPECT_EQ(h.find_text("Pick a plainer word.")->color, LIGHT.text);
  EXPECT_EQ(quads_of(h, LIGHT.mark_review.with_alpha(0.9f), {7, 7}), 1);
  EXPECT_EQ(h.find_text("Ignore")->color, LIGHT.text);
  EXPECT_EQ(h.find_text("✦ Fix it for me")->color, LIGHT.surface);
  h.click_center({"slot", "fix-writing-issue"});
  h.click_center({"slot", "ignore-writing-issue"});
  h.click_center({"slot", "ignore-writing-issue"});
  // Unequal numbers of clicks tell the handlers apart: swapped, the counts would be 2 and 1.
  EXPECT_EQ(fixes, 1);
  EXPECT_EQ(ignores, 2);
}

TEST(SpellingCard, GuessesOrNoSuggestionsAndLearn) {
  struct Case {
    std::vector<std::string> guesses;
    std::string line;
  } cases[] = {
      {{}, "Spelling|No suggestions.|Learn spelling|"},
      {{"world", "would"}, "Spelling|world|would|Learn spelling|"},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> replaced;
    int learnt = 0;
    harness::Harness h([&] {
      return ui::AnyElement(spelling_card(
          c.guesses, LIGHT, 1, [&](std::size_t i, ui::Window&, ui::App&) { replaced.push_back(i); },
          [&](ui::Window&, ui::App&) { ++learnt; }));
    });
    // Each drawn text ends in a bar here, so one comparison covers the texts and their order.
    EXPECT_EQ(h.text_line(), c.line);
    EXPECT_EQ(h.find_text("Learn spelling")->color, LIGHT.muted);
    for (std::size_t i = 0; i < c.guesses.size(); ++i)
      h.click_center({ui::ElementId("spelling-replacement", static_cast<std::int64_t>(i))});
    h.click_center({"learn-spelling"});
    EXPECT_EQ(replaced.size(), c.guesses.size());
    // back() needs an element, and 0 - 1 would wrap around in size_t. Two guesses are clicked as
    // 0, then 1, so the last index is 1.
    if (!c.guesses.empty()) {
      EXPECT_EQ(replaced.back(), c.guesses.size() - 1);
    }
    EXPECT_EQ(learnt, 1);
  }
}

TEST(CardPlacement, OverlayKeepsTheCardInsideTheWindowAboveEverything) {
  std::vector<std::string> none;
  window::CardScroll scroll;
  harness::Harness h([&] {
    return ui::AnyElement(
        ui::div()
            .size_full()
            .child(card_overlay({{650, 20}, 20}, ui::div().id("card").child(spelling_card(none, LIGHT, 1, {}, {})), 1,
                                scroll))
            .child(ui::div().id("later").absolute().size_full().bg(LIGHT.background)));
  });
  auto card = h.bounds({"card"});
  ASSERT_TRUE(card);
  // From x = 650, a card more than 38 wide would pass 688, the window's 700 less the margin.
  EXPECT_FLOAT_EQ(ui::right(*card), 700 - 12);  // moved left to keep its margin
  EXPECT_FLOAT_EQ(card->origin.y, 20);
  // Drawn after the element that comes later in the tree.
  auto texts = h.texts();
  ASSERT_FALSE(texts.empty());
  // SIZE_MAX means no text was found and would pass the final comparison by itself, hence the
  // assertion on the texts above. The 700 × 500 quad is the background of “later”, which fills the
  // window; in plain tree order the card's text would precede it.
  std::size_t last_quad = 0, first_text = SIZE_MAX;
  const auto& entries = h.renderer().scene().entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (std::holds_alternative<ui::Quad>(entries[i].primitive) &&
        std::get<ui::Quad>(entries[i].primitive).bounds.size == ui::Size{700, 500})
      last_quad = i;
    if (std::holds_alternative<ui::GlyphRun>(entries[i].primitive)) first_text = std::min(first_text, i);
  }
  EXPECT_LT(last_quad, first_text);
}

TEST(CardPlacement, BelowTheAnchorsLineAndInsideTheEditor) {
  ui::Bounds editor{{0, 40}, {1000, 600}};
  // The y is the editor's 40 plus 48 plus the line's height of 33, 121. From x = 900 a card 260
  // wide would reach 1160, so it moves back to 1000 - 260 = 740.
  EXPECT_EQ(card_origin(editor, {120, 48}, 33, 260), (ui::Point{120, 121}));
  EXPECT_EQ(card_origin(editor, {900, 48}, 33, 260), (ui::Point{740, 121}));  // ends at the editor's right edge
  ui::Bounds caret{{900, 100}, {2, 33}};
  // The card goes below the caret, at 100 + 33 = 133, and back from the editor's right edge to
  // 1000 - 340 = 660. Without an editor the limit is 900 + 2, which gives 562.
  EXPECT_EQ(issue_card_origin(caret, editor, 340), (ui::Point{660, 133}));
  EXPECT_EQ(issue_card_origin(caret, std::nullopt, 340), (ui::Point{562, 133}));  // the caret's own right edge
  // For HardToRead the anchor is the offset passed in, 42, not the start of the range; an adverb
  // anchors at its start, 10, even when 12 is passed.
  EXPECT_EQ(finding_card_anchor({{}, {}, {}, {10, 90}, {10, 90}, Kind::HardToRead}, 42), 42u);
  EXPECT_EQ(finding_card_anchor({{}, {}, {}, {10, 14}, {0, 20}, Kind::Adverb}, 12), 10u);
}

}  // namespace
}  // namespace window
