/*
 * Checks the footer from its wording to its layout: plain functions give the count line, the
 * chips, the model line and the splitting into rows, and the rendering tests draw the whole footer
 * from one FooterInputs. The expected positions rest on the harness's window, 700 × 500 unless a
 * test passes another size, and on glyphs 10 px wide. The harness is given a lambda that refers to
 * the inputs, so they are declared before it.
 */
#include "src/window/footer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "tests/src/window/element_harness.h"
#include "tests/support/themes.h"
#include "ui/platform.h"

namespace window {
namespace {

using test_themes::LIGHT;

using Field = std::uint64_t Counts::*;
// Fields left out keep the defaults of Counts, so a test names just the counts it is about. Only
// members of type uint64_t can be listed, and one listed twice takes the later value.
Counts with(std::initializer_list<std::pair<Field, std::uint64_t>> values) {
  Counts c;
  for (auto [field, value] : values) c.*field = value;
  return c;
}

// Reading time goes by 250 words a minute: 375 words take 90 seconds, 1:30, and 1234 take about
// 296, 4:56. The paragraphs come from `lines`, zero takes the plural, and with nothing counted the
// line stops after the words.
TEST(Footer, CountLine) {
  struct Case {
    Counts counts;
    std::string expected;
  } cases[] = {
      {{}, "0 words"},
      {with({{&Counts::words, 1}, {&Counts::sentences, 1}, {&Counts::characters, 5}, {&Counts::lines, 1}}),
       "1 word   ·   1 sentence · 1 paragraph · 5 characters   ·   0:00 reading"},
      {with({{&Counts::words, 375}, {&Counts::sentences, 20}, {&Counts::characters, 2000}, {&Counts::lines, 4}}),
       "375 words   ·   20 sentences · 4 paragraphs · 2000 characters   ·   1:30 reading"},
      {with({{&Counts::words, 1234}}), "1234 words   ·   0 sentences · 0 paragraphs · 0 characters   ·   4:56 reading"},
  };
  for (const auto& c : cases) EXPECT_EQ(count_line(c.counts), c.expected);
}

// A count of zero gives no chip. The adverb aim is a third of `lines`, so 4 / 3 = 1.33 gives 1 and
// no lines give 0; the passive aim is a fifth of `sentences`, so 12 / 5 = 2.4 gives 2. The other
// categories carry no aim.
TEST(Footer, ChipsShowNonZeroCategoriesWithAims) {
  struct Case {
    Counts counts;
    std::vector<std::string> labels;
  } cases[] = {
      {{}, {}},
      {with({{&Counts::adverbs_and_hedges, 2}, {&Counts::lines, 4}}), {"2 adverbs / hedges · aim ≤1"}},
      // 5 / 3 = 1.67 rounds up
      {with({{&Counts::adverbs_and_hedges, 2}, {&Counts::lines, 5}}), {"2 adverbs / hedges · aim ≤2"}},
      {with({{&Counts::adverbs_and_hedges, 1}, {&Counts::lines, 0}}), {"1 adverb / hedge · aim ≤0"}},
      {with({{&Counts::passives, 1}, {&Counts::sentences, 12}}), {"1 passive · aim ≤2"}},
      {with({{&Counts::passives, 3}, {&Counts::sentences, 25}}), {"3 passives · aim ≤5"}},
      {with({{&Counts::hard_sentences, 1},
             {&Counts::very_hard_sentences, 2},
             {&Counts::simpler_alternatives, 1},
             {&Counts::weakeners, 4},
             {&Counts::style_issues, 1},
             {&Counts::terms_to_fix, 2}}),
       {"1 long sentence", "2 very long sentences", "1 simpler alternative", "4 weakeners", "1 style issue",
        "2 terms to fix"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> labels;
    for (const auto& chip : footer_chips(c.counts, LIGHT)) labels.push_back(chip.label);
    EXPECT_EQ(labels, c.labels);
  }
  // Aims round half away from zero: 7.5 → 8 passives.
  EXPECT_EQ(footer_chips(with({{&Counts::passives, 1}, {&Counts::sentences, 38}}), LIGHT)[0].label,
            "1 passive · aim ≤8");
  auto chips = footer_chips(
      with({{&Counts::hard_sentences, 1}, {&Counts::adverbs_and_hedges, 1}, {&Counts::terms_to_fix, 1}}), LIGHT);
  ASSERT_EQ(chips.size(), 3u);
  EXPECT_EQ(chips[0].color, LIGHT.mark_hard);
  EXPECT_EQ(chips[1].color, LIGHT.accent);
  EXPECT_EQ(chips[2].color, LIGHT.mark_term);
}

TEST(Footer, ModelLineNamesTheChosenModel) {
  EXPECT_EQ(model_line(settings::Model::system()), "Editing model: On-device system model");
  // The line shows the second field, “Tiny 1B”, not the first.
  static const models::LocalModel tiny{"tiny", "Tiny 1B", "", "", "", "", "", "", 0, 0, {}};
  EXPECT_EQ(model_line(settings::Model::local(tiny)), "Editing model: Tiny 1B");
}

TEST(Footer, ContentShowsOnlyWhileThePointerRestsOnIt) {
  FooterInputs in{with({{&Counts::adverbs_and_hedges, 2},
                        {&Counts::words, 10},
                        {&Counts::sentences, 2},
                        {&Counts::characters, 50},
                        {&Counts::lines, 4}}),
                  "Editing model: Tiny", "Checking writing …", false};
  harness::Harness h([&] {
    return ui::AnyElement(
        ui::div().size_full().flex_col().justify(ui::JustifyContent::End).child(footer(in, LIGHT, 1)));
  });
  auto box = h.bounds({"footer"});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->size.width, 700);
  EXPECT_GE(box->size.height, 56);
  auto counts = h.find_text("10 words");
  ASSERT_TRUE(counts);
  // Hidden text is still laid out and drawn, at opacity 0, so find_text finds it with or without
  // the pointer and only the opacity tells the two states apart.
  EXPECT_EQ(counts->opacity, 0);
  EXPECT_EQ(counts->color, LIGHT.muted);
  EXPECT_EQ(counts->font_size, 12);
  EXPECT_EQ(h.find_text("Editing model: Tiny")->font_size, 11);
  EXPECT_TRUE(h.find_text("2 adverbs / hedges · aim ≤1"));
  EXPECT_EQ(h.find_text("Checking writing")->font_size, 11);
  EXPECT_FALSE(h.has({"footer", "review-status"}));

  h.move({350, box->origin.y + 5});
  EXPECT_EQ(h.find_text("10 words")->opacity, 1);
  h.move({350, 10});
  EXPECT_EQ(h.find_text("10 words")->opacity, 0);
}

TEST(Footer, CountItemsWrapOnlyBetweenThemAndLeaveTheSeparatorOut) {
  // The separator at index i stands between items i and i + 1, so there is one fewer than items.
  // In bytes the whole line measures 2 + 4 + 3 + 3 + 1 = 13 and fits a box of exactly 13; at 12
  // the last item moves down and its “ - ” is dropped. At 8 the first two, 9 together, part, and
  // “bbb - c” takes 7.
  const Separated line{{"aa", "bbb", "c"}, {" · ", " - "}};
  auto bytes = [](std::string_view s) { return static_cast<float>(s.size()); };  // "·" is two
  struct Case {
    float width;
    std::vector<std::string> rows;
  } cases[] = {
      {100, {"aa · bbb - c"}}, {13, {"aa · bbb - c"}},  {12, {"aa · bbb", "c"}}, {9, {"aa · bbb", "c"}},
      {8, {"aa", "bbb - c"}},  {2, {"aa", "bbb", "c"}},  // an item wider than the box takes a row of its own
      {0, {"aa", "bbb", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(separated_rows(line, c.width, bytes), c.rows) << c.width;
}

TEST(Footer, EveryRowOfTheCountsIsCentredAndNoneEndsInASeparator) {
  // 80 characters of 10 px each in a window 480 px wide.
  FooterInputs in{
      with({{&Counts::words, 375}, {&Counts::sentences, 20}, {&Counts::characters, 2000}, {&Counts::lines, 4}}),
      "Editing model: Tiny", std::nullopt};
  // The first three items take 43 characters, 430 px; the fourth with its separator would make
  // 610, so it begins a second row, 340 px long.
  harness::Harness h([&] { return ui::AnyElement(footer(in, LIGHT, 1)); }, {480, 400});
  std::vector<std::string> rows;
  for (const auto& seen : h.texts()) {
    // Size 12 picks out the rows of counts; the model line is 11.
    if (seen.font_size != 12) continue;
    rows.push_back(seen.text);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so leaving them out counts “·” once.
    const auto glyphs = std::count_if(seen.text.begin(), seen.text.end(), [](char b) { return (b & 0xC0) != 0x80; });
    const float width = 10.0f * static_cast<float>(glyphs);
    EXPECT_FLOAT_EQ(seen.origin.x + width / 2, 240) << seen.text;
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"375 words   ·   20 sentences · 4 paragraphs",
                                            "2000 characters   ·   1:30 reading"}));
  const auto model = h.find_text("Editing model: Tiny");
  ASSERT_TRUE(model);
  EXPECT_FLOAT_EQ(model->origin.x + 10.0f * 19 / 2, 240);
}

TEST(Footer, ABandLowerThanItsLinesCutsThemBelowTheFirst) {
  // The last input, 50, is the band's height in pixels and is not multiplied by the zoom of 2.
  FooterInputs in{with({{&Counts::words, 10}, {&Counts::passives, 2}}), "Editing model: Tiny", "Checking writing …",
                  false, 50};
  harness::Harness h([&] {
    return ui::AnyElement(
        ui::div().size_full().flex_col().justify(ui::JustifyContent::End).child(footer(in, LIGHT, 2)));
  });
  const auto box = h.bounds({"footer"});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->size.height, 50);
  EXPECT_EQ(ui::bottom(*box), 500);
  // The count line begins the band; what does not fit is masked at its bottom.
  const auto counts = h.find_text("10 words");
  ASSERT_TRUE(counts);
  EXPECT_GT(counts->origin.y, box->origin.y);
  EXPECT_LT(counts->origin.y, ui::bottom(*box));
  for (const auto& entry : h.renderer().scene().entries()) {
    if (!std::holds_alternative<ui::GlyphRun>(entry.primitive)) continue;
    // A glyph run without a mask could paint past the band, so each needs one that lies between
    // the band's top and bottom.
    ASSERT_TRUE(entry.mask);
    EXPECT_GE(entry.mask->bounds.origin.y, box->origin.y);
    EXPECT_LE(ui::bottom(entry.mask->bounds), ui::bottom(*box));
  }
}

TEST(Footer, ReviewSpinnerScalesWithZoomAndShowsOnlyWhileChecking) {
  // There is no status text, so the spinner depends on the last flag alone.
  FooterInputs in{{}, "", std::nullopt, true};
  harness::Harness h([&] { return ui::AnyElement(footer(in, LIGHT, 2)); });
  auto footer_box = h.bounds({"footer"});
  auto spin = h.bounds({"footer", "review-status"});
  ASSERT_TRUE(footer_box && spin);
  EXPECT_EQ(spin->size, (ui::Size{24, 24}));
  EXPECT_FLOAT_EQ(ui::right(*spin), ui::right(*footer_box) - 32);
  EXPECT_FLOAT_EQ(ui::bottom(*spin), ui::bottom(*footer_box) - 20);
  // Twice the 56 expected at zoom 1.
  EXPECT_GE(footer_box->size.height, 112);
  EXPECT_EQ(h.text_line(), "0 words|");  // an empty document: the words part alone
}

}  // namespace
}  // namespace window
