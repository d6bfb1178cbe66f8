// Frames of the cards, the footer, the pill and the preview drawn with the real Qt text system, at both
// palettes. The PNGs land in the test temp directory for a look; the checks catch a palette that does not
// reach the pixels.
#include <gtest/gtest.h>

#include "src/review/reply.h"
#include "src/view_parts/markdown_builder.h"
#include "src/window/finding_card.h"
#include "src/window/footer.h"
#include "src/window/preview.h"
#include "src/window/update_pill.h"
#include "src/window/update_pill_text.h"
#include "src/window/window_layout.h"
#include "tests/src/window/element_harness.h"
#include "ui/platform.h"

// The system's font configuration library keeps a cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }

namespace window {
namespace {

using analysis::Fix;
using analysis::Kind;

using harness::expect_pixel;

// The finding in the first test points into this text by offset, so an edit near the start shifts
// what its ranges cover: 7 to 19 is "very quickly", end excluded.
const char* const DOC = "He ran very quickly home, and the report was written by the team.";

// One sample with many kinds of block and inline style, so a single frame exercises them together.
// The ordered list starts at 3 and the code block holds an empty line, two cases a plainer sample
// would skip.
const char* const MARKDOWN =
    "# Field notes\n\nA **bold** claim, an *aside*, ~~gone~~, `code` and a [link](https://example.org).\n\n"
    "> Quoted words stay\n> in italics.\n\n3. third\n4. fourth\n\n- [x] done\n- [ ] open\n- plain\n\n"
    "```\nlet x = 1;\n\nx + 1\n```\n\n| Name | Count |\n|---|---|\n| words | 12 |\n| lines | 3 |\n\n---\n\n"
    "![a picture](pic.png)\n";

// The parameter is the appearance, and a test takes both its drawing colours and its expected
// pixels from the one theme it yields.
class ShellPartsRender : public testing::TestWithParam<ui::WindowAppearance> {
 protected:
  // Qt needs its application object before fonts can be used, so this runs ahead of each test
  // body.
  void SetUp() override { harness::ensure_qt_app(); }
  theme::Theme theme() const { return theme::Theme::for_appearance(GetParam()); }
  // Keeps the light and dark runs from writing the same PNG name, as in "cards_light" and
  // "cards_dark".
  std::string suffix() const { return GetParam() == ui::WindowAppearance::Dark ? "_dark" : "_light"; }
};

TEST_P(ShellPartsRender, CardsOverTheirPage) {
  auto t = theme();
  // Both fixes replace the same range, 7 to 19: one puts "fast" in place of "very quickly", the
  // other just "quickly".
  analysis::Finding adverb{{Fix{"Use “fast”", "fast", {7, 19}}},
                           Fix{"Use “quickly”", "quickly", {7, 19}},
                           std::nullopt,
                           {7, 19},
                           {0, 66},
                           Kind::Adverb};
  // The builder captures by reference, so the theme and the finding are declared before the
  // harness and outlive it.
  harness::Harness h(
      [&] {
        // Aligning to the start keeps each card at its own height. Stretched to the row, the
        // "finding" wrapper would end below its card and the sample near its bottom edge would
        // miss the card.
        return ui::AnyElement(
            ui::div()
                .size_full()
                .bg(t.background)
                .flex_row()
                .gap(ui::px(16))
                .p(ui::px(16))
                .items(ui::AlignItems::Start)
                .child(ui::div().id("finding").child(finding_card(adverb, rope::Rope(DOC), t, 1, {})))
                .child(review_issue_card(review::Category::Clarity, "The sentence says the same thing twice.", t, 1,
                                         nullptr, nullptr))
                .child(spelling_card({"world", "would", "word"}, t, 1, nullptr, nullptr)));
      },
      {940, 260}, std::make_shared<ui::QtTextSystem>());
  QImage image = h.png("cards" + suffix(), t.background);
  auto card = h.bounds({"finding"});
  ASSERT_TRUE(card);
  // Close to the bottom left corner, where the card's fill shows rather than its text.
  expect_pixel(image, {card->origin.x + 3, card->origin.y + card->size.height - 4}, t.surface);
  // Inside the 16 px padding of a 260 px high frame: x 8 is left of the cards and y 250 is below
  // 244, where the content area ends.
  expect_pixel(image, {8, 250}, t.background);
}

TEST_P(ShellPartsRender, FooterHoveredAndPill) {
  auto t = theme();
  Counts counts;
  counts.hard_sentences = 1, counts.adverbs_and_hedges = 2, counts.passives = 1, counts.weakeners = 3;
  counts.terms_to_fix = 1, counts.words = 375, counts.sentences = 12, counts.characters = 2100, counts.lines = 5;
  FooterInputs in{counts, "Editing model: Ministral 3 3B", "Writing check: 2 suggestions", true};
  Pill shown{"Keldo Writer 0.2.0 is ready", true, true, false};
  harness::Harness h(
      [&] {
        // Justifying to the end puts the footer at the bottom of the 320 px frame, which is why
        // the pointer later goes to y 300.
        return ui::AnyElement(ui::div()
                                  .size_full()
                                  .bg(t.background)
                                  .flex_col()
                                  .justify(ui::JustifyContent::End)
                                  .text([&](ui::TextStyleRefinement& s) { s.color = t.text; })
                                  .child(footer(in, t, 1))
                                  .child(pill(shown, t, {})));
      },
      {900, 320}, std::make_shared<ui::QtTextSystem>());
  // The move comes before the frame is taken, otherwise the footer would be drawn without its
  // hover state.
  h.move({450, 300});  // over the footer: its counts show
  QImage image = h.png("footer_pill" + suffix(), t.background);
  auto dismiss = h.bounds({"update-dismiss"});
  ASSERT_TRUE(dismiss);
  // 6 px left of the dismiss button and so outside it: the colour read is the pill's own fill.
  expect_pixel(image, {dismiss->origin.x - 6, dismiss->origin.y + 2}, t.surface);
}

TEST_P(ShellPartsRender, Preview) {
  auto t = theme();
  auto p = window::preview::Preview::open(MARKDOWN);
  auto metrics = document_metrics(std::nullopt, 1);
  harness::Harness h(
      [&] {
        view_parts::MarkdownBuilder b{t, metrics.text_size, metrics.line_height};
        return ui::AnyElement(ui::div()
                                  .size_full()
                                  .flex_col()
                                  .bg(t.background)
                                  .text([&](ui::TextStyleRefinement& s) { s.color = t.text; })
                                  .child(window::preview::frame(p, b, std::nullopt, 1, metrics.block_gap, 48, 96, {})));
      },
      {800, 1250}, std::make_shared<ui::QtTextSystem>());
  QImage image = h.png("preview" + suffix(), t.background);
  expect_pixel(image, {4, 4}, t.background);
  // Every block's text reaches the pixels, the heading at its own size.
  const harness::RunsInk drawn = harness::runs_ink(h.renderer().scene(), image, t.background);
  // Guards the next check, which would pass on an empty scene because no runs means no blank ones.
  EXPECT_GE(drawn.runs.size(), 10u);
  EXPECT_TRUE(drawn.blank.empty()) << drawn.blank.size() << " runs left no ink";
  // One run above 30 is enough; a heading drawn at body size would leave none.
  EXPECT_TRUE(std::ranges::any_of(drawn.runs, [](const ui::GlyphRun& r) { return r.font_size > 30; }));
}

// The bar belongs on the left edge alone, so the midpoint of each of the four edges is sampled.
TEST_P(ShellPartsRender, QuoteBarLeavesTheOtherEdgesBare) {
  auto t = theme();
  auto p = window::preview::Preview::open("> Quoted words stay\n> in italics.");
  harness::Harness h(
      [&] {
        view_parts::MarkdownBuilder b{t, 19, 33};
        // The 20 px padding leaves page colour around the quote, and the "quote" wrapper gives its
        // box an id to look up. Both source lines form one block, the root's first child.
        return ui::AnyElement(ui::div()
                                  .size_full()
                                  .flex_col()
                                  .p(ui::px(20))
                                  .bg(t.background)
                                  .child(ui::div().id("quote").flex_col().child(*b.block(p.root.children[0]))));
      },
      {400, 160}, std::make_shared<ui::QtTextSystem>());
  QImage image = h.png("quote" + suffix(), t.background);
  auto quote = h.bounds({"quote"});
  ASSERT_TRUE(quote);
  const float left = quote->origin.x, top = quote->origin.y;
  const float right = left + quote->size.width, bottom = top + quote->size.height;
  // Half a pixel in falls within the first column: with the box starting at x 20, this reads 20.5.
  expect_pixel(image, {left + 0.5f, (top + bottom) / 2}, t.faint);
  expect_pixel(image, {(left + right) / 2, top}, t.background);
  // The bottom and right coordinates lie just past the box, so half a pixel is taken off to read
  // its last row and column.
  expect_pixel(image, {(left + right) / 2, bottom - 0.5f}, t.background);
  expect_pixel(image, {right - 0.5f, (top + bottom) / 2}, t.background);
}

// Runs each of the four tests once per palette, eight in all; without it no test body here would
// run.
INSTANTIATE_TEST_SUITE_P(Palettes, ShellPartsRender,
                         testing::Values(ui::WindowAppearance::Light, ui::WindowAppearance::Dark));

}  // namespace
}  // namespace window
