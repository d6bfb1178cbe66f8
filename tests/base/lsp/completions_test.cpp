// The completion menu and the inline completion, driven by keys, typing and the pointer with scripted providers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/input/state/actions.h"
#include "tests/base/lsp/language_editor.h"
#include "tests/base/lsp/scripted_providers.h"

namespace {

using namespace lsp_test;
using base::input::state::ShowCompletions;

// An editor with a scripted provider already installed. The fixture and the editor share the
// provider, so a test can change its items, delay or triggers at any point and the next request
// sees the change.
struct CompletionFixture : LanguageEditor {
  std::shared_ptr<ScriptedCompletions> provider = std::make_shared<ScriptedCompletions>();
  CompletionFixture(const std::string& text, std::size_t caret) : LanguageEditor(text, caret) {
    provider->items = {item("foo"), item("foobar"), item("fold")};
    update([&](auto& s, auto&) { s.extras.lsp.completion_provider = provider; });
  }
  // Element bounds are read from the last frame, so the menu has to be drawn after the dispatch
  // before a test can look for it.
  void show() {
    dispatch(ShowCompletions{});
    draw();
  }
};

TEST(CompletionMenuTest, OpensOnTheWordBeforeTheCaretAndTakesItsKeys) {
  CompletionFixture f("let x = a.fo", 12);
  f.show();
  ASSERT_EQ(f.provider->asked.size(), 1u);
  EXPECT_EQ(f.provider->asked[0].offset, 12u);
  EXPECT_EQ(f.provider->contexts[0].trigger_kind, CompletionTriggerKind::Invoked);
  EXPECT_EQ(f.menu_state().completion_start, 10u) << "the word starts after the full stop";
  EXPECT_EQ(f.menu_state().query, "fo");
  ASSERT_TRUE(f.menu_state().completion_menu_open);
  EXPECT_TRUE(f.bounds_of("completion-menu")) << "the menu is drawn";

  f.keys("down down up");
  // The highlight starts at 0 and goes to 1, 2 and back to 1, which is "foobar". Enter then
  // replaces the word from byte 10, leaving the caret at 10 + 6 = 16.
  EXPECT_EQ(f.menu->highlighted(f.state()), 1u);
  EXPECT_EQ(f.caret(), 12u) << "the menu took the keys, not the caret";
  f.keys("enter");
  EXPECT_EQ(f.text(), "let x = a.foobar");
  EXPECT_EQ(f.caret(), 16u);
  EXPECT_FALSE(f.menu_state().completion_menu_open);

  f.show();
  ASSERT_TRUE(f.menu_state().completion_menu_open);
  EXPECT_EQ(f.menu->highlighted(f.state()), 0u) << "a new list starts at its first entry";
  f.keys("escape");
  EXPECT_FALSE(f.menu_state().completion_menu_open);
  EXPECT_EQ(f.text(), "let x = a.foobar");
  EXPECT_FALSE(f.bounds_of("completion-menu"));

  // The pointer picks an entry.
  f.show();
  // Entry 2 is still "fold" although the word before the caret is now "foobar": the provider's
  // items are listed in its order, and picking one replaces the whole word.
  const std::optional<ui::Bounds> fold = f.bounds_of(ui::ElementId("menu-entry", 2));
  ASSERT_TRUE(fold);
  f.click({fold->origin.x + 4, fold->origin.y + fold->size.height / 2});
  EXPECT_EQ(f.text(), "let x = a.fold");
  EXPECT_FALSE(f.menu_state().completion_menu_open);
}

TEST(CompletionMenuTest, SecondaryEnterIsOfferedButNeverCloses) {
  CompletionFixture f("fo", 2);
  f.show();
  // With the secondary modifier, Enter neither accepts the highlighted entry nor breaks the line.
  f.dispatch(base::input::state::Enter{.secondary = true, .shift = false});
  EXPECT_TRUE(f.menu_state().completion_menu_open);
  EXPECT_EQ(f.text(), "fo");
  // A second ShowCompletions while the menu is open asks nothing.
  f.show();
  EXPECT_EQ(f.provider->asked.size(), 1u);
}

TEST(CompletionMenuTest, AnswersThatNoLongerApplyAreDropped) {
  // The text changed while the request was pending.
  CompletionFixture f("fo", 2);
  // The delay keeps the request pending, so the "o" typed next makes its answer out of date before
  // it arrives.
  f.provider->delay = std::chrono::milliseconds(30);
  f.show();
  f.type("o");
  f.wait(30);
  EXPECT_FALSE(f.menu_state().completion_menu_open);
  EXPECT_EQ(f.menu_state().completion_revision, 0u);

  // The editor lost the focus.
  f.show();
  f.window.blur();
  f.wait(30);
  EXPECT_FALSE(f.menu_state().completion_menu_open);

  // An empty answer to a request that still applies hides the menu and advances the revision.
  f.window.focus(f.state().focus_handle);
  f.provider->delay = std::chrono::milliseconds(0);
  f.provider->items.clear();
  f.show();
  EXPECT_FALSE(f.menu_state().completion_menu_open);
  // The revision is 1 and not 3, because the two dropped answers above left it alone.
  EXPECT_EQ(f.menu_state().completion_revision, 1u);
}

TEST(CompletionMenuTest, TypingATriggerAsksAndTheQueryGrowsWithTheWord) {
  CompletionFixture f("x", 1);
  // Letters are triggers too, so each one typed after the full stop sends a request of its own.
  f.provider->triggers = ".abcdefghijklmnopqrstuvwxyz";
  f.provider->list_form = true;
  f.type(".");
  ASSERT_EQ(f.provider->contexts.size(), 1u);
  EXPECT_EQ(f.provider->contexts[0].trigger_kind, CompletionTriggerKind::TriggerCharacter);
  EXPECT_EQ(f.provider->contexts[0].trigger_character, ".");
  EXPECT_TRUE(f.menu_state().completion_menu_open) << "the list form is read like the plain one";
  f.keys("escape");
  f.type("f");
  f.type("o");
  EXPECT_EQ(f.menu_state().completion_start, 1u) << "the start stays where the completion began";
  // The escape closed the menu but did not move the start. In "x.fo" the query runs from byte 1 to
  // the caret at 4, and the whole of it is passed as the trigger, not just the last letter.
  EXPECT_EQ(f.menu_state().query, ".fo");
  EXPECT_EQ(f.provider->contexts.back().trigger_character, ".fo");
}

TEST(InlineCompletionTest, GhostTextAfterNonAsciiTextIsShownAndTakenWithTab) {
  const std::string text = "naïve 😀 x";
  CompletionFixture f(text, text.size());
  // With no items the full stop opens no menu, which would otherwise keep the ghost text from
  // showing.
  f.provider->items.clear();
  f.provider->inline_items = {ghost("bar()")};
  f.type(".");
  EXPECT_TRUE(f.provider->asked_inline.empty()) << "the request waits for the debounce";
  f.wait(50);
  ASSERT_EQ(f.provider->asked_inline.size(), 1u);
  // Offsets count bytes: "ï" takes two and the emoji four, so the text is 13 long and the caret
  // after the full stop is at 14.
  EXPECT_EQ(f.provider->asked_inline[0].offset, text.size() + 1);
  ASSERT_TRUE(f.state().extras.inline_completion_state.item);
  ASSERT_TRUE(f.renderer.scene().entries().size() > 0);

  f.keys("tab");
  EXPECT_EQ(f.text(), text + ".bar()") << "inserted at the caret, after the emoji";
  EXPECT_FALSE(f.state().extras.inline_completion_state.item);
  // Taking the ghost text cleared it, so this second Tab falls through to indentation.
  f.keys("tab");
  EXPECT_NE(f.text(), text + ".bar()") << "with nothing shown, Tab indents";
}

TEST(InlineCompletionTest, NotShownWhenTheCaretMovedOrAMenuOpened) {
  CompletionFixture f("ab", 2);
  f.provider->inline_items = {ghost("cd")};
  f.provider->items.clear();
  // Leaves a gap between the request and its answer, in which the caret can move away.
  f.provider->delay = std::chrono::milliseconds(20);
  f.type(".");
  f.wait(50);  // the debounce passed; the answer is on its way
  f.keys("left");
  f.wait(20);
  EXPECT_FALSE(f.state().extras.inline_completion_state.item);

  // The completion menu opens while the inline answer is pending.
  f.provider->items = {item("x")};
  f.provider->delay = std::chrono::milliseconds(0);
  f.keys("right");
  // Starts the second half with nothing shown, so the last check can only fail because of the new
  // request.
  f.update([&](auto& s, auto& c) { s.extras.inline_completion_state.item.reset(), (void)c; });
  f.type(".");
  EXPECT_TRUE(f.menu_state().completion_menu_open);
  f.wait(50);
  EXPECT_FALSE(f.state().extras.inline_completion_state.item) << "no ghost text while the menu shows";
}

TEST(CompletionMenuTest, WithoutAProviderNothingIsAskedAndTabIndents) {
  LanguageEditor f("ab", 2);
  f.dispatch(ShowCompletions{});
  f.type(".");
  // Far longer than the 50 ms that inline requests wait in the tests above, so a late one would
  // have shown up.
  f.wait(500);
  EXPECT_FALSE(f.state().extras.context_menu.completion_menu_open);
  f.keys("tab");
  EXPECT_NE(f.text(), "ab.");
}

}  // namespace
