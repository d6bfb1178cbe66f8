// The editor drawn through its own render answers keys and the pointer: its root carries the key context, the
// focus and the listeners, so bound keystrokes and clicks reach the handlers.

#include <gtest/gtest.h>

#include "base/theme/theme.h"
#include "tests/base/element/rendered_editor.h"

namespace {

using test_support::Editor;
using test_support::RenderedEditor;

}  // namespace

TEST(InputRender, BoundKeysReachTheEditorThroughItsRoot) {
  RenderedEditor e("ab\ncd", 5);
  e.keys("backspace");
  EXPECT_EQ(e.text(), "ab\nc");
  e.keys("left enter");
  EXPECT_EQ(e.text(), "ab\n\nc");
  EXPECT_EQ(e.caret(), 4u);
  e.keys("cmd-z");
  EXPECT_EQ(e.text(), "ab\nc");
}

TEST(InputRender, AClickPlacesTheCaretUnderThePointer) {
  RenderedEditor e("ab\ncd", 5);
  const Editor& state = e.state();
  ASSERT_TRUE(state.last_layout.has_value()) << "the render's text element painted the editor";
  const ui::Point first_line{state.input_bounds.origin.x + 1, state.input_bounds.origin.y + 1};
  e.cx.simulate_event(e.window, ui::MouseDownEvent{ui::MouseButton::Left, first_line, {}, 1});
  e.cx.simulate_event(e.window, ui::MouseUpEvent{ui::MouseButton::Left, first_line, {}, 1});
  EXPECT_EQ(e.caret(), 0u);
}

// Colours the owner left unset come from the theme: foreground, faint text, panel, line and tint (token numbers 1,
// 9, 2, 14 and 10), the selection at alpha 0.4 and the caret in the foreground.
TEST(InputRender, UnsetColoursComeFromTheirThemeTokens) {
  RenderedEditor e("ab", 0);
  const base::theme_tokens::ColorTokens& tokens = base::theme::Theme::global(e.cx.app()).tokens.colors;
  const base::input::highlighting::InputEditorStyle& style = e.state().editor_style;
  EXPECT_EQ(style.foreground, tokens.at(1));
  EXPECT_EQ(style.muted_foreground, tokens.at(9));
  EXPECT_EQ(style.muted_background, tokens.at(2));
  EXPECT_EQ(style.indent_guide, tokens.at(14));
  EXPECT_EQ(style.selection, tokens.at(10).with_alpha(0.4f));
  EXPECT_EQ(style.cursor, tokens.at(1));
}

// The editor's own listeners take the middle button: a middle click pastes the primary selection under the
// pointer, and a double click's release publishes the word it selected.
TEST(InputRender, TheMiddleButtonPastesThePrimarySelection) {
  RenderedEditor e("ab\ncd", 5);
  const Editor& state = e.state();
  const ui::Point first_line{state.input_bounds.origin.x + 1, state.input_bounds.origin.y + 1};
  e.cx.clipboard().write_primary("Z");
  e.event(ui::MouseDownEvent{ui::MouseButton::Middle, first_line, {}, 1});
  e.event(ui::MouseUpEvent{ui::MouseButton::Middle, first_line, {}, 1});
  EXPECT_EQ(e.text(), "Zab\ncd");
  e.event(ui::MouseDownEvent{ui::MouseButton::Left, first_line, {}, 2});
  e.event(ui::MouseUpEvent{ui::MouseButton::Left, first_line, {}, 2});
  EXPECT_EQ(e.cx.clipboard().read_primary(), "Zab");
}
