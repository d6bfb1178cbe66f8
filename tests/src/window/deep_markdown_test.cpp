// Texts nested 20,000 levels deep (quotes, lists, emphasis and links) pasted into the root view, opened in the
// preview and shown as a model's formatted feedback: nothing runs out of stack, and the innermost words show.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/document/syntax.h"
#include "src/editing/request.h"
#include "src/editing_view/edit_flow.h"
#include "src/editing_view/editing_view.h"
#include "src/shell/app_actions.h"
#include "src/view_parts/markdown_builder.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "src/window/preview.h"
#include "tests/src/window/element_harness.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "tests/support/themes.h"

namespace {

using shell_test::Shell;
using window::KeldoWriter;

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

// Whether the last frame drew `words`, whichever runs and rows they were cut into.
bool drew(const Shell& shell, std::string_view words) {
  std::string drawn;
  for (char c : shell.drawn_text())
    if (c != '|' && c != ' ' && c != '\n') drawn += c;
  std::string wanted;
  for (char c : words)
    if (c != ' ') wanted += c;
  return drawn.find(wanted) != std::string::npos;
}

TEST(DeepMarkdown, APastedTextIsMarkedAndOpensInThePreview) {
  for (const auto& [text, shown] : deep_texts()) {
    Shell shell;
    shell.set_text(text);
    shell.draw();
    EXPECT_FALSE(shell.entries(shell.view().marks().syntax_marks).empty()) << text.substr(0, 12);
    shell.act(window::TogglePreview{});
    ASSERT_TRUE(shell.view().preview) << text.substr(0, 12);
    EXPECT_TRUE(drew(shell, shown)) << text.substr(0, 12);
  }
}

TEST(DeepMarkdown, AModelsReplyShowsAsFormattedFeedback) {
  for (const auto& [text, shown] : deep_texts()) {
    Shell shell;
    editing_view::Suggester answers;
    answers.suggest = [&](const editing::Request&, const models::Cancellation&, const rewrite::OnText&) {
      return std::expected<rewrite::Suggested, std::string>(rewrite::Suggested{text, {}});
    };
    shell.cx.app().set_global(std::move(answers));
    shell.set_text("A short text to hear about.");
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) {
      v.open_editing(shell.window, c);
      v.editing().update(c.app(), [&](editing_view::EditingView& e, editing_view::EditingView::Cx& ec) {
        e.run_action(editing::EditKind::WritingFeedback, ec);
      });
    });
    shell.draw();
    const auto& edit = shell.view().editing().read(shell.cx.app());
    ASSERT_TRUE(edit.rewrite && edit.rewrite->suggestion.ready()) << text.substr(0, 12);
    EXPECT_TRUE(drew(shell, shown)) << text.substr(0, 12);
  }
}

TEST(DeepMarkdown, BelowTheNestingLimitBlocksAreDrawnOneAfterTheOther) {
  // Every paragraph keeps its text and order, however deep it sits; the element tree stays shallow.
  std::string text;
  for (std::size_t level = 1; level <= 40; ++level) text += repeat("> ", level) + "p" + std::to_string(level) + "\n\n";
  text += repeat("- ", 40) + "item\n\n" + repeat("> ", 3) + "```\ncode\n```\n";
  window::preview::Preview p = window::preview::Preview::open(text);
  harness::Harness h(
      [&] {
        view_parts::MarkdownBuilder b{test_themes::LIGHT, 19, 33};
        return ui::AnyElement(ui::div().flex_col().w(ui::percent(100)).children(b.blocks(p.root.children)));
      },
      {1400, 4000});
  std::string expected;
  for (std::size_t level = 1; level <= 40; ++level) expected += "p" + std::to_string(level) + "|";
  EXPECT_EQ(h.text_line(), expected + repeat("•|", view_parts::MarkdownBuilder::MAX_NESTING) + "item|code|");
  // The deep paragraphs line up with the deepest nested one.
  const auto at_limit = h.find_text("p" + std::to_string(view_parts::MarkdownBuilder::MAX_NESTING));
  ASSERT_TRUE(at_limit);
  EXPECT_FLOAT_EQ(h.find_text("p40")->origin.x, at_limit->origin.x);
  EXPECT_GT(at_limit->origin.x, h.find_text("p1")->origin.x);
}

TEST(DeepMarkdown, InlineNestingFlattensWithEveryStyleAndLink) {
  window::preview::Preview p = window::preview::Preview::open(repeat("[**", DEPTH) + "x" + repeat("**](u)", DEPTH));
  view_parts::MarkdownBuilder b{test_themes::LIGHT};
  std::string text;
  std::vector<ui::Highlight> highlights;
  std::vector<view_parts::Link> links;
  ASSERT_FALSE(p.root.children.empty());
  b.flatten(p.root.children[0].children, {}, text, highlights, links);
  // Only the innermost bracket makes a link (a link holds no link); its bold text is "x".
  EXPECT_EQ(text, repeat("[", DEPTH - 1) + "x" + repeat("](u)", DEPTH - 1));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], (view_parts::Link{DEPTH - 1, DEPTH, "u"}));
}

TEST(DeepMarkdown, AQuoteStaircaseTypedInKeepsAMarkerMarkALine) {
  // Line i opens i quotes: a mark for every ">" would lay tens of thousands of marks over 200 lines, made and
  // sorted again at each key. The marks after a letter typed at the end are those of the whole text read anew.
  constexpr std::size_t lines = 200;
  std::string text;
  for (std::size_t i = 1; i <= lines; ++i) text += repeat(">", i) + " quote " + std::to_string(i) + "\n";
  Shell shell;
  shell.set_text(text);
  shell.draw();
  EXPECT_LE(shell.entries(shell.view().marks().syntax_marks).size(), 6 * lines);
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.replace_text_in_ranges({{{e.text.len(), e.text.len()}, "x"}}, shell.window, c);
  });
  shell.cx.run_until_parked();
  shell.draw();
  std::vector<document::Range> marked;
  for (const auto& mark : shell.entries(shell.view().marks().syntax_marks)) marked.push_back(mark.range);
  std::vector<document::Range> spans;
  for (const document::Span& span : document::parse(text + "x").spans) spans.push_back({span.start, span.end});
  EXPECT_EQ(marked, spans);
  EXPECT_LE(marked.size(), 6 * lines);
}

}  // namespace
