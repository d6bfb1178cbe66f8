// The owner's options that the text element honours each frame: the wrapping indent, the room below the last row,
// the scroll margin in rows; the caret record it hands the input; and the gutter painted around ghost lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/input/element/text_element.h"
#include "base/input/movement/movement_scroll.h"
#include "tests/base/element/input_fixture.h"
#include "tests/base/element/rendered_editor.h"

namespace base::input::element {
namespace editor_options_test {

using testing::InputFixture;

// 10 px glyphs and 20 px lines; in a 200 × 100 editor the wrap width holds 18 glyphs.
using EditorFixture = InputFixture<kind::EditorMode>;

TEST(EditorOptions, TheWrappingIndentFollowsTheInputsOption) {
  EditorFixture f{ui::Size{200, 100}};
  f.set_text("    aaaa bbbb cccc dddd eeee");
  for (const bool indent : {true, false, true}) {
    f.update([&](auto& s, auto& cx) {
      s.wrapping_indent = indent;
      cx.notify();
    });
    f.settle();
    const layout::LastLayout& last = *f.state().last_layout;
    EXPECT_EQ(last.wrapping_indent, indent);
    EXPECT_EQ(f.state().display_map.wrapper().wrapping_indent(), indent);
    ASSERT_GE((*last.lines)[0].row_count(), 2u);
    EXPECT_EQ((*last.lines)[0].wrap_indent_x, indent ? 40 : 0) << "continuation rows under the text, or at the edge";
  }
}

TEST(EditorOptions, TheBottomSpaceIsTheOwnersRowCountOrHalfTheView) {
  EditorFixture f{ui::Size{200, 100}};
  f.set_text("one\ntwo\nthree");
  struct Case {
    std::optional<std::size_t> rows;
    float height;
  };
  // Three rows of 20 px in a view of 100: half the view is less than three rows.
  for (const Case& c : {Case{std::nullopt, 60 + 60}, Case{1, 100}, Case{0, 100}, Case{4, 60 + 80}}) {
    f.update([&](auto& s, auto& cx) {
      s.bottom_space_rows = c.rows;
      cx.notify();
    });
    f.settle();
    EXPECT_EQ(f.state().content_size.height, c.height) << (c.rows ? *c.rows : 99);
  }
}

TEST(EditorOptions, TheScrollMarginIsTheOwnersRowCountAtMostHalfTheView) {
  struct Case {
    std::optional<std::size_t> rows;
    float margin;
  };
  // Ten lines fit: one line without a row count, never more than five.
  for (const Case& c : {Case{std::nullopt, 20}, Case{3, 60}, Case{8, 100}}) {
    EditorFixture f{ui::Size{200, 200}};
    f.update([&](auto& s, auto&) {
      s.soft_wrap = false;
      s.scroll_margin_rows = c.rows;
    });
    std::string text = "line 0";
    for (int i = 1; i < 100; ++i) text += "\nline " + std::to_string(i);
    f.set_text(text);
    f.focus();
    f.settle();
    const std::size_t line_50 = f.state().text.line_start(50);
    // Scrolling a caret into view keeps the same margin as the frame that follows it.
    f.update([&](auto& s, auto& cx) {
      state::scroll_to_with_padding(s, line_50, state::ScrollDirection::Either, true, cx);
    });
    ASSERT_TRUE(f.state().pending_scroll_offset);
    EXPECT_EQ(f.state().pending_scroll_offset->y, 200 - c.margin - 50 * 20);
    f.select(line_50, line_50);
    f.settle();
    const float y = 200 - c.margin - 50 * 20;
    EXPECT_EQ(f.state().scroll_handle.offset().y, y) << "the caret's row top ends the margin above the bottom edge";

    // The caret record: the active caret, the element, the scroll offset and the line height.
    ASSERT_TRUE(f.state().caret_record);
    const layout::CaretRecord& record = *f.state().caret_record;
    EXPECT_EQ(record.caret, *f.state().last_layout->cursor_bounds);
    EXPECT_EQ(record.element, (ui::Bounds{{0, 0}, {200, 200}}));
    EXPECT_EQ(record.scroll_offset, (ui::Point{0, y}));
    EXPECT_EQ(record.line_height, 20);
  }
}

TEST(EditorGutter, ReachesIntoThePaddingAndMovesItsNumbersUnderGhostLines) {
  test_support::RenderedEditor f("one\ntwo\nthree", 3);
  const ui::Hsla gutter{0.3f, 0.5f, 0.5f, 1};
  f.update([&](test_support::Editor& s, test_support::EditorCx& cx) {
    auto& code = s.mode.kind().emplace<mode::CodeEditor>();
    code.folding = false;
    code.indent_guides = false;
    s.padding = {4, 0, 6, 8};
    s.base_editor_style.gutter_background = gutter;
    s.extras.inline_completion_state.item = lsp::InlineCompletionItem{"ab\ncd\nef", {}, {}, {}};
    cx.notify();
  });
  f.draw();
  const layout::LastLayout& last = *f.state().last_layout;
  const float h = last.line_height;
  const float ghosts = 2 * h;

  std::optional<ui::Quad> background;
  std::vector<std::pair<std::uint32_t, float>> labels;  // a line number's last digit and its baseline
  for (const auto& entry : f.renderer.scene().entries()) {
    if (const auto* quad = std::get_if<ui::Quad>(&entry.primitive); quad && quad->background == ui::Background(gutter))
      background = *quad;
    if (const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive)) {
      for (std::size_t i = 0; i < run->glyphs.size(); ++i) {
        if (run->glyphs[i] >= '1' && run->glyphs[i] <= '3') labels.emplace_back(run->glyphs[i], run->positions[i].y);
      }
    }
  }
  ASSERT_TRUE(background);
  // The element lies inside the padding: 8 px from the window's left edge, 4 px from its top.
  EXPECT_EQ(background->bounds, (ui::Bounds{{0, 0}, {8 + last.text_offset_x, (200 - 4 - 6) + ghosts + 4 + 6}}));
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_FLOAT_EQ(labels[1].second - labels[0].second, h + ghosts) << "the caret's line is followed by two ghost lines";
  EXPECT_FLOAT_EQ(labels[2].second - labels[1].second, h);
}

// The owner's padding is part of the view: rows scrolled up into the padding above the text, or lying in the padding
// below it, are laid out and drawn there, even where the padding leaves the text no height of its own.
TEST(EditorOptions, RowsInThePaddingAroundTheTextAreDrawn) {
  struct Case {
    float top, bottom, scroll;
    int first, last;  // the lines that show inside the 200 px window
  };
  std::string text;
  for (char c = 'a'; c <= 't'; ++c) text += std::string(c == 'a' ? "" : "\n") + c;
  // 20 px rows; the window is 200 px high.
  for (const Case& c : {Case{100, 60, -60, 0, 7}, Case{120, 80, 0, 0, 3}, Case{120, 80, -100, 0, 8}}) {
    test_support::RenderedEditor f(text, 0);
    f.update([&](test_support::Editor& s, test_support::EditorCx& cx) {
      s.padding = {c.top, 0, c.bottom, 0};
      s.scroll_handle.set_offset({0, c.scroll});
      cx.notify();
    });
    f.draw();
    ASSERT_EQ(f.state().scroll_handle.offset().y, c.scroll);
    std::vector<float> baselines(20, -1);
    for (const auto& entry : f.renderer.scene().entries()) {
      if (const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive)) {
        for (std::size_t i = 0; i < run->glyphs.size(); ++i) {
          const std::uint32_t g = run->glyphs[i];
          if (g >= 'a' && g <= 't') baselines[g - 'a'] = run->positions[i].y;
        }
      }
    }
    for (int line = c.first; line <= c.last; ++line) {
      const float row_top = c.top + c.scroll + 20 * static_cast<float>(line);
      EXPECT_GT(baselines[line], row_top) << "line " << line << " at padding " << c.top << ", scrolled " << c.scroll;
      EXPECT_LT(baselines[line], row_top + 20)
          << "line " << line << " at padding " << c.top << ", scrolled " << c.scroll;
    }
  }
}

// Where the padding leaves the text one row, the caret moved up from the empty last line steps onto the last row of
// the line above, which shows in the padding, not onto that line's start.
TEST(EditorOptions, TheCaretMovesUpOneRowIntoThePadding) {
  // The long line wraps into three rows of 10 px glyphs.
  const std::string text = "a\n" + std::string(100, 'b') + "\n";
  test_support::RenderedEditor f(text, 0);
  f.update([&](test_support::Editor& s, test_support::EditorCx& cx) {
    s.padding = {180, 0, 0, 0};
    cx.notify();
  });
  f.draw();
  f.keys("cmd-end");
  f.keys("up");
  const auto per_row = static_cast<std::size_t>(*f.state().last_layout->wrap_width / 10);
  ASSERT_LT(2 * per_row, 100u);
  EXPECT_EQ(f.caret(), 2 + 2 * per_row) << "at the start of the long line's last row";
}

}  // namespace editor_options_test
}  // namespace base::input::element
