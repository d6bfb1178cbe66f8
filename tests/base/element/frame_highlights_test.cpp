/*
 * Checks how styled byte ranges are built for the lines of a frame and layered into one list. The
 * first test passes a recording callback to highlight_lines, so it sees both which ranges are
 * asked for and which come back. The second feeds overlapping layers to compose_frame_highlights
 * and reads the winner at chosen offsets, and the last converts diagnostics to underlines. Ranges
 * are half-open byte offsets, and spans are compared in order.
 */
#include "base/input/element/frame_highlights.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/input/editor/diagnostics/diagnostic_highlights.h"
#include "lib/rope/rope.h"

namespace base::input::element {
namespace frame_highlights_test {

// Sets the text colour and leaves the underline unset, the reverse of underlined(), so a test can
// tell from the field which layer a style came from.
ui::HighlightStyle coloured(float hue) {
  ui::HighlightStyle style;
  style.color = ui::Hsla{hue, 1, 0.5f, 1};
  return style;
}

ui::HighlightStyle underlined(ui::Hsla colour) {
  ui::HighlightStyle style;
  style.underline = ui::UnderlineStyle{colour, 1, true};
  return style;
}

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// Drops the styles and keeps the order, so a comparison checks only where the spans begin and end.
Spans spans_of(const Highlights& highlights) {
  Spans out;
  for (const ui::Highlight& h : highlights) out.emplace_back(h.start, h.end);
  return out;
}

TEST(HighlightLines, GroupsConsecutiveLinesAndLeavesLongLinesPlain) {
  // Lines of 2 bytes, except line 3, which is one byte over the limit.
  const std::string long_line(MAX_HIGHLIGHTED_LINE + 1, 'x');
  // Each short line takes 3 bytes with its break, so the long line starts at byte 9 and l4 is 9 +
  // MAX_HIGHLIGHTED_LINE + 2. Expected ranges built on l4 follow the limit if it changes.
  const rope::Rope text("a0\na1\na2\n" + long_line + "\na4\na5\na6");
  const std::size_t l4 = text.line_start(4);
  struct Case {
    const char* what;
    std::vector<std::size_t> lines;
    bool editor;
    Spans asked;   // the ranges handed to the highlighter, one call each
    Spans ranges;  // every range highlighted, in order
  };
  const std::vector<Case> cases{
      {"one group takes its last line's break", {0, 1, 2}, true, {{0, 9}}, {{0, 9}}},
      {"a fold's gap ends a group", {0, 2}, true, {{0, 3}, {6, 9}}, {{0, 3}, {6, 9}}},
      {"a long line between two groups is plain",
       {1, 2, 3, 4},
       true,
       {{3, 9}, {l4, l4 + 3}},
       {{3, 9}, {9, l4}, {l4, l4 + 3}}},
      {"the last line has no break to take", {5, 6}, true, {{l4 + 3, text.len()}}, {{l4 + 3, text.len()}}},
      {"a one-line field's line ends with its text", {0}, false, {{0, 2}}, {{0, 2}}},
  };
  for (const Case& c : cases) {
    Spans asked;
    // The returned highlight covers exactly the range asked for, so any further span in the
    // result, such as {9, l4}, was added by highlight_lines itself.
    const SyntaxHighlights out = highlight_lines(text, c.lines, c.editor, [&](ByteRange range) {
      asked.emplace_back(range.start, range.end);
      return Highlights{{range.start, range.end, coloured(0.3f)}};
    });
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(spans_of(out.highlights), c.ranges) << c.what;
    Spans ranges;
    for (const ByteRange& r : out.ranges) ranges.emplace_back(r.start, r.end);
    EXPECT_EQ(ranges, c.ranges) << c.what;
  }
  // The long line carries no style.
  const SyntaxHighlights out =
      highlight_lines(text, std::vector<std::size_t>{3}, true, [](ByteRange) -> Highlights { return {}; });
  // Stops the test here on a wrong size, since the next line indexes the first element.
  ASSERT_EQ(out.highlights.size(), 1u);
  EXPECT_EQ(out.highlights[0].style, ui::HighlightStyle{});
}

TEST(ComposeFrameHighlights, LanguageStylesShowOnlyUnderAHighlighter) {
  const ui::Hsla red{0, 1, 0.5f, 1};
  const std::vector<decorations::TextDecoration> finding{{{6, 9}, underlined(ui::Hsla{0.5f, 1, 0.5f, 1})}};
  // Holds a pointer to the finding vector, which must therefore outlive every compose call below.
  const std::vector<const std::vector<decorations::TextDecoration>*> decorations{&finding};
  const std::vector<ByteRange> lines{{0, 11}};
  const ui::Highlight link{0, 2, coloured(0.7f)};
  const Highlights semantic{{3, 5, coloured(0.2f)}};
  const Highlights diagnostics{{7, 10, underlined(red)}};

  FrameStyles plain;
  plain.semantic = semantic;
  plain.link = link;
  plain.diagnostics = diagnostics;
  plain.visible = {0, 10};
  plain.lines = lines;
  EXPECT_EQ(compose_frame_highlights(plain), std::nullopt) << "without a highlighter nothing of the language shows";
  plain.decorations = decorations;
  const auto decorated = compose_frame_highlights(plain);
  ASSERT_TRUE(decorated);
  // The gaps around the decoration are filled with spans up to the visible end, 10. The diagnostic
  // starting at 7 makes no cut, because no syntax is set.
  EXPECT_EQ(spans_of(*decorated), (Spans{{0, 6}, {6, 9}, {9, 10}})) << "the decorations alone";

  // Differs from plain only in its syntax, so every added cut below comes from having a
  // highlighter.
  FrameStyles coded = plain;
  coded.syntax = SyntaxHighlights{{{0, 11, coloured(0.1f)}}, {{0, 11}}};
  const auto all = compose_frame_highlights(coded);
  ASSERT_TRUE(all);
  // Every start and end of a layer cuts the list: link at 2, semantic at 3 and 5, decoration at 6
  // and 9, diagnostic at 7 and 10, syntax at 11.
  EXPECT_EQ(spans_of(*all), (Spans{{0, 2}, {2, 3}, {3, 5}, {5, 6}, {6, 7}, {7, 9}, {9, 10}, {10, 11}}));
  // An offset that no span covers yields a default style, so a missing span fails the comparisons
  // below.
  auto style_at = [&](std::size_t offset) {
    for (const ui::Highlight& h : *all) {
      if (h.start <= offset && offset < h.end) return h.style;
    }
    return ui::HighlightStyle{};
  };
  EXPECT_EQ(style_at(0).color, coloured(0.7f).color) << "the link over the syntax";
  EXPECT_EQ(style_at(3).color, coloured(0.2f).color) << "a semantic token over the syntax";
  EXPECT_EQ(style_at(6).underline, finding[0].style.underline) << "a decoration";
  EXPECT_EQ(style_at(7).underline, underlined(red).underline) << "a diagnostic's underline over the decoration's";
  EXPECT_EQ(style_at(10).color, coloured(0.1f).color) << "the syntax alone, past the visible end, to the line break";
}

TEST(ComposeFrameHighlights, DiagnosticsBecomeWavyUnderlinesAndNothingElse) {
  const std::vector<diagnostics::DiagnosticHighlight> found{
      {{2, 5}, ui::UnderlineStyle{ui::Hsla{0, 1, 0.5f, 1}, 1, true}}};
  const Highlights out = diagnostic_underlines(found);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(spans_of(out), (Spans{{2, 5}}));
  EXPECT_EQ(out[0].style.underline, found[0].underline);
  EXPECT_FALSE(out[0].style.color);
}

}  // namespace frame_highlights_test
}  // namespace base::input::element
