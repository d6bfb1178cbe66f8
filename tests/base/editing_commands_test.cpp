/*
 * Drives the Enter, Escape, indent, outdent, undo and redo commands and the pair-closing helpers,
 * and compares the resulting text, selections, events and tracked pairs with literal values. The
 * tests first put text and selections into a harness, then call a command through update or run.
 * The bool that run gives back tells whether the action was passed on: false means that the
 * command kept it. Offsets are byte offsets into the text. Language behaviour comes from the app's
 * global language settings, which the local Editor helper changes before the command under test
 * reads them.
 */
#include "base/input/editing/editing_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/input/editing/editing_commands_indent.h"
#include "base/input/editing/editing_commands_pairs.h"
#include "tests/support/input_harness.h"

namespace {

using base::input::ByteRange;
using base::input::kind::EditorMode;
using base::input::kind::InputMode;
using base::input::language_config::IndentationRules;
using base::input::language_config::LanguageConfig;
using input_test::caret;
using input_test::EditorHarness;
using input_test::FieldHarness;
using input_test::InputEvent;
using input_test::range;
using input_test::Selection;
using State = base::input::state::Editor;
using Cx = ui::Context<State>;

// Stands in for the key action that enter takes. Both flags come out again in the PressEnter
// event, in the same order.
struct EnterAction {
  bool secondary = false;
  bool shift = false;
};

// Every offset answers one syntax context.
class FixedContext : public base::input::language::SyntaxContextProvider {
 public:
  explicit FixedContext(std::uint8_t context) : context_(context) {}
  std::uint8_t context_at(const rope::Rope&, std::size_t) const override { return context_; }

 private:
  std::uint8_t context_;
};

// Keeps the default languages except for the syntax context. The language name is ignored and one
// shared provider is handed out on each call, so a test can put a whole text into a string-like or
// other context without parsing anything.
class ContextLanguages : public base::input::language::DefaultLanguages {
 public:
  explicit ContextLanguages(std::uint8_t context) : contexts_(std::make_shared<FixedContext>(context)) {}
  std::shared_ptr<const base::input::language::SyntaxContextProvider> syntax_context_provider(
      std::string_view) const override {
    return contexts_;
  }

 private:
  std::shared_ptr<const FixedContext> contexts_;
};

// An editor indenting by `tab_size` spaces, its language answering `context` everywhere.
struct Editor : EditorHarness {
  // The mode must be a code editor at this point, because the result of code_editor() is used
  // without a check.
  explicit Editor(std::size_t tab_size = 4, std::uint8_t context = 0) {
    update([&](State& s, Cx&) { s.mode.code_editor()->tab_size = {tab_size, false}; });
    // Context 0 leaves the provider that is already set in place, so only a non-zero context
    // installs the fixed one.
    if (context != 0) settings().provider = std::make_shared<ContextLanguages>(context);
  }
  // Returns a reference into the app's global registry, so what a test writes here is what the
  // commands read later.
  base::input::language::LanguageSettings& settings() {
    return base::input::language::Languages::global(cx.app()).settings();
  }
  // Registers the document's language with a rule that a "}" after the caret closes a level.
  void close_on_brace() {
    LanguageConfig config = LanguageConfig::defaults();
    // Only the second rule is set. The pattern accepts blanks before the brace, and its compile
    // result is dereferenced unchecked, so it must stay a valid expression.
    config.indentation_rules = IndentationRules{std::nullopt, *base::Regex::compile("^\\s*\\}")};
    settings().languages.push_back({"", std::make_shared<const LanguageConfig>(std::move(config))});
  }
  void enter(bool shift = false) {
    // Goes through update, so nothing reports whether the action was passed on. Tests that need to
    // know call run instead.
    update([&](State& s, Cx& c) { base::input::state::enter(s, EnterAction{false, shift}, window, c); });
  }
  // Asks for the indentation string alone, without pressing Enter, so a case can test the rule
  // apart from the edit.
  std::string next_indent(std::size_t offset) { return base::input::state::indent_of_next_line_at(state(), offset); }
};

// Braces open an extra row: in "  {}" the caret at 3 moves past one newline and six spaces to 10,
// and the closer goes to a third row with the opener's two spaces. Equal quotes get a single break
// with the copied indentation, so the caret ends at 3 + 1 + 2 = 6. A copied indentation keeps its
// tab and space as they are.
TEST(EnterCommand, BreaksTheLineWithBracketExpansionAndAutoIndent) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    std::string expected;
    std::size_t caret;
  };
  const Case cases[] = {
      {"between braces", "  {}", 3, "  {\n      \n  }", 10},
      {"between equal quotes", "  \"\"", 3, "  \"\n  \"", 6},
      {"after an opener", "  if x {", 8, "  if x {\n      ", 15},
      {"copies the indentation", "\t x", 3, "\t x\n\t ", 6},
      {"in the middle of a line", "abc", 1, "a\nbc", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor h;
    h.set_text(c.text);
    h.set_selections({caret(0, c.at)});
    h.enter();
    EXPECT_EQ(h.text(), c.expected);
    EXPECT_EQ(h.carets(), std::vector<std::size_t>{c.caret});
    // The owner hears of one press, even where the break inserts two newlines.
    EXPECT_EQ(h.count(InputEvent::PressEnter{}), 1u);
    h.undo();
    EXPECT_EQ(h.text(), c.text) << "one undo step";
    EXPECT_EQ(h.carets(), std::vector<std::size_t>{c.at});
  }
}

// An opener adds a level of four spaces only in context 0; in context 1 the row's own two spaces
// are copied. A closer takes one level off: six spaces become two, three spaces are less than a
// level and become none, and a tab counts as a whole level, so "  \t" becomes "  ".
TEST(EnterCommand, IndentationOfTheNextLineFollowsTheLanguageRules) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    std::uint8_t context;
    std::string expected;
  };
  const Case cases[] = {
      {"opener in plain context", "  if x {", 8, 0, "      "},
      {"opener in another context", "  if x {", 8, 1, "  "},
      {"closer after six spaces", "      }", 6, 0, "  "},
      {"closer after three spaces", "   }", 3, 0, ""},
      {"closer after a tab", "  \t}", 3, 0, "  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor h(4, c.context);
    // The rule is registered for the opener cases too, where it finds no "}" to act on.
    h.close_on_brace();
    h.set_text(c.text);
    EXPECT_EQ(h.next_indent(c.at), c.expected);
  }
}

// The carets stand at the three line ends, whose rows are indented by 0, 2 and 4 spaces, and each
// new row repeats its own. A single change event and a single undo cover all three breaks.
TEST(EnterCommand, SeveralCaretsBreakInOneStepEachWithItsOwnIndentation) {
  Editor h;
  h.set_text("a\n  b\n    c");
  h.set_selections({caret(0, 1), caret(1, 5), caret(2, 11)});
  h.enter();
  EXPECT_EQ(h.text(), "a\n\n  b\n  \n    c\n    ");
  EXPECT_EQ(h.changes(), 1u);
  h.undo();
  EXPECT_EQ(h.text(), "a\n  b\n    c");
}

TEST(EnterCommand, FieldsAndSubmittingEditorsTellTheOwnerAndPassTheActionOn) {
  FieldHarness field;
  field.set_text("abc");
  // Cleared first, so that the true read afterwards can only come from enter.
  field.cx.app().set_propagating(false);
  field.update([&](auto& s, auto& c) { base::input::state::enter(s, EnterAction{true, false}, field.window, c); });
  EXPECT_TRUE(field.cx.app().propagating());
  EXPECT_EQ(field.text(), "abc");
  ASSERT_EQ(field.events.size(), 1u);
  EXPECT_EQ(field.events[0], (InputEvent{InputEvent::PressEnter{true, false}}));

  Editor h;
  h.set_text("ab");
  h.set_selections({caret(0, 1)});
  // With this flag a plain Enter leaves the text alone and is passed on, while Shift+Enter still
  // breaks the line and is kept.
  h.update([](State& s, Cx&) { s.enter_submits = true; });
  EXPECT_TRUE(h.run([](State& s, ui::Window& w, Cx& c) { base::input::state::enter(s, EnterAction{}, w, c); }));
  EXPECT_EQ(h.text(), "ab");
  EXPECT_FALSE(h.run([](State& s, ui::Window& w, Cx& c) {
    base::input::state::enter(s, EnterAction{false, true}, w, c);
  }));
  EXPECT_EQ(h.text(), "a\nb");
  // The count also relies on set_text leaving no event behind.
  ASSERT_EQ(h.events.size(), 3u);  // press, change, press
  EXPECT_EQ(h.events[2], (InputEvent{InputEvent::PressEnter{false, true}}));
}

// The first Escape keeps the selection 1..2 and drops the other caret. The second finds a single
// selection, which it does not collapse, and passes the action on.
TEST(EscapeCommand, DropsExtraCaretsThenClearsOrPassesOn) {
  Editor h;
  h.set_text("abcdef");
  h.set_selections({range(3, 1, 2), caret(4, 5)});
  EXPECT_FALSE(h.run(base::input::state::escape<EditorMode>));
  EXPECT_EQ(h.state().selections.all(), std::vector<Selection>{range(3, 1, 2)});
  EXPECT_TRUE(h.run(base::input::state::escape<EditorMode>)) << "nothing left to dismiss";

  FieldHarness field;
  field.set_text("query");
  field.update([](auto& s, auto&) { s.clear_on_escape = true; });
  // Starts from false because escape must not switch propagation on when it has cleared the field.
  field.cx.app().set_propagating(false);
  field.update([&](auto& s, auto& c) { base::input::state::escape(s, field.window, c); });
  EXPECT_FALSE(field.cx.app().propagating());
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(field.carets(), std::vector<std::size_t>{0});
  field.undo();
  EXPECT_EQ(field.text(), "query");
}

// Escape that takes a ghost completion away does nothing more: a field that clears on Escape keeps its text.
TEST(EscapeCommand, StopsAfterDismissingAnInlineCompletion) {
  Editor h;
  h.set_text("draft");
  h.update([](State& s, Cx&) {
    // Set before the first Escape, so that falling through to the clearing step would show as an
    // empty text.
    s.clear_on_escape = true;
    s.extras.inline_completion_state.item = base::input::lsp::InlineCompletionItem{" ending", {}, {}, {}};
  });
  EXPECT_FALSE(h.run(base::input::state::escape<EditorMode>));
  EXPECT_FALSE(h.state().extras.inline_completion_state.item.has_value());
  EXPECT_EQ(h.text(), "draft");
  EXPECT_FALSE(h.run(base::input::state::escape<EditorMode>)) << "the next Escape clears";
  EXPECT_EQ(h.text(), "");
}

// Escape removes the mark but keeps the composed "ka" in the text. Undo then takes it out at once,
// which shows that the composition was closed as one step.
TEST(EscapeCommand, EndsACompositionAsOneStepAndStillPassesOn) {
  Editor h;
  h.set_text("ab");
  h.set_selections({caret(0, 2)});
  h.update([&](State& s, Cx& c) {
    base::input::state::replace_and_mark_text_in_range(s, std::nullopt, "ka", std::nullopt, h.window, c);
  });
  ASSERT_TRUE(h.state().marked_range.has_value());
  EXPECT_TRUE(h.run(base::input::state::escape<EditorMode>));
  EXPECT_FALSE(h.state().marked_range.has_value());
  EXPECT_EQ(h.text(), "abka");
  h.undo();
  EXPECT_EQ(h.text(), "ab");
}

// Selection ends move with the spaces added or removed before them. Over three rows the start goes
// from 1 to 5 and the end from 5 to 5 + 3 * 4 = 17, since the empty row is indented too. With two
// carets on one row the second also moves by the first one's spaces, 2 + 8 = 10. Outdent leaves a
// row with three spaces untouched, and Shift-Tab removes indentation at the row's start even when
// the caret stands further right.
TEST(IndentCommands, IndentAndOutdentRowsOrCarets) {
  using Handler = void (*)(State&, ui::Window&, Cx&);
  struct Case {
    const char* name;
    Handler command;
    std::string text;
    std::vector<Selection> selections;
    std::string expected;
    std::vector<Selection> after;
  };
  const Case cases[] = {
      {"indent three rows, one empty",
       base::input::state::indent<EditorMode>,
       "ab\n\ncd",
       {range(0, 1, 5)},
       "    ab\n    \n    cd",
       {range(0, 5, 17)}},
      {"tab over a selection works on rows",
       base::input::state::indent_inline<EditorMode>,
       "ab\ncd",
       {range(0, 1, 4)},
       "    ab\n    cd",
       {range(0, 5, 12)}},
      {"tab at two carets on one row",
       base::input::state::indent_inline<EditorMode>,
       "abc",
       {caret(0, 1), caret(1, 2)},
       "a    b    c",
       {caret(0, 5), caret(1, 10)}},
      {"outdent leaves less than a level",
       base::input::state::outdent<EditorMode>,
       "   a\n        b",
       {range(0, 0, 13)},
       "   a\n    b",
       {range(0, 0, 9)}},
      {"shift-tab in the middle of a row",
       base::input::state::outdent_inline<EditorMode>,
       "    abc",
       {caret(0, 6)},
       "abc",
       {caret(0, 2)}},
      {"shift-tab with two carets on one row",
       base::input::state::outdent_inline<EditorMode>,
       "    abc",
       {caret(0, 5), caret(1, 6)},
       "abc",
       {caret(0, 1), caret(1, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor h;
    h.set_text(c.text);
    h.set_selections(c.selections);
    EXPECT_FALSE(h.run(c.command));
    EXPECT_EQ(h.text(), c.expected);
    EXPECT_EQ(h.state().selections.all(), c.after);
    h.undo();
    EXPECT_EQ(h.text(), c.text) << "one undo step";
    // Undo must bring back the selections as they were before the command, not only the text.
    EXPECT_EQ(h.state().selections.all(), c.selections);
  }
}

// Each variant gets a fresh editor, so only one reason to refuse holds at a time.
TEST(IndentCommands, LockedInputsAndAutoGrowingLayoutsPassTheActionOn) {
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    Editor h;
    h.set_text("ab");
    h.update([&](State& s, Cx&) {
      if (variant == 0) s.disabled = true;
      if (variant == 1) s.read_only = true;
      // Replaces the code editor layout altogether, so the input is neither disabled nor
      // read-only, yet indent has to refuse it.
      if (variant == 2) s.mode = base::input::mode::LayoutMode(base::input::mode::AutoGrow{1, 1, 5});
    });
    EXPECT_TRUE(h.run(base::input::state::indent<EditorMode>));
    EXPECT_EQ(h.text(), "ab");
  }
}

// Both helpers see the text before the typed character is in it. An opener gets a closer at the
// end, before a space or before ";", but not before a letter. Backslashes count in pairs for a
// quote: one escapes it, two do not. An opening "(" ignores a backslash before it, while an
// escaped ")" is not stepped over.
TEST(AutoClose, TypedCharactersOpenPairsOrStepOverTheirClosers) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    std::string typed;
    std::optional<std::string> closer;
    // The offset just past the closer: in "()" with the caret at 1, typing ")" gives 2.
    std::optional<std::size_t> skip_to;
  };
  const Case cases[] = {
      {"opener at the end", "", 0, "(", ")", std::nullopt},
      {"opener before a space", "a b", 1, "(", ")", std::nullopt},
      {"opener before a closer", "a;", 1, "(", ")", std::nullopt},
      {"opener before a letter", "ab", 1, "(", std::nullopt, std::nullopt},
      {"quote after a letter", "a", 1, "\"", std::nullopt, std::nullopt},
      {"quote after a space", "a ", 2, "\"", "\"", std::nullopt},
      {"quote after one backslash", "\\", 1, "\"", std::nullopt, std::nullopt},
      {"quote after two backslashes", "\\\\", 2, "\"", "\"", std::nullopt},
      {"opener after a backslash", "\\", 1, "(", ")", std::nullopt},
      {"closer before its twin", "()", 1, ")", std::nullopt, 2},
      {"escaped closer", "\\)", 1, ")", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor h;
    h.set_text(c.text);
    const auto& s = h.state();
    const auto pair = base::input::auto_close::auto_close_target(s.mode, s.text, c.typed, c.at);
    EXPECT_EQ(pair ? std::optional<std::string>(std::string(pair->second.view())) : std::nullopt, c.closer);
    EXPECT_EQ(base::input::auto_close::skip_over_target(s.mode, s.text, c.typed, c.at), c.skip_to);
  }
}

TEST(AutoClose, TrackedClosersSkipInExcludedContextsAndPairsDeleteTogether) {
  Editor h(4, 2);  // context 2 excludes every default pair
  h.set_text("\"\"");
  EXPECT_EQ(base::input::auto_close::skip_over_target(h.state().mode, h.state().text, "\"", 1), std::nullopt);
  EXPECT_EQ(base::input::auto_close::find_applicable_auto_close_pair(h.state().mode, h.state().text, 1), std::nullopt);
  // The four offsets are the opener's start and end, then the closer's. Once tracked, the same
  // quotes can be skipped and are found as one range 0..2, although the context still excludes
  // them.
  h.update([](State& s, Cx&) { s.mode.track_auto_closed_pair(0, 1, 1, 2); });
  EXPECT_EQ(base::input::auto_close::skip_over_target(h.state().mode, h.state().text, "\"", 1), 2u);
  EXPECT_EQ(base::input::auto_close::find_applicable_auto_close_pair(h.state().mode, h.state().text, 1),
            (ByteRange{0, 2}));

  Editor quoted(4, 1);  // a symmetric pair still skips in context 1
  quoted.set_text("\"\"");
  EXPECT_EQ(base::input::auto_close::skip_over_target(quoted.state().mode, quoted.state().text, "\"", 1), 2u);
}

// The tracked pair starts as opener 2..3 and closer 7..8. Four bytes inserted at 5 move only the
// closer, to 11..12; at 0 they move both ends. An edit after the pair changes nothing, and
// deleting the opener drops the whole pair. The reversed range 6..4 with one inserted byte moves
// the closer by one, to 8..9.
TEST(AutoClose, TrackedPairsFollowEditsAndUndo) {
  using base::input::auto_close::AutoClosedPair;
  struct Case {
    ByteRange range;
    std::size_t inserted;
    std::vector<AutoClosedPair> expected;
  };
  const Case cases[] = {
      {{5, 5}, 4, {{2, 3, 11, 12}}}, {{0, 0}, 4, {{6, 7, 11, 12}}}, {{10, 12}, 0, {{2, 3, 7, 8}}}, {{2, 3}, 0, {}},
      {{6, 4}, 1, {{2, 3, 8, 9}}},  // a reversed range removes nothing
  };
  for (const Case& c : cases) {
    base::input::mode::LayoutMode layout = base::input::mode::LayoutMode::code_editor({});
    layout.track_auto_closed_pair(2, 3, 7, 8);
    layout.adjust_auto_closed_pair(c.range, c.inserted);
    EXPECT_EQ(layout.auto_closed_pairs(), c.expected);
  }

  Editor h;
  h.set_text("()");
  h.update([](State& s, Cx&) { s.mode.track_auto_closed_pair(0, 1, 1, 2); });
  h.update([&](State& s, Cx& cx) { s.replace_text_in_ranges({{{0, 0}, "x"}}, h.window, cx); });
  EXPECT_EQ(h.state().mode.auto_closed_pairs(), (std::vector<AutoClosedPair>{{1, 2, 2, 3}}));
  // Undo has to move the tracked offsets back along with the text, otherwise the pair would point
  // one byte too far right.
  h.undo();
  EXPECT_EQ(h.state().mode.auto_closed_pairs(), (std::vector<AutoClosedPair>{{0, 1, 1, 2}}));
}

// A step that recorded no tracked pairs leaves none tracked when it is replayed: pairs tracked since then belong
// to a text that is gone.
TEST(AutoClose, ReplayWithoutRecordedPairsLeavesNoneTracked) {
  Editor h;
  h.set_text("(x)");
  h.update([](State& s, Cx&) {
    // A step that carries no pairs, and a pair tracked after it.
    s.history.push_batch({base::input::change::Change::make({3, 3}, "", {3, 4}, "!")},
                         base::input::undo_manager::ChangeKind::Other);
    // Written straight into the state to match the step pushed above, so that undo finds the "!"
    // at 3..4 that it has to take out.
    s.text = rope::Rope("(x)!");
    s.mode.track_auto_closed_pair(0, 1, 2, 3);
  });
  h.undo();
  EXPECT_EQ(h.text(), "(x)");
  EXPECT_TRUE(h.state().mode.auto_closed_pairs().empty());
  // Tracked again because undo has just dropped the pair; without it the check after redo would
  // hold trivially.
  h.update([](State& s, Cx&) { s.mode.track_auto_closed_pair(0, 1, 2, 3); });
  h.redo();
  EXPECT_EQ(h.text(), "(x)!");
  EXPECT_TRUE(h.state().mode.auto_closed_pairs().empty());
}

TEST(HistoryCommands, UndoAndRedoEndAtTheInputEvenWhenEmpty) {
  Editor h;
  // Nothing is recorded yet, and the action is still kept rather than passed on to whatever
  // surrounds the input.
  EXPECT_FALSE(h.run(base::input::state::undo<EditorMode>));
  h.set_text("a");
  h.update([&](State& s, Cx& c) { s.replace_text_in_ranges({{{1, 1}, "b"}}, h.window, c); });
  EXPECT_FALSE(h.run(base::input::state::undo<EditorMode>));
  EXPECT_EQ(h.text(), "a");
  EXPECT_FALSE(h.run(base::input::state::redo<EditorMode>));
  EXPECT_EQ(h.text(), "ab");
}

}  // namespace
