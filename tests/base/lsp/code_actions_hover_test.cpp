// Code actions, the hover popover and definition links, driven by keys and the pointer with scripted providers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/input/state/actions.h"
#include "tests/base/lsp/language_editor.h"
#include "tests/base/lsp/scripted_providers.h"

namespace {

using namespace lsp_test;
using base::input::ByteRange;

CodeAction action(std::string title, std::vector<TextEdit> edits) {
  CodeAction out;
  out.title = std::move(title);
  out.edits = std::move(edits);
  return out;
}

TEST(CodeActionsTest, ListedFromEveryProviderAndAppliedWithTheKeys) {
  LanguageEditor f("colour é colour", 0);
  auto failing = std::make_shared<ScriptedCodeActions>("broken");
  failing->fail = true;
  auto spelling = std::make_shared<ScriptedCodeActions>("spelling");
  // Positions count UTF-16 units: the second "colour" starts at character 9, byte 10.
  spelling->actions = {action("Use color", {TextEdit{Range{{0, 0}, {0, 6}}, "color"}}),
                       action("Use color everywhere",
                              {TextEdit{Range{{0, 0}, {0, 6}}, "color"}, TextEdit{Range{{0, 9}, {0, 15}}, "color"}})};
  f.update([&](auto& s, auto&) { s.extras.lsp.code_action_providers = {failing, spelling}; });
  f.set_selections({input_test::range(f.state().selections.active().id, 0, 6)});

  f.keys("cmd-.");
  ASSERT_EQ(failing->asked.size(), 1u);
  EXPECT_EQ(spelling->asked[0], (ByteRange{0, 6}));
  const auto& menu = f.state().extras.context_menu;
  ASSERT_TRUE(menu.code_action_menu_open);
  ASSERT_EQ(menu.code_action_items.size(), 2u) << "the failing provider is skipped";
  EXPECT_EQ(menu.code_action_items[0].provider_id, base::SharedString("spelling"));
  EXPECT_TRUE(f.bounds_of("code-action-menu"));

  f.keys("down enter");
  EXPECT_EQ(f.text(), "color é color");
  EXPECT_FALSE(f.state().extras.context_menu.code_action_menu_open);
  f.keys("cmd-z");
  EXPECT_EQ(f.text(), "colour é colour") << "one undoable step";

  // With no action at all the menu closes and its revision still advances.
  const std::uint64_t revision = f.state().extras.context_menu.code_action_revision;
  f.update([&](auto& s, auto&) { s.extras.lsp.code_action_providers.clear(); });
  f.keys("cmd-.");
  EXPECT_FALSE(f.state().extras.context_menu.code_action_menu_open);
  EXPECT_EQ(f.state().extras.context_menu.code_action_revision, revision + 1);
}

TEST(HoverTest, ShownAfterItsDelayAndHiddenWhenThePointerLeaves) {
  LanguageEditor f("alpha beta", 0);
  auto hover = std::make_shared<ScriptedHover>();
  hover->answer_with = Hover{MarkupContent{"plaintext", "a letter"}, std::nullopt};
  f.update([&](auto& s, auto&) { s.extras.lsp.hover_provider = hover; });

  f.move_to(f.point_at(1));
  f.wait(100);
  f.move_to(f.point_at(7));  // another word within the wait: the first request is dropped
  f.wait(149);
  EXPECT_TRUE(hover->asked.empty());
  f.wait(1);
  ASSERT_EQ(hover->asked.size(), 1u);
  EXPECT_EQ(hover->asked[0].offset, 7u);
  ASSERT_TRUE(f.state().extras.hover_popover);
  EXPECT_EQ(f.state().extras.hover_popover->symbol_range, (ByteRange{6, 10})) << "no range: the word";
  EXPECT_TRUE(f.bounds_of("hover-popover"));

  // Within the word nothing is asked; onto another word it asks at once.
  f.move_to(f.point_at(8));
  EXPECT_EQ(hover->asked.size(), 1u);
  hover->answer_with->range = Range{{0, 0}, {0, 3}};
  f.move_to(f.point_at(2));
  EXPECT_EQ(hover->asked.size(), 2u);
  EXPECT_EQ(f.state().extras.hover_popover->symbol_range, (ByteRange{0, 3})) << "the answer's own range";

  f.move_to({500, 500});
  EXPECT_FALSE(f.state().extras.hover_popover);
  EXPECT_FALSE(f.bounds_of("hover-popover"));

  // An alt move hides it and cancels what is pending.
  f.move_to(f.point_at(1));
  f.move_to(f.point_at(7), ui::Modifiers{.alt = true});
  f.wait(200);
  EXPECT_FALSE(f.state().extras.hover_popover);
}

TEST(DefinitionTest, LinkUnderTheModifierIsFollowedByAClick) {
  LanguageEditor f("see naïve target here", 0);
  auto definitions = std::make_shared<ScriptedDefinitions>();
  // The target "target" starts at character 10 (byte 11, after the two-byte "ï").
  definitions->links = {LocationLink{std::nullopt, "file:///other", Range{}, Range{{0, 10}, {0, 16}}}};
  f.update([&](auto& s, auto&) { s.extras.lsp.definition_provider = definitions; });

  f.move_to(f.point_at(5), ui::Modifiers{.platform = true});
  ASSERT_TRUE(f.state().extras.hover_definition.shown());
  EXPECT_EQ(f.state().extras.hover_definition.range, (ByteRange{4, 10})) << "no origin range: the word";
  f.move_to(f.point_at(6), ui::Modifiers{.platform = true});
  EXPECT_EQ(definitions->asked.size(), 1u) << "still on the shown link";

  f.click(f.point_at(6), ui::Modifiers{.platform = true});
  EXPECT_EQ(f.state().selections.active().start, 11u);
  EXPECT_EQ(f.state().selections.active().end, 17u);

  // A plain move drops the link; a web link with no handler opens in the browser.
  f.move_to(f.point_at(1));
  EXPECT_FALSE(f.state().extras.hover_definition.shown());
  definitions->links[0].target_uri = "https://example.org/doc";
  f.move_to(f.point_at(1), ui::Modifiers{.platform = true});
  f.click(f.point_at(1), ui::Modifiers{.platform = true});
  EXPECT_EQ(f.cx.platform().opened_urls(), std::vector<std::string>{"https://example.org/doc"});
}

TEST(DefinitionTest, GoToDefinitionIsDroppedWhenTheCaretOrTextChanged) {
  LanguageEditor f("one two three", 0);
  auto definitions = std::make_shared<ScriptedDefinitions>();
  definitions->links = {LocationLink{std::nullopt, "file:///x", Range{}, Range{{0, 8}, {0, 13}}}};
  definitions->delay = std::chrono::milliseconds(10);
  f.update([&](auto& s, auto&) { s.extras.lsp.definition_provider = definitions; });

  // The caret moved away and came back: still followed.
  f.dispatch(base::input::state::GoToDefinition{});
  f.keys("right left");
  f.wait(10);
  EXPECT_EQ(f.state().selections.active().start, 8u);

  // An edit elsewhere meanwhile, the caret put back: dropped.
  const auto at_start = [&] { f.set_selections({input_test::caret(f.state().selections.active().id, 0)}); };
  at_start();
  f.dispatch(base::input::state::GoToDefinition{});
  f.batch({input_test::RangeEdit{{13, 13}, "!"}});
  at_start();
  f.wait(10);
  EXPECT_EQ(f.state().selections.active().end, 0u);

  // The editor lost the focus: dropped.
  f.dispatch(base::input::state::GoToDefinition{});
  f.window.blur();
  f.wait(10);
  EXPECT_EQ(f.state().selections.active().end, 0u);
}

}  // namespace
