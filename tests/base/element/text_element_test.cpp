#include "base/input/element/text_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/pointer/pointer.h"
#include "base/input/pointer/scroll_input.h"
#include "tests/base/element/input_fixture.h"

namespace base::input::element {
namespace {

using testing::CARET;
using testing::InputFixture;

// Lines of 10 px glyphs, 20 px line height; the gutter of a plain editor is 6 px.
class EditorElementTest : public ::testing::Test {
 protected:
  InputFixture<kind::EditorMode> f{ui::Size{200, 100}};
};

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "\nline " : "line ") + std::to_string(i);
  return text;
}

TEST_F(EditorElementTest, LaysOutWrappedLinesIntoTheLastLayout) {
  // 184 px of wrap width holds 18 glyphs: the first line wraps after "quick brown ".
  f.set_text("the quick brown fox jumps\nsecond line");
  f.settle();
  const layout::LastLayout& last = *f.state().last_layout;
  EXPECT_EQ(last.visible_rows, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(last.row_start_offsets, (std::vector<std::size_t>{0, 26}));
  EXPECT_EQ(last.visible_range, (ByteRange{0, 37}));
  EXPECT_EQ(last.wrap_width, 184.0f);
  EXPECT_EQ(last.text_offset_x, 6);
  EXPECT_EQ(last.line_height, 20);
  ASSERT_EQ(last.lines->size(), 2u);
  const auto& first = (*last.lines)[0];
  ASSERT_EQ(first.row_count(), 2u);
  EXPECT_EQ(first.row(0).text.view(), "the quick brown ");
  EXPECT_EQ(first.row(1).text.view(), "fox jumps");
  // Hit testing through the committed layout: a point on the second row.
  EXPECT_EQ(first.closest_index_for_position({31, 25}, last), (display_map::text_wrapper::ClosestIndex{19, false}));
  EXPECT_EQ(last.line_and_position_for_offset(30).point, (ui::Point{6 + 40, 40}));
  // As wide as the wrap width; three rows and three lines of bottom space.
  EXPECT_EQ(f.state().content_size, (ui::Size{184, 60 + 60}));
}

TEST_F(EditorElementTest, CaretsSitAtTheHeadOfEverySelection) {
  f.set_text("the quick brown fox jumps\nsecond line");
  f.focus();
  f.select(4, 20, false);  // head at 20, on the wrapped row
  f.settle();
  auto carets = f.primitives<ui::Quad>();
  ASSERT_EQ(carets.size(), 1u);
  EXPECT_EQ(carets[0].bounds, (ui::Bounds{{6 + 40, 20 + 1.5f}, {2, 17}}));
  EXPECT_EQ(carets[0].background, ui::Background(CARET));

  f.select(4, 20, true);  // reversed: head at the start
  f.settle();
  carets = f.primitives<ui::Quad>();
  ASSERT_EQ(carets.size(), 1u);
  EXPECT_EQ(carets[0].bounds.origin, (ui::Point{6 + 40, 1.5f}));
  // One selection path over both rows.
  const auto paths = f.primitives<ui::Path>();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].color, testing::SELECTION);
  float top = 1e9, bottom = -1e9;
  for (const ui::Point& p : paths[0].contours.at(0)) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 40);
}

TEST_F(EditorElementTest, UnfocusedInputShowsNoCaretOrSelection) {
  f.set_text("some text");
  f.select(0, 4);
  f.settle();
  EXPECT_TRUE(f.primitives<ui::Quad>().empty());
  EXPECT_TRUE(f.primitives<ui::Path>().empty());
}

TEST_F(EditorElementTest, ViewFollowsTheCaretOnlyWhenTheSelectionChanges) {
  f.update([](auto& s, auto&) { s.soft_wrap = false; });
  f.set_text(numbered_lines(100));
  f.focus();
  const std::size_t line_50 = f.state().text.line_start(50);
  f.select(line_50, line_50);
  f.settle();
  // Five lines fit, so the margin is one line: the caret's row top ends 20 px above the bottom edge.
  EXPECT_EQ(f.state().scroll_handle.offset().y, 100 - 20 - 50 * 20);
  EXPECT_EQ(f.state().last_layout->visible_rows.front(), 46u);
  EXPECT_EQ(f.state().last_layout->visible_rows.back(), 52u);  // two lines below the viewport

  // Scrolled away with the wheel: later frames keep the view.
  f.update([](auto& s, auto& c) {
    s.scroll_handle.set_offset({0, -200});
    c.notify();
  });
  f.settle();
  EXPECT_EQ(f.state().scroll_handle.offset().y, -200);

  // Select all does not move the view; a caret move does.
  f.select(0, f.state().text.len());
  f.settle();
  EXPECT_EQ(f.state().scroll_handle.offset().y, -200);
  f.select(0, 0);
  f.settle();
  EXPECT_EQ(f.state().scroll_handle.offset().y, 0);
}

TEST_F(EditorElementTest, SteadyFrameDoesNotAskForAnother) {
  f.set_text("steady");
  f.focus();
  f.settle();
  f.renderer.draw();
  EXPECT_FALSE(f.window.needs_frame());
}

TEST_F(EditorElementTest, DecorationsBecomeUnderlinesAndBackgrounds) {
  f.set_text("one two three");
  const ui::Hsla red{0, 1, 0.5f, 1};
  f.update([&](auto& s, auto&) {
    ui::HighlightStyle wavy;
    wavy.underline = ui::UnderlineStyle{red, 1, true};
    s.extras.text_decorations.create({decorations::TextDecoration{{4, 7}, wavy}});
    s.extras.range_decorations.create({decorations::RangeDecoration{{8, 13}, red, false}});
  });
  f.settle();
  const auto underlines = f.primitives<ui::Underline>();
  ASSERT_EQ(underlines.size(), 1u);
  EXPECT_TRUE(underlines[0].wavy);
  EXPECT_EQ(underlines[0].origin.x, 6 + 40);
  EXPECT_EQ(underlines[0].width, 30);
  const auto paths = f.primitives<ui::Path>();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].color, red);
  EXPECT_EQ(paths[0].contours.at(0).front(), (ui::Point{6 + 80, 0}));
}

TEST_F(EditorElementTest, FocusedInputTakesTheTextInputOfTheFrame) {
  f.set_text("ab");
  f.select(2, 2);
  f.settle();
  EXPECT_EQ(f.window.input_handler(), nullptr);
  f.focus();
  f.settle();
  ui::InputHandler* client = f.window.input_handler();
  ASSERT_NE(client, nullptr);
  client->replace_text_in_range(std::nullopt, "c", f.window, f.cx.app());
  EXPECT_EQ(f.state().text.to_string(), "abc");
}

TEST(EditorElementWidthTest, NoRoomKeepsTheRowsItHas) {
  InputFixture<kind::EditorMode> f{ui::Size{0, 100}};
  std::string long_line(5000, 'x');
  f.set_text(long_line + "\n" + long_line);
  f.settle();
  EXPECT_EQ(f.state().display_map.wrapper().row_count(), 2u);  // not one row per character
  EXPECT_EQ(f.state().last_layout->lines->size(), 2u);
  f.window.set_viewport_size({200, 100});
  f.window.invalidate();
  f.settle();
  EXPECT_EQ(f.state().last_layout->wrap_width, 184.0f);
  EXPECT_GT(f.state().display_map.wrapper().row_count(), 2u);
}

TEST(TextInputElementTest, EmptyInputShowsItsPlaceholderMuted) {
  InputFixture<kind::InputMode> f{ui::Size{200, 20}, std::make_shared<ui::MonospaceTextSystem>(10),
                                  SharedString("Search")};
  f.settle();
  const layout::LastLayout& last = *f.state().last_layout;
  ASSERT_EQ(last.lines->size(), 1u);
  ASSERT_EQ((*last.lines)[0].row_count(), 1u);
  EXPECT_EQ((*last.lines)[0].row(0).text.view(), "Search");
  EXPECT_EQ(last.text_offset_x, 0);
  const auto glyphs = f.primitives<ui::GlyphRun>();
  ASSERT_FALSE(glyphs.empty());
  EXPECT_EQ(glyphs[0].color, testing::MUTED);
}

// A placeholder wider than its field is cut before an ellipsis, so that no word shows cut at the field's edge; one
// that fits, even to the last pixel, shows whole. Glyphs are 10 px, the ellipsis too.
TEST(TextInputElementTest, APlaceholderTooWideForItsFieldEndsInAnEllipsis) {
  const struct {
    float width;
    const char* placeholder;
    const char* shown;
  } cases[] = {
      {200, "Search", "Search"},
      {200, "Twenty letters fit!!", "Twenty letters fit!!"},
      {120, "GitHub, Keldo Writer, iOS \u2026", "GitHub, Kel\u2026"},
      {25, "Search", "S\u2026"},
  };
  const auto shown = [](auto mode, const auto& c) {
    InputFixture<decltype(mode)> f{ui::Size{c.width, 20}, std::make_shared<ui::MonospaceTextSystem>(10),
                                   SharedString(c.placeholder)};
    f.settle();
    const auto& row = (*f.state().last_layout->lines)[0].row(0);
    EXPECT_LE(row.width, c.width) << c.placeholder;
    return std::string(row.text.view());
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(kind::InputMode{}, c), c.shown) << c.placeholder << " in " << c.width;
    EXPECT_EQ(shown(kind::TextareaMode{}, c), c.shown) << c.placeholder << " in " << c.width;
  }
}

// Sixteen narrow letters replaced by sixteen wide ones (the same bytes): the field's content is as wide as a fresh
// layout of the new text, and its end scrolls into view.
TEST(TextInputElementTest, AnEqualLengthReplacementMeasuresTheNewText) {
  const auto glyphs = [] {
    auto system = std::make_shared<ui::MonospaceTextSystem>(10);
    system->set_advance(U'i', 4);
    system->set_advance(U'W', 16);
    return system;
  };
  const std::string wide(16, 'W');
  InputFixture<kind::InputMode> fresh{ui::Size{100, 20}, glyphs()};
  fresh.set_text(wide);
  fresh.settle();
  ASSERT_EQ(fresh.state().content_size.width, 16 * 16 + 10);

  InputFixture<kind::InputMode> f{ui::Size{100, 20}, glyphs()};
  f.set_text(std::string(16, 'i'));
  f.focus();
  f.settle();
  f.update([&](auto& s, auto& cx) { state::replace_text_in_range(s, Utf16Range{0, 16}, wide, f.window, cx); });
  f.settle();
  EXPECT_EQ(f.state().content_size, fresh.state().content_size);
  // The caret after the last letter stands inside the field.
  ASSERT_TRUE(f.state().last_layout->cursor_bounds);
  const float caret_x = f.state().last_layout->cursor_bounds->origin.x;
  EXPECT_LE(caret_x, 100.0f);
  EXPECT_GE(caret_x, 0.0f);
  EXPECT_EQ(f.state().scroll_handle.offset().x, 100.0f - 10 - 16 * 16);
}

// Touch handles sit where the carets of their offsets would, also with the view scrolled down.
TEST_F(EditorElementTest, TouchHandlesSitOnTheirRowsInAScrolledView) {
  f.set_text(numbered_lines(30));
  f.settle();
  f.update([](auto& s, auto& cx) { state::update_scroll_offset(s, ui::Point{0, -200}, cx); });
  f.settle();
  ASSERT_EQ(f.state().last_layout->first_line_top, 200);
  const std::size_t start = f.state().text.line_start(11) + 2;
  f.update([&](auto& s, auto&) {
    s.selections.replace_all({cursor::Selection{std::nullopt, s.selections.active().id, start, start + 3, false}});
    s.kept_touch_selection = ByteRange{start, start + 3};
    s.touch_selection = state::TouchSelection{};
  });
  const auto handles = state::touch_selection(f.state());
  ASSERT_TRUE(handles);
  EXPECT_EQ(handles->start_handle.origin, (ui::Point{6 + 20, 20}));
  EXPECT_EQ(handles->end_handle.origin, (ui::Point{6 + 50, 20}));
  EXPECT_TRUE(handles->start_visible);
}

// Every glyph the frame drew is a bullet: nothing of the text shows.
template <class Mode>
void expect_only_bullets(const InputFixture<Mode>& f) {
  const auto runs = f.template primitives<ui::GlyphRun>();
  ASSERT_FALSE(runs.empty());
  for (const ui::GlyphRun& run : runs) {
    for (std::uint32_t glyph : run.glyphs) EXPECT_EQ(glyph, 0x2022u);
  }
}

// "pé😀x": characters at bytes 0, 1, 3 and 7 show as bullets at 0, 3, 6 and 9, 10 px apart.
TEST(MaskedInputElementTest, OneLineFieldShowsABulletPerCharacterAndMapsCaretsAndClicksThroughThem) {
  InputFixture<kind::InputMode> f{ui::Size{200, 20}};
  f.set_text("pé😀x");
  f.update([](auto& s, auto&) { s.masked = true; });
  f.focus();
  f.select(1, 7);  // "é😀"
  f.settle();
  const layout::LastLayout& last = *f.state().last_layout;
  ASSERT_EQ(last.lines->size(), 1u);
  EXPECT_EQ((*last.lines)[0].row(0).text.view(), "••••");
  EXPECT_EQ(last.visible_range, (ByteRange{0, 12}));
  expect_only_bullets(f);
  // The caret after the second bullet, the selection over the second and third.
  EXPECT_EQ(last.cursor_bounds->origin.x, 30.0f);
  const auto paths = f.primitives<ui::Path>();
  ASSERT_EQ(paths.size(), 1u);
  float left = 1e9f, right = -1e9f;
  for (const auto& contour : paths[0].contours) {
    for (const ui::Point& p : contour) left = std::min(left, p.x), right = std::max(right, p.x);
  }
  EXPECT_EQ(left, 10.0f);
  EXPECT_EQ(right, 30.0f);

  // Clicks land on character boundaries of the text, one character per bullet.
  const float y = 10;
  for (const auto& [x, offset] :
       std::vector<std::pair<float, std::size_t>>{{1, 0}, {11, 1}, {21, 3}, {31, 7}, {39, 8}, {150, 8}}) {
    EXPECT_EQ(state::resolve_mouse_position(f.state(), {x, y}).offset, offset) << "x " << x;
  }
  // The operating system's input method asks the same places in UTF-16: "😀" is two units.
  EXPECT_EQ(state::character_index_for_point(f.state(), ui::Point{31, y}), 4u);
  const auto bounds = state::range_to_bounds(f.state(), ByteRange{3, 7});
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->origin.x, 20.0f);
  EXPECT_EQ(bounds->size.width, 10.0f);
}

// In the document editor each line shows its own bullets, its start three bytes a character of the text before it.
TEST(MaskedInputElementTest, EditorLinesStartAtThreeBytesACharacter) {
  InputFixture<kind::EditorMode> f{ui::Size{200, 100}};
  f.set_text("añb\ncd");
  f.update([](auto& s, auto&) { s.masked = true; });
  f.focus();
  f.select(6, 6);  // between "c" and "d"
  f.settle();
  const layout::LastLayout& last = *f.state().last_layout;
  EXPECT_EQ(last.row_start_offsets, (std::vector<std::size_t>{0, 12}));
  ASSERT_EQ(last.lines->size(), 2u);
  EXPECT_EQ((*last.lines)[0].row(0).text.view(), "•••");
  EXPECT_EQ((*last.lines)[1].row(0).text.view(), "••");
  expect_only_bullets(f);
  EXPECT_EQ(last.cursor_bounds->origin, (ui::Point{6 + 10, 20 + 1.5f}));
  EXPECT_EQ(state::resolve_mouse_position(f.state(), {6 + 21, 5}).offset, 3u);   // after "ñ"
  EXPECT_EQ(state::resolve_mouse_position(f.state(), {6 + 19, 25}).offset, 7u);  // the end of "cd"
}

}  // namespace
}  // namespace base::input::element
