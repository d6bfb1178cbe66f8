/*
 * Checks how keystroke and context text is parsed and how a keymap ranks the bindings that fit an
 * input. Text goes through parse_keystroke and KeyContext::parse, which give an empty result for
 * bad input, while the KeyBinding constructor ends the program on it. The Keymap tests add
 * bindings first and then query them; the resolve helper turns the ranked list into short strings,
 * so one comparison covers both choice and order.
 */
#include "ui/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/test_actions.h"

namespace {

using ui_test::Backspace;
using ui_test::Enter;
using ui_test::MoveUp;

TEST(Keystroke, ParsesModifiersInAnyOrderAndSymbolKeys) {
  struct Case {
    const char* text;
    const char* canonical;
  };
  // A hyphen can be the key as well as the separator: "cmd--" is cmd with the key "-", and a lone
  // "-" is a key without modifiers. The canonical text puts shift and ctrl ahead of cmd whatever
  // the input order, and "secondary" comes out as cmd.
  const Case cases[] = {
      {"cmd-shift-e", "shift-cmd-e"},
      {"shift-cmd-left", "shift-cmd-left"},
      {"secondary-enter", "cmd-enter"},
      {"cmd--", "cmd--"},
      {"cmd-+", "cmd-+"},
      {"cmd-=", "cmd-="},
      {"ctrl-cmd-space", "ctrl-cmd-space"},
      {"alt-backspace", "alt-backspace"},
      {"cmd-shift-insert", "shift-cmd-insert"},
      {"-", "-"},
      {"escape", "escape"},
      {"cmd-,", "cmd-,"},
      {"cmd-]", "cmd-]"},
  };
  for (const auto& c : cases) {
    auto parsed = ui::parse_keystroke(c.text);
    // ASSERT leaves the test here on failure, so the empty result is not dereferenced below.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->to_string(), c.canonical) << c.text;
  }
  EXPECT_TRUE(ui::parse_keystroke("shift-cmd-left")->matches(*ui::parse_keystroke("cmd-shift-left")));
  // In turn: no text, a modifier without a key, an unknown modifier, an unknown key name, and
  // modifiers alone.
  for (const char* bad : {"", "cmd-", "hyper-a", "enterr", "cmd-shift"}) {
    EXPECT_FALSE(ui::parse_keystroke(bad).has_value()) << bad;
  }
}

TEST(Keystroke, TypedTextIsOnlyForPrintableKeysWithoutCommandModifiers) {
  struct Case {
    const char* text;
    std::optional<std::string> typed;
  };
  // Shift changes the character and alt leaves it as it is, while cmd and ctrl suppress it. Enter
  // has no typed text even without modifiers.
  const Case cases[] = {
      {"a", "a"},
      {"shift-a", "A"},
      {"space", " "},
      {"alt-e", "e"},
      {"cmd-a", std::nullopt},
      {"ctrl-a", std::nullopt},
      {"enter", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::parse_keystroke(c.text)->key_char, c.typed) << c.text;
}

TEST(KeyContext, PredicateMatchesContextsCarryingAllItsEntries) {
  // Dereferences without a check, so the texts passed here must parse.
  auto context = [](const char* text) { return *ui::KeyContext::parse(text); };
  EXPECT_TRUE(context("Input").satisfies(context("Input")));
  EXPECT_TRUE(context("Input mode=editor").satisfies(context("Input")));
  EXPECT_TRUE(context("Input mode=editor").satisfies(context("mode=editor")));
  // The key "mode" is present on both sides, but its value must match too.
  EXPECT_FALSE(context("Input mode=editor").satisfies(context("Input mode=plain")));
  EXPECT_FALSE(context("Editing").satisfies(context("Input")));
  for (const char* bad : {"=x", "mode=", "a=b=c"}) EXPECT_FALSE(ui::KeyContext::parse(bad).has_value()) << bad;
}

// Lists the matching bindings, best first, as action name plus "@ctx" for a scoped binding or
// "@any" for an unscoped one. Contexts are given from the outermost to the innermost, and both
// they and the keystroke must parse.
std::vector<std::string> resolve(const ui::Keymap& keymap, const char* keystroke, std::vector<const char*> contexts) {
  std::vector<ui::KeyContext> stack;
  for (const char* c : contexts) stack.push_back(*ui::KeyContext::parse(c));
  std::vector<std::string> out;
  for (const ui::KeyBinding* b : keymap.bindings_for_input(*ui::parse_keystroke(keystroke), stack)) {
    std::string entry(b->action().name());
    // The cast gives null for other action types. The suffix tells apart two Enter bindings that
    // share a name and differ in their fields.
    if (const auto* enter = b->action().as<Enter>()) entry += enter->shift ? "(shift)" : "";
    out.push_back(entry + (b->predicate() ? "@ctx" : "@any"));
  }
  return out;
}

TEST(Keymap, DeeperContextFirstThenLaterBindingAndUnscopedLast) {
  ui::Keymap keymap;
  // The insertion order differs from the expected ranking on purpose: MoveUp is added after the
  // "Editing" binding, yet ranks below it because it has no context.
  keymap.add_bindings({
      {"enter", Enter{}, "Editing"},
      {"backspace", Backspace{}},
      {"enter", MoveUp{}},
      {"enter", Backspace{}, "Input"},
      {"enter", Enter{.secondary = false, .shift = true}, "Input"},
  });
  // The input lies inside the editing root: its bindings come first, the later one before the earlier.
  EXPECT_EQ(resolve(keymap, "enter", {"Editing", "Input mode=editor"}),
            (std::vector<std::string>{"input::Enter(shift)@ctx", "input::Backspace@ctx", "input::Enter@ctx",
                                      "input::MoveUp@any"}));
  EXPECT_EQ(resolve(keymap, "enter", {"Editing"}), (std::vector<std::string>{"input::Enter@ctx", "input::MoveUp@any"}));
  // Modifiers must match exactly, so a binding for plain enter does not answer shift-enter.
  EXPECT_TRUE(resolve(keymap, "shift-enter", {"Editing"}).empty());
}

TEST(Keymap, KeepsDuplicatesInOrderAndFindsTheBindingForAMenu) {
  ui::Keymap keymap;
  keymap.add_bindings({{"cmd-=", MoveUp{}}, {"cmd-+", MoveUp{}}, {"backspace", Backspace{}, "Input"}});
  keymap.add_bindings({{"backspace", Backspace{}, "Input"}});
  // Three bindings plus one repeat of the backspace binding: the repeat is stored, not merged.
  EXPECT_EQ(keymap.bindings().size(), 4u);
  EXPECT_EQ(keymap.bindings_for_action(*ui::make_action(MoveUp{})).size(), 2u);
  // Of the two keystrokes bound to MoveUp, the one added later is returned. An action without a
  // binding gives null.
  EXPECT_EQ(keymap.binding_for_action(*ui::make_action(MoveUp{}))->keystroke().to_string(), "cmd-+");
  EXPECT_EQ(keymap.binding_for_action(*ui::make_action(Enter{})), nullptr);
}

TEST(KeyTable, RowsKeepTheirOrderAndTakeTheTableContextUnlessTheyHaveTheirOwn) {
  // Wrapped in an optional because predicate() is compared both with a context and with nullopt.
  auto predicate = [](const char* text) { return std::optional(*ui::KeyContext::parse(text)); };
  const auto table = ui::key_table("Input", {
                                                {"backspace", Backspace{}},
                                                {"enter", Enter{.secondary = true, .shift = false}, "Editing"},
                                                {"up", MoveUp{}},
                                            });
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].keystroke().to_string(), "backspace");
  EXPECT_EQ(table[0].predicate(), predicate("Input"));
  EXPECT_TRUE(table[1].action().equals(Enter{.secondary = true, .shift = false}));
  EXPECT_EQ(table[1].predicate(), predicate("Editing"));
  EXPECT_EQ(table[2].action().name(), "input::MoveUp");
  EXPECT_EQ(table[2].predicate(), predicate("Input"));

  // Without a table context, a row that names none stays unscoped.
  const auto unscoped = ui::key_table({{"cmd-q", MoveUp{}}, {"escape", Backspace{}, "Dialog"}});
  ASSERT_EQ(unscoped.size(), 2u);
  EXPECT_EQ(unscoped[0].predicate(), std::nullopt);
  EXPECT_EQ(unscoped[1].predicate(), predicate("Dialog"));
}

TEST(KeymapDeathTest, ABindingThatDoesNotParseStopsTheProgram) {
  EXPECT_DEATH(ui::KeyBinding("cmd-nonsense", Backspace{}), "invalid key binding");
  // "a" is a valid keystroke, so here it is the context text that stops the program.
  EXPECT_DEATH(ui::KeyBinding("a", Backspace{}, "a=b=c"), "invalid key binding");
}

}  // namespace
