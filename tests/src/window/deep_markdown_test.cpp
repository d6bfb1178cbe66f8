// Texts nested 20,000 levels deep (quotes, lists, emphasis and links) pasted into the root view, opened in the
// preview and shown as a model's formatted feedback: nothing runs out of stack, and the innermost words show.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/editing_view/editing_view.h"
#include "src/shell/app_actions.h"
#include "src/window/keldo_writer.h"
#include "src/window/preview.h"
#include "tests/src/window/element_harness.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "tests/support/themes.h"

namespace {

using shell_test::Shell;

constexpr std::size_t DEPTH = 20000;

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Each text with the words its innermost level shows.
const std::vector<std::pair<std::string, std::string>>& deep_texts() {
  static const std::vector<std::pair<std::string, std::string>> texts = {
      {repeat("> ", DEPTH) + "deepest", "deepest"},
      {repeat(">", DEPTH) + " deepest\n" + repeat(">", DEPTH) + " again", "deepest again"},
      {repeat("- ", DEPTH) + "deepest", "deepest"},
      {repeat("> 1. ", DEPTH) + "deepest\n\n> after", "deepest"},
      {repeat("*", DEPTH) + "deepest" + repeat("*", DEPTH), "deepest"},
      {repeat("~~**", DEPTH) + "deepest" + repeat("**~~", DEPTH), "deepest"},
      {repeat("[", DEPTH) + "deepest" + repeat("](u)", DEPTH), "deepest"},
  };
  return texts;
}

TEST(DeepMarkdown, APastedTextIsMarkedAndOpensInThePreview) {
  for (const auto& [text, shown] : deep_texts()) {
    Shell shell;
    shell.set_text(text);
    shell.draw();
    EXPECT_FALSE(shell.entries(shell.view().marks().syntax_marks).empty()) << text.substr(0, 12);
    shell.act(app_actions::TogglePreview{});
    ASSERT_TRUE(shell.view().preview) << text.substr(0, 12);
    EXPECT_NE(shell.drawn_text().find(shown.substr(0, shown.find(' '))), std::string::npos) << text.substr(0, 12);
  }
}

TEST(DeepMarkdown, AModelsReplyShowsAsFormattedFeedback) {
  Shell shell;
  for (const auto& [text, shown] : deep_texts()) {
    harness::Harness h(
        [&] { return shell.view().editing().read(shell.cx.app()).formatted_feedback(text, 17, 28); }, {900, 700});
    EXPECT_NE(h.text_line().find(shown.substr(0, shown.find(' '))), std::string::npos) << text.substr(0, 12);
  }
}

TEST(DeepMarkdown, BelowTheNestingLimitBlocksAreDrawnOneAfterTheOther) {
  // Every paragraph keeps its text and order, however deep it sits; the element tree stays shallow.
  std::string text;
  for (std::size_t level = 1; level <= 40; ++level) text += repeat("> ", level) + "p" + std::to_string(level) + "\n\n";
  text += repeat("- ", 40) + "item\n\n" + repeat("> ", 3) + "```\ncode\n```\n";
  preview::Preview p = preview::Preview::open(text);
  harness::Harness h(
      [&] {
        preview::Builder b{test_themes::LIGHT, 19, 33};
        return ui::AnyElement(ui::div().flex_col().w(ui::percent(100)).children(b.blocks(p.root.children)));
      },
      {1400, 4000});
  std::string expected;
  for (std::size_t level = 1; level <= 40; ++level) expected += "p" + std::to_string(level) + "|";
  EXPECT_EQ(h.text_line(), expected + repeat("•|", preview::Builder::MAX_NESTING) + "item|code|");
  // The deep paragraphs line up with the deepest nested one.
  const auto at_limit = h.find_text("p" + std::to_string(preview::Builder::MAX_NESTING));
  ASSERT_TRUE(at_limit);
  EXPECT_FLOAT_EQ(h.find_text("p40")->origin.x, at_limit->origin.x);
  EXPECT_GT(at_limit->origin.x, h.find_text("p1")->origin.x);
}

TEST(DeepMarkdown, InlineNestingFlattensWithEveryStyleAndLink) {
  preview::Preview p = preview::Preview::open(repeat("[**", DEPTH) + "x" + repeat("**](u)", DEPTH));
  preview::Builder b{test_themes::LIGHT};
  std::string text;
  std::vector<ui::Highlight> highlights;
  std::vector<preview::Link> links;
  ASSERT_FALSE(p.root.children.empty());
  b.flatten(p.root.children[0].children, {}, text, highlights, links);
  // Only the innermost bracket makes a link (a link holds no link); its bold text is "x".
  EXPECT_EQ(text, repeat("[", DEPTH - 1) + "x" + repeat("](u)", DEPTH - 1));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], (preview::Link{DEPTH - 1, DEPTH, "u"}));
}

}  // namespace
