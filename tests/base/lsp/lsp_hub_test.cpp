// The language-feature hub: decoding semantic tokens, converting colours and positions, the per-frame token query,
// and the debounced refresh of both cached results after edits.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/input/editor/highlighting.h"
#include "base/input/editor/lsp_state/document_colors.h"
#include "base/input/editor/lsp_state/lsp.h"
#include "base/input/editor/lsp_state/positions.h"
#include "base/input/editor/lsp_state/semantic_tokens.h"
#include "tests/base/lsp/scripted_providers.h"
#include "tests/support/input_harness.h"

namespace {

using namespace lsp_test;
using base::input::ByteRange;
using input_test::RangeEdit;

// Resolves "A" and "B"; nothing else.
struct TwoStyles : base::input::highlighting::HighlightStyleResolver {
  std::optional<ui::HighlightStyle> style(std::string_view name) const override {
    if (name != "A" && name != "B") return std::nullopt;
    ui::HighlightStyle s;
    s.color = name == "A" ? ui::rgb(0xFF0000) : ui::rgb(0x0000FF);
    return s;
  }
};

TEST(SemanticTokensTest, DecodesRelativeTokensAndSkipsUnknownTypes) {
  const SemanticTokensLegend legend{{"A", "B"}, {}};
  const SemanticTokenList decoded =
      decode_semantic_tokens(SemanticTokens{std::nullopt, {0, 2, 3, 0, 0, 0, 4, 2, 1, 0, 2, 1, 5, 0, 0}}, legend);
  ASSERT_EQ(decoded.size(), 3u);
  EXPECT_EQ(decoded[0], (std::pair{Range{{0, 2}, {0, 5}}, base::SharedString("A")}));
  EXPECT_EQ(decoded[1], (std::pair{Range{{0, 6}, {0, 8}}, base::SharedString("B")}));
  EXPECT_EQ(decoded[2], (std::pair{Range{{2, 1}, {2, 6}}, base::SharedString("A")}));

  // A token of type 7 yields nothing, but the next one still counts from it.
  const SemanticTokenList skipped =
      decode_semantic_tokens(SemanticTokens{std::nullopt, {0, 3, 1, 7, 0, 0, 2, 1, 1, 0}}, legend);
  ASSERT_EQ(skipped.size(), 1u);
  // 3 + 2 = 5: had the skipped token not moved the base, this would start at 2.
  EXPECT_EQ(skipped[0].first, (Range{{0, 5}, {0, 6}}));
}

TEST(DocumentColorsTest, RgbaBecomesHsla) {
  EXPECT_EQ(rgba_to_hsla({1, 0, 0, 1}), (ui::Hsla{0, 1, 0.5f, 1}));
  // Hue is a fraction of a full turn, so blue's 240 degrees become 2/3, and alpha passes through
  // unchanged. White has equal channels, which leaves hue and saturation at 0.
  const ui::Hsla blue = rgba_to_hsla({0, 0, 1, 0.5f});
  EXPECT_FLOAT_EQ(blue.h, 2.0f / 3);
  EXPECT_FLOAT_EQ(blue.s, 1);
  EXPECT_FLOAT_EQ(blue.l, 0.5f);
  EXPECT_FLOAT_EQ(blue.a, 0.5f);
  EXPECT_EQ(rgba_to_hsla({1, 1, 1, 1}), (ui::Hsla{0, 0, 1, 1}));
}

TEST(PositionsTest, CharactersCountUtf16Units) {
  // "é" is two bytes and one unit; the emoji four bytes and two units.
  const rope::Rope text("aé😀b\nx");
  struct Case {
    std::size_t offset;
    Position position;
  };
  // Bytes and units part ways at "é": the emoji starts at byte 3 and unit 2 and ends at byte 7 and
  // unit 4. One table checks both directions, so these positions must round-trip.
  for (const Case& c : {Case{0, {0, 0}}, Case{1, {0, 1}}, Case{3, {0, 2}}, Case{7, {0, 4}}, Case{8, {0, 5}},
                        Case{9, {1, 0}}, Case{10, {1, 1}}}) {
    EXPECT_EQ(offset_to_position(text, c.offset), c.position) << c.offset;
    EXPECT_EQ(position_to_offset(text, c.position), c.offset) << c.offset;
  }
  EXPECT_EQ(position_to_offset(text, {0, 3}), 3u) << "between the units of a pair: the character's start";
  EXPECT_EQ(position_to_offset(text, {0, 40}), 8u) << "past the line's end: its end";
  EXPECT_EQ(position_to_offset(text, {5, 0}), text.len()) << "past the last line: the text's end";

  // The cursor for many positions answers the same, in any order.
  PositionCursor cursor(text);
  for (const Position p : {Position{0, 0}, Position{0, 3}, Position{0, 4}, Position{0, 40}, Position{0, 1},
                           Position{1, 1}, Position{0, 5}, Position{5, 0}, Position{1, 0}}) {
    EXPECT_EQ(cursor.offset(p), position_to_offset(text, p)) << p.line << ":" << p.character;
  }
}

TEST(SemanticTokensForRangeTest, KeepsTokensInsideTheRangeThatHaveAStyle) {
  const rope::Rope text("alpha beta gamma\ndelta eps\n");
  Lsp hub;
  const TwoStyles styles;
  EXPECT_TRUE(hub.semantic_tokens_for_range(text, {0, text.len()}, styles).empty());
  hub.semantic_tokens = {
      {Range{{0, 0}, {0, 5}}, "A"},   {Range{{0, 6}, {0, 10}}, "B"}, {Range{{0, 11}, {0, 11}}, "A"},
      {Range{{0, 11}, {0, 16}}, "C"}, {Range{{1, 0}, {1, 5}}, "A"},
  };
  const auto all = hub.semantic_tokens_for_range(text, {0, text.len()}, styles);
  ASSERT_EQ(all.size(), 3u) << "an empty token and one without a style are left out";
  EXPECT_EQ(all[0].first, (ByteRange{0, 5}));
  EXPECT_EQ(all[1].first, (ByteRange{6, 10}));
  // The second line starts at byte 17, after the 16 bytes of the first and its line break, so
  // columns 0 to 5 become 17 to 22.
  EXPECT_EQ(all[2].first, (ByteRange{17, 22}));

  // Touching the range is not enough: [0, 5) ends at 5 and [17, 22) starts at 17. The "C" token
  // lies inside but has no style.
  const auto middle = hub.semantic_tokens_for_range(text, {5, 17}, styles);
  ASSERT_EQ(middle.size(), 1u) << "a token ending at the start or starting at the end is outside";
  EXPECT_EQ(middle[0].first, (ByteRange{6, 10}));
}

// An editor with one scripted colour and one scripted token. The fixture keeps its own pointers to
// the providers, so a test can read what they were asked and change their answers after install().
struct HubFixture : input_test::EditorHarness {
  std::shared_ptr<ScriptedColors> colors = std::make_shared<ScriptedColors>();
  std::shared_ptr<ScriptedSemanticTokens> tokens = std::make_shared<ScriptedSemanticTokens>();
  int notifications = 0;
  ui::Subscription counter = cx.app().observe_entity(input.entity_id(), [this](ui::App&) { ++notifications; });

  HubFixture() {
    colors->colors = {ColorInformation{Range{{0, 0}, {0, 3}}, Color{1, 0, 0, 1}}};
    tokens->names = {{"A"}, {}};
    tokens->data = {0, 0, 3, 0, 0};
  }
  // Installing edits no text; the tests type afterwards, and that edit starts the delay.
  void install() {
    update([&](State& s, Cx&) {
      s.extras.lsp.document_color_provider = colors;
      s.extras.lsp.semantic_tokens_provider = tokens;
    });
  }
  // An empty range at the text's end makes the replacement an insertion, and it takes the edit
  // path that schedules the refresh.
  void type_at_end(std::string_view t) {
    update([&](State& s, Cx& c) {
      s.replace_text_in_ranges({RangeEdit{{s.text.len(), s.text.len()}, std::string(t)}}, window, c);
    });
  }
  // Moving the clock makes timers due; the tasks they wake must then run before the state is read.
  void wait(int ms) {
    cx.advance_clock(std::chrono::milliseconds(ms));
    cx.run_until_parked();
  }
};

TEST(LspRefreshTest, WithoutProvidersNothingIsAskedOrKept) {
  HubFixture f;
  f.set_text("abc");
  f.wait(500);
  EXPECT_TRUE(f.state().extras.lsp.document_colors.empty());
  EXPECT_TRUE(f.state().extras.lsp.semantic_tokens.empty());
  EXPECT_TRUE(f.state().extras.lsp.document_colors_task.is_finished());
  EXPECT_TRUE(f.state().extras.lsp.semantic_tokens_task.is_finished());
}

TEST(LspRefreshTest, EditsWithinTheDelayAskOnceWithTheLatestText) {
  HubFixture f;
  f.install();
  f.type_at_end("abc");
  f.wait(50);
  f.type_at_end("d");
  // The second edit, at 50 ms, restarts the 100 ms delay: at 149 ms nothing has been asked, though
  // the first edit's delay would have ended at 100, and at 150 ms one request carries both edits.
  f.wait(99);
  EXPECT_TRUE(f.colors->asked.empty());
  f.wait(1);
  EXPECT_EQ(f.colors->asked, std::vector<std::string>{"abcd"});
  EXPECT_EQ(f.tokens->asked, std::vector<std::string>{"abcd"});
  ASSERT_EQ(f.state().extras.lsp.document_colors.size(), 1u);
  EXPECT_EQ(f.state().extras.lsp.document_colors[0].second, (ui::Hsla{0, 1, 0.5f, 1}));
  ASSERT_EQ(f.state().extras.lsp.semantic_tokens.size(), 1u);

  // The same answers again change nothing and redraw nothing.
  f.type_at_end("e");
  // Read after typing, as the edit itself may notify; the comparison then covers the refresh
  // alone. The second entry in asked proves that the refresh did run.
  const int before = f.notifications;
  f.wait(100);
  EXPECT_EQ(f.colors->asked.size(), 2u);
  EXPECT_EQ(f.notifications, before);

  // A failed refresh keeps what was there.
  f.colors->fail = true;
  f.type_at_end("f");
  f.wait(100);
  EXPECT_EQ(f.state().extras.lsp.document_colors.size(), 1u);

  f.update([](auto& s, auto&) { s.extras.lsp.reset(); });
  EXPECT_TRUE(f.state().extras.lsp.document_colors.empty());
  EXPECT_TRUE(f.state().extras.lsp.semantic_tokens.empty());
}

TEST(LspRefreshTest, ComposingTextDropsTheCachedResultsAndRefreshesAfresh) {
  HubFixture f;
  f.install();
  f.type_at_end("abc");
  f.wait(100);
  ASSERT_EQ(f.state().extras.lsp.document_colors.size(), 1u);
  f.update([&](auto& s, auto& c) {
    base::input::state::replace_and_mark_text_in_range(s, std::nullopt, "k", std::nullopt, f.window, c);
  });
  // Checked before the clock moves, so the results go with the composition itself and not through
  // the later refresh.
  EXPECT_TRUE(f.state().extras.lsp.document_colors.empty());
  EXPECT_TRUE(f.state().extras.lsp.semantic_tokens.empty());
  f.wait(100);
  EXPECT_EQ(f.colors->asked.back(), "abck");
  EXPECT_EQ(f.state().extras.lsp.document_colors.size(), 1u);
}

TEST(LspRefreshTest, TenThousandColoursAreKeptOneMoreIsIgnored) {
  for (const std::size_t n : {std::size_t{10000}, std::size_t{10001}}) {
    HubFixture f;
    // The copies share one range and still count singly. One past the limit drops the whole answer
    // instead of cutting it to 10000, hence the 0.
    f.colors->colors.assign(n, ColorInformation{Range{{0, 0}, {0, 1}}, Color{0, 1, 0, 1}});
    f.install();
    f.type_at_end("x");
    f.wait(100);
    EXPECT_EQ(f.state().extras.lsp.document_colors.size(), n == 10000 ? n : 0u) << n;
  }
}

}  // namespace
