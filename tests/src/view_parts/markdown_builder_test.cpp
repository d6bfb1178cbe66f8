#include "src/view_parts/markdown_builder.h"

#include <gtest/gtest.h>

#include "src/document/syntax.h"
#include "tests/src/window/element_harness.h"
#include "tests/support/themes.h"
#include "ui/element/text.h"
#include "ui/platform.h"

namespace view_parts {
namespace {

using ui::HighlightStyle;

using test_themes::LIGHT;

// The tree of `markdown`, or an empty root when the parser fails.
markdown::Node tree(std::string_view markdown) {
  auto parsed = document::ast(markdown);
  return parsed ? std::move(*parsed) : markdown::Node(markdown::NodeType::Root, 0, 0);
}

struct Flat {
  std::string text;
  std::vector<ui::Highlight> highlights;
  std::vector<Link> links;
};

// The first block's inline content of `markdown`, flattened.
Flat flat(std::string_view markdown) {
  markdown::Node root = tree(markdown);
  MarkdownBuilder b{LIGHT};
  Flat out;
  if (!root.children.empty()) b.flatten(root.children[0].children, {}, out.text, out.highlights, out.links);
  return out;
}

// Highlight styles with one part set.
HighlightStyle bold() {
  HighlightStyle s;
  s.font_weight = ui::FONT_WEIGHT_BOLD;
  return s;
}
HighlightStyle italic() {
  HighlightStyle s;
  s.font_style = ui::FontStyle::Italic;
  return s;
}
HighlightStyle struck() {
  HighlightStyle s;
  s.strikethrough = ui::StrikethroughStyle{LIGHT.muted, 1};
  return s;
}
HighlightStyle on_border() {
  HighlightStyle s;
  s.background_color = LIGHT.border;
  return s;
}
HighlightStyle muted() {
  HighlightStyle s;
  s.color = LIGHT.muted;
  return s;
}
HighlightStyle link() {
  HighlightStyle s;
  s.color = LIGHT.accent;
  s.underline = ui::UnderlineStyle{LIGHT.accent, 1, false};
  return s;
}

TEST(MarkdownFlatten, InlineNodesBecomeOneTextWithRunsAndLinks) {
  HighlightStyle bold_link = link();
  bold_link.font_weight = ui::FONT_WEIGHT_BOLD;
  struct Case {
    std::string markdown;
    std::string text;
    std::vector<ui::Highlight> highlights;
    std::vector<Link> links;
  } cases[] = {
      {"plain words", "plain words", {}, {}},
      {"**a** b", "a b", {{0, 1, bold()}}, {}},
      {"*a*", "a", {{0, 1, italic()}}, {}},
      {"~~a~~", "a", {{0, 1, struck()}}, {}},
      {"x `c` y", "x c y", {{2, 3, on_border()}}, {}},
      {"![the alt](pic.png)", "the alt", {{0, 7, muted()}}, {}},
      {"a  \nb", "a\nb", {}, {}},
      // Text values are appended as they are: a line break in a text or an image's alternative text stays.
      {"stay\nin", "stay\nin", {}, {}},
      {"*stay*\n*in*", "stay\nin", {{0, 4, italic()}, {5, 7, italic()}}, {}},
      {"![two\nlines](p.png)", "two\nlines", {{0, 9, muted()}}, {}},
      {"[go](https://e.org)", "go", {{0, 2, link()}}, {{0, 2, "https://e.org"}}},
      {"[**b**](u)", "b", {{0, 1, bold_link}}, {{0, 1, "u"}}},
      {"[](u) x", " x", {}, {}},                              // no text: no click range
      {"[t][r]\n\n[r]: https://e.org", "t", {}, {}},          // a reference link shows plain text
      {"a ![i][r] b\n\n[r]: https://e.org", "a  b", {}, {}},  // an image reference shows nothing
      {"a <b>x</b>", "a x", {}, {}},                          // inline HTML is dropped
  };
  for (const auto& c : cases) {
    Flat f = flat(c.markdown);
    EXPECT_EQ(f.text, c.text) << c.markdown;
    EXPECT_EQ(f.highlights, c.highlights) << c.markdown;
    EXPECT_EQ(f.links, c.links) << c.markdown;
  }
}

// Draws the blocks of `markdown` in a column, as the preview does.
struct Drawn {
  markdown::Node root;
  harness::Harness h;
  explicit Drawn(std::string_view markdown, ui::Size size = {700, 800})
      : root(tree(markdown)),
        h(
            [this] {
              MarkdownBuilder b{LIGHT, 19, 33};
              return ui::AnyElement(ui::div()
                                        .id("column")
                                        .flex_col()
                                        .gap(ui::px(16.5f))
                                        .w(ui::percent(100))
                                        .children(b.blocks(root.children)));
            },
            size) {}
};

TEST(MarkdownBlocks, ListMarkersCountFromTheStartAndShowTaskBoxes) {
  Drawn d("3. a\n4. b\n5. c\n\n- [x] done\n- [ ] todo\n\n1. [x] boxed\n\n- dot\n");
  EXPECT_EQ(d.h.text_line(), "3.|a|4.|b|5.|c|☑|done|☐|todo|☑|boxed|•|dot|");
  EXPECT_EQ(d.h.find_text("3.")->color, LIGHT.muted);
  EXPECT_EQ(d.h.find_text("☐")->color, LIGHT.muted);
  EXPECT_EQ(d.h.find_text("☑")->color, LIGHT.accent);
  EXPECT_EQ(d.h.find_text("•")->color, LIGHT.accent);
  // The marker cell is right-aligned and at least 1.1 × the text size wide: "3." ends where "•" ends.
  auto three = d.h.find_text("3.");
  auto dot = d.h.find_text("•");
  EXPECT_FLOAT_EQ(three->origin.x + 20, dot->origin.x + 10);
}

TEST(MarkdownBlocks, HeadingsScaleCodeKeepsEmptyLinesTablesAndSkippedKinds) {
  Drawn d(
      "---\ntitle: x\n---\n# One\n\n#### Four\n\n<div>html</div>\n\n```\na\n\nb\n```\n\n"
      "| h1 | h2 |\n|---|---|\n| c1 | c2 |\n\n***\n\nend[^1]\n\n[^1]: note\n");
  EXPECT_EQ(d.h.text_line(), "One|Four|a|b|h1|h2|c1|c2|end|");
  EXPECT_FLOAT_EQ(d.h.find_text("One")->font_size, 19 * 1.7f);
  EXPECT_FLOAT_EQ(d.h.find_text("Four")->font_size, 19);
  EXPECT_FLOAT_EQ(d.h.find_text("a")->font_size, 19 * 0.8f);
  EXPECT_FLOAT_EQ(d.h.find_text("b")->origin.y - d.h.find_text("a")->origin.y, 2 * 19 * 1.2f);
  EXPECT_FLOAT_EQ(d.h.find_text("h1")->font_size, 19 * 0.9f);
}

TEST(MarkdownBlocks, LinksOpenOnlyWhenPressAndReleaseFallInThem) {
  Drawn d("see [one](https://one.example) and [two](https://two.example)");
  auto line = d.h.find_text("see");
  ASSERT_TRUE(line);
  // Every character is 10 px wide in the monospace system: "one" spans 40..70, "two" 120..150.
  ui::Point in_one{line->origin.x + 45, line->origin.y - 5};
  ui::Point in_two{line->origin.x + 125, line->origin.y - 5};
  d.h.event(ui::MouseDownEvent{ui::MouseButton::Left, in_one, {}, 1});
  d.h.event(ui::MouseUpEvent{ui::MouseButton::Left, in_two, {}, 1});
  EXPECT_TRUE(d.h.cx().platform().opened_urls().empty());
  d.h.click(in_two);
  d.h.click(in_one);
  EXPECT_EQ(d.h.cx().platform().opened_urls(),
            (std::vector<std::string>{"https://two.example", "https://one.example"}));
  EXPECT_TRUE(d.h.has({"column", ui::ElementId("link", 0)}));
}

TEST(MarkdownBlocks, EveryInlineTextTakesAnIdNumber) {
  markdown::Node root = tree("plain\n\n[a](u)\n\n- x\n- [b](v)\n");
  MarkdownBuilder b{LIGHT};
  auto blocks = b.blocks(root.children);
  EXPECT_EQ(blocks.size(), 3u);
  EXPECT_EQ(b.next_id, 4u);  // plain, the link paragraph, and one per list item
}

}  // namespace
}  // namespace view_parts
