// Inline tokens drawn as chips over the text: the chip takes its label's width in the line, the text after it
// moves along, and a press and release on it activate the token unless the pointer moved away in between.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/input/element/token_chips.h"
#include "base/input/tokens/token_chip_input.h"
#include "tests/base/element/input_fixture.h"
#include "tests/base/element/rendered_editor.h"
#include "ui/element/div.h"
#include "ui/element/text.h"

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

// The x extent of each filled path the frame drew.
std::vector<std::pair<float, float>> path_extents(const Fixture& f) {
  std::vector<std::pair<float, float>> out;
  for (const ui::Path& path : f.primitives<ui::Path>()) {
    float left = 1e9f, right = -1e9f;
    for (const auto& contour : path.contours) {
      for (const ui::Point& p : contour) left = std::min(left, p.x), right = std::max(right, p.x);
    }
    out.emplace_back(left, right);
  }
  return out;
}

// A chip draws its own selected look, so the selection's shapes cover only the text around it.
TEST(TokenChips, SelectionShapesLeaveTheChipOut) {
  TokenFixture f;
  f.focus();
  f.select(2, 15);  // "llo @alice an"
  f.settle();
  const float x = f.state().input_bounds.origin.x + f.state().last_layout->text_offset_x;
  EXPECT_EQ(path_extents(f), (std::vector<std::pair<float, float>>{{x + 20, x + 60}, {x + 170, x + 200}}));
  f.select(6, 12);  // the token alone
  f.settle();
  EXPECT_TRUE(path_extents(f).empty());
}

// Without soft wrap the content is as wide as the widest line with its chips, not as its bytes shaped as text.
TEST(TokenChips, WidestLineCountsTheChips) {
  TokenFixture f;
  f.update([](auto& s, auto&) { s.soft_wrap = false; });
  f.settle();
  EXPECT_EQ(f.state().content_size.width, 60 + 110 + 90) << "\"Hello \", the chip, \" and more\"";
}

// "@ann and @bo" with two tokens, and the owner's hover hook recording what it hears. The chips are "painted"
// when their start is in the chip bounds, as a frame leaves them.
struct HoverFixture : input_test::EditorHarness {
  const InlineToken ann{SharedString("user"), SharedString("1"), SharedString("Ann")};
  const InlineToken bo{SharedString("user"), SharedString("2"), SharedString("Bo")};
  const ui::Bounds a_box{{0, 0}, {40, 20}};
  const ui::Bounds b_box{{90, 0}, {30, 20}};
  std::vector<token_presentation::InlineTokenHoverEvent> heard;

  HoverFixture() : input_test::EditorHarness(input_test::Start::Bare) {
    set_text("@ann and @bo");
    update([&](auto& s, auto&) {
      s.inline_tokens = std::make_unique<inline_tokens::InlineTokenStore>();
      s.inline_tokens->replace({0, 0}, 0, {InlineTokenSpan{ann, {0, 4}}, InlineTokenSpan{bo, {9, 12}}});
      s.token_chip_bounds = {{0, a_box}, {9, b_box}};
      s.token_presentation.on_hover = std::make_shared<const token_presentation::InlineTokenPresentation::OnHover>(
          [this](const token_presentation::InlineTokenHoverEvent& e, ui::Window&, ui::App&) { heard.push_back(e); });
    });
  }
  // Runs a hover step as the chip or the frame does: the owner hears the event after the update.
  template <class F>
  void step(F f) {
    state::HoverCallback owner;
    update([&](auto& s, auto&) { owner = f(s); });
    if (owner) (*owner->first)(owner->second, window, cx.app());
  }
  void enter(std::size_t start, ui::Bounds at) {
    step([&](auto& s) { return state::token_hover(s, start, at, true); });
  }
  void leave(std::size_t start) {
    step([&](auto& s) { return state::token_hover(s, start, ui::Bounds{}, false); });
  }
  void reconcile() {
    step([](auto& s) { return state::reconcile_token_hover(s); });
  }
  // Each event as (token start, entering).
  std::vector<std::pair<std::size_t, bool>> summary() const {
    std::vector<std::pair<std::size_t, bool>> out;
    for (const auto& e : heard) out.emplace_back(e.snapshot.span.range.start, e.entering);
    return out;
  }
};

using Heard = std::vector<std::pair<std::size_t, bool>>;

TEST(TokenHover, EnterOnceAndTheEarlierTokenLeavesOnItsOwnLeave) {
  HoverFixture f;
  f.enter(0, f.a_box);
  f.enter(0, f.a_box);  // the same token again: no second enter
  f.enter(9, f.b_box);  // B while A is still recorded
  EXPECT_EQ(f.summary(), (Heard{{0, true}, {9, true}}));
  ASSERT_EQ(f.heard[1].snapshot.bounds, f.b_box);
  EXPECT_EQ(f.heard[1].snapshot.utf16_range, (Utf16Range{9, 12}));
  f.reconcile();  // both still painted and unchanged
  EXPECT_EQ(f.heard.size(), 2u);
  f.leave(0);  // A's leave comes from the records of earlier tokens
  f.leave(9);
  f.leave(9);  // nothing left to leave
  EXPECT_EQ(f.summary(), (Heard{{0, true}, {9, true}, {0, false}, {9, false}}));
  EXPECT_FALSE(f.state().hovered_token);
  EXPECT_TRUE(f.state().hover_snapshots.empty());
}

TEST(TokenHover, ReconcilingReportsTokensThatWentAwayOnePerCall) {
  HoverFixture f;
  f.enter(0, f.a_box);
  f.enter(9, f.b_box);
  f.batch({{{9, 12}, "x"}});  // the edit destroys the hovered token B
  f.update([](auto& s, auto&) { s.token_chip_bounds.erase(9); });
  f.reconcile();
  f.reconcile();
  EXPECT_EQ(f.summary(), (Heard{{0, true}, {9, true}, {9, false}})) << "A is still painted as it was";

  // A disabled input reports its records as left, one per call, and takes no enter.
  f.update([](auto& s, auto&) { s.disabled = true; });
  f.enter(0, f.a_box);
  f.reconcile();
  f.reconcile();
  EXPECT_EQ(f.summary(), (Heard{{0, true}, {9, true}, {9, false}, {0, false}}));
}

TEST(TokenHover, InertInputsAndOwnersWithoutTheHookHearNothing) {
  const auto setups = std::vector<std::function<void(state::Editor&)>>{
      [](state::Editor& s) { s.masked = true; },
      [](state::Editor& s) { s.token_presentation.interactions_disabled = true; },
      [](state::Editor& s) { s.mask = mask_pattern::MaskPattern::Number{}; },
  };
  for (const auto& setup : setups) {
    HoverFixture f;
    f.update([&](auto& s, auto&) { setup(s); });
    f.enter(0, f.a_box);
    EXPECT_TRUE(f.heard.empty());
    EXPECT_FALSE(f.state().hovered_token);
  }
  HoverFixture f;
  f.enter(0, f.a_box);
  f.update([](auto& s, auto&) { s.token_presentation.on_hover.reset(); });
  f.leave(0);
  f.reconcile();
  EXPECT_EQ(f.heard.size(), 1u);
  EXPECT_FALSE(f.state().hovered_token) << "the record goes without an event";
}

// A click on a chip tells the owner where the pointer was and which modifiers it held.
TEST(TokenChips, ClickTriggerCarriesThePointer) {
  TokenFixture f;
  std::vector<token_presentation::InlineTokenClickEvent> clicks;
  f.update([&](auto& s, auto&) {
    s.token_presentation.on_click = std::make_shared<const token_presentation::InlineTokenPresentation::OnClick>(
        [&](const token_presentation::InlineTokenClickEvent& e, ui::Window&, ui::App&) { clicks.push_back(e); });
  });
  f.settle();
  const ui::Point at{f.chip().origin.x + 20, f.chip().origin.y + 5};
  ui::Modifiers control;
  control.control = true;
  f.event(ui::MouseDownEvent{ui::MouseButton::Left, at, control, 1});
  f.event(ui::MouseUpEvent{ui::MouseButton::Left, at, control, 1});
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].trigger.kind, token_presentation::InlineTokenTrigger::Kind::Mouse);
  EXPECT_EQ(clicks[0].trigger.position, at);
  EXPECT_TRUE(clicks[0].trigger.modifiers.control);
  EXPECT_EQ(clicks[0].trigger.bounds, clicks[0].bounds);
  EXPECT_EQ(clicks[0].bounds.origin.x, f.chip().origin.x);
}

// A key aimed at something inside a chip reaches the input around it, unless the input is disabled: then the
// chip stops it before the input's own key handling sees it.
TEST(TokenChips, DisabledInputsChipStopsKeysBeforeTheInput) {
  for (bool disabled : {false, true}) {
    test_support::RenderedEditor e("Hello @alice and more", 0);
    const ui::FocusHandle inside = e.cx.app().new_focus_handle();
    e.update([&](auto& s, auto&) {
      s.inline_tokens = std::make_unique<inline_tokens::InlineTokenStore>();
      s.inline_tokens->replace(
          {0, 0}, 21,
          {InlineTokenSpan{InlineToken{SharedString("user"), SharedString("42"), SharedString("Al")}, {6, 12}}});
      s.token_presentation.render = std::make_shared<const token_presentation::InlineTokenPresentation::Render>(
          [inside](const InlineTokenContext& c, ui::Window&, ui::App&) {
            return ui::AnyElement(ui::div().track_focus(inside).child(ui::Text(std::string(c.token.label.view()))));
          });
      s.disabled = disabled;
    });
    e.draw();
    e.window.focus(inside);
    e.draw();
    const bool handled = e.press_key("right");  // moves the caret, in a disabled input too
    EXPECT_TRUE(handled) << disabled;
    EXPECT_EQ(e.caret(), disabled ? 0u : 1u) << disabled;
  }
}

}  // namespace
}  // namespace base::input::element
