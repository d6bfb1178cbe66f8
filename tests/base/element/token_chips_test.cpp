// Inline tokens drawn as chips over the text: the chip takes its label's width in the line, the text after it
// moves along, and a press and release on it activate the token unless the pointer moved away in between.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/input/base/element/token_chips.h"
#include "tests/base/element/input_fixture.h"

namespace base::input::element {
namespace {

using Fixture = testing::InputFixture<kind::EditorMode>;
using inline_tokens::InlineToken;
using inline_tokens::InlineTokenSpan;

// "Hello @alice and more" with "@alice" as a token labelled "Alice Smith"; 10 px per character.
struct TokenFixture : Fixture {
  const std::string text = "Hello @alice and more";
  const ByteRange token{6, 12};
  int clicks = 0;

  TokenFixture() : Fixture(ui::Size{400, 100}) {
    set_text(text);
    update([&](auto& s, auto&) {
      s.inline_tokens = std::make_unique<inline_tokens::InlineTokenStore>();
      s.inline_tokens->replace(
          {0, 0}, text.size(),
          {InlineTokenSpan{InlineToken{SharedString("user"), SharedString("42"), SharedString("Alice Smith")}, token}});
      s.token_presentation.on_click = std::make_shared<const token_presentation::InlineTokenPresentation::OnClick>(
          [this](const token_presentation::InlineTokenClickEvent&, ui::Window&, ui::App&) { ++clicks; });
    });
    settle();
  }
  ui::Bounds chip() { return state().token_chip_bounds.at(token.start); }
  void event(const ui::WindowEvent& e) {
    cx.simulate_event(window, e);
    settle();
  }
};

TEST(TokenChips, ChipTakesItsLabelsWidthAndTheTextMovesAlong) {
  TokenFixture f;
  const layout::LastLayout& last = *f.state().last_layout;
  const ui::Bounds box = f.state().input_bounds;
  const ui::Bounds chip = f.chip();
  EXPECT_FLOAT_EQ(chip.origin.x, box.origin.x + last.text_offset_x + 60) << "after \"Hello \"";
  EXPECT_FLOAT_EQ(chip.origin.y, box.origin.y);
  EXPECT_FLOAT_EQ(chip.size.width, 110) << "\"Alice Smith\"";
  EXPECT_FLOAT_EQ(chip.size.height, last.line_height);
  // The text after the token starts right of the chip; the token's end sits there too.
  EXPECT_FLOAT_EQ(last.line_and_position_for_offset(f.token.end).point->x, last.text_offset_x + 170);
  EXPECT_FLOAT_EQ(last.line_and_position_for_offset(f.token.end + 1).point->x, last.text_offset_x + 180);
  EXPECT_EQ(f.state().token_layout_cache->width_of(f.state().inline_tokens->spans()[0].token), 110.0f);
}

TEST(TokenChips, ContextIsSelectedOnlyWhenTheSelectionOverlapsTheToken) {
  struct Case {
    std::size_t start, end;
    bool selected;
  };
  const Case cases[] = {{0, 6, false}, {0, 7, true}, {11, 15, true}, {12, 15, false}, {8, 8, true}};
  TokenFixture f;
  for (const Case& c : cases) {
    f.select(c.start, c.end);
    const InlineTokenContext context = token_context(f.state(), f.state().inline_tokens->spans()[0], 20, 300);
    EXPECT_EQ(context.selected, c.selected) << c.start << ".." << c.end;
  }
}

TEST(TokenChips, PressAndReleaseActivateUnlessThePointerMovedMoreThanFourPixels) {
  struct Case {
    float dx, dy;
    int clicks;
  };
  const Case cases[] = {{0, 0, 1}, {3, 1, 1}, {3, 2, 0}};
  for (const Case& c : cases) {
    TokenFixture f;
    const ui::Point at{f.chip().origin.x + 20, f.chip().origin.y + 5};
    const ui::Point to{at.x + c.dx, at.y + c.dy};
    f.event(ui::MouseDownEvent{ui::MouseButton::Left, at, {}, 1});
    f.event(ui::MouseMoveEvent{to, std::nullopt, {}});
    f.event(ui::MouseUpEvent{ui::MouseButton::Left, to, {}, 1});
    EXPECT_EQ(f.clicks, c.clicks) << c.dx << "," << c.dy;
    if (c.clicks == 1) {
      EXPECT_EQ(f.state().selections.active().start, f.token.start);
      EXPECT_EQ(f.state().selections.active().end, f.token.end);
    }
  }
}

}  // namespace
}  // namespace base::input::element
