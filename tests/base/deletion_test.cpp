#include "base/input/editing/deletion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "tests/support/input_harness.h"

namespace {

using namespace input_test;
namespace st = base::input::state;
using base::input::undo_manager::ChangeKind;
using E = base::input::kind::EditorMode;
using F = base::input::kind::InputMode;

// The commands run straight on an input that was never drawn or focused.
struct Editor : EditorHarness {
  Editor() : EditorHarness(Start::Bare) {}
};
struct Field : FieldHarness {
  Field() : FieldHarness(Start::Bare) {}
};

using EditorState = Editor::State;

TEST(Deletion, EachCommandWidensCaretsByItsRule) {
  struct Case {
    const char* text;
    std::optional<ByteRange> token;
    std::vector<Selection> before;
    Editor::Handler command;
    const char* after;
    std::vector<std::size_t> carets;
  };
  const Case cases[] = {
      {"e\xCC\x81x", {}, {caret(0, 3)}, st::backspace<E>, "ex", {1}},  // the mark only, not the cluster
      {"a\r\nb", {}, {caret(0, 3)}, st::backspace<E>, "ab", {1}},      // the CR LF pair whole
      {"a\xF0\x9F\x98\x80", {}, {caret(0, 5)}, st::backspace<E>, "a", {1}},
      {"ab@@@cd", ByteRange{2, 5}, {caret(0, 5)}, st::backspace<E>, "abcd", {2}},  // the token whole
      {"ab@@@cd", ByteRange{2, 5}, {caret(0, 2)}, st::delete_<E>, "abcd", {2}},
      {"abc", {}, {caret(0, 3)}, st::delete_<E>, "abc", {3}},  // nothing after the end
      {"abcdef", {}, {range(0, 1, 3), caret(1, 5)}, st::backspace<E>, "adf", {1, 2}},
      {"ab\ncd", {}, {caret(0, 4)}, st::delete_to_beginning_of_line<E>, "ab\nd", {3}},
      {"ab\ncd", {}, {caret(0, 3)}, st::delete_to_beginning_of_line<E>, "abcd", {2}},  // joins the lines
      {"ab\r\ncd", {}, {caret(0, 4)}, st::delete_to_beginning_of_line<E>, "abcd", {2}},
      {"ab", {}, {caret(0, 0)}, st::delete_to_beginning_of_line<E>, "ab", {0}},
      {"ab\ncd", {}, {caret(0, 0)}, st::delete_to_end_of_line<E>, "\ncd", {0}},
      {"ab\ncd", {}, {caret(0, 2)}, st::delete_to_end_of_line<E>, "abcd", {2}},  // the line break
      {"ab\r\ncd", {}, {caret(0, 2)}, st::delete_to_end_of_line<E>, "abcd", {2}},
      {"ab\r\ncd", {}, {caret(0, 0)}, st::delete_to_end_of_line<E>, "\r\ncd", {0}},  // the pair stays whole
      {"ab\ncd", {}, {caret(0, 5)}, st::delete_to_end_of_line<E>, "ab\ncd", {5}},
      {"foo, bar", {}, {caret(0, 8)}, st::delete_to_previous_word_start<E>, "foo, ", {5}},
      {"foo, bar", {}, {caret(0, 0)}, st::delete_to_next_word_end<E>, ", bar", {0}},
      {"one two", {}, {caret(0, 1), caret(1, 5)}, st::delete_to_next_word_end<E>, "o t", {1, 3}},
  };
  for (const Case& c : cases) {
    Editor editor;
    editor.set_text(c.text);
    if (c.token) editor.add_token(c.token->start, c.token->end);
    editor.set_selections(c.before);
    EXPECT_FALSE(editor.run(c.command)) << c.text;
    EXPECT_EQ(editor.text(), c.after) << c.text << " @" << c.before.front().start;
    EXPECT_EQ(editor.carets(), c.carets) << c.text << " @" << c.before.front().start;
  }
}

TEST(Deletion, OneLineFieldDeletesToTheEndsOfItsText) {
  struct Case {
    Field::Handler command;
    bool masked;
    const char* after;
  };
  const Case cases[] = {
      {st::delete_to_beginning_of_line<F>, false, "two"},  {st::delete_to_end_of_line<F>, false, "one "},
      {st::delete_to_previous_word_start<F>, true, "two"},  // a masked field has no words
      {st::delete_to_next_word_end<F>, true, "one "},      {st::backspace<F>, false, "onetwo"},
  };
  for (const Case& c : cases) {
    Field field;
    field.set_text("one two");
    field.update([&](Field::State& s, auto&) { s.masked = c.masked; });
    field.set_selections({caret(0, 4)});
    field.run(c.command);
    EXPECT_EQ(field.text(), c.after);
  }
}

TEST(Deletion, BackspaceAtTheStartOfTheTextGoesToTheOwner) {
  Editor editor;
  editor.set_text("ab", 0);
  EXPECT_TRUE(editor.run(st::backspace<E>));
  EXPECT_EQ(editor.text(), "ab");
  EXPECT_TRUE(editor.state().history.undo_stack().empty());

  editor.set_selections({caret(0, 0), caret(1, 2)});  // another caret: no propagation, the caret at 0 stays
  EXPECT_FALSE(editor.run(st::backspace<E>));
  EXPECT_EQ(editor.text(), "a");
  EXPECT_EQ(editor.carets(), (std::vector<std::size_t>{0, 1}));
}

TEST(Deletion, BackspaceBetweenAPairDeletesBothHalvesInOneStep) {
  struct Case {
    const char* text;
    std::size_t caret;
    const char* after;
  };
  const Case cases[] = {
      {"a()", 2, "a"},
      {"a\\()", 3, "a\\)"},     // an escaped opener goes alone
      {"a\\\\()", 4, "a\\\\"},  // two backslashes escape nothing
      {"a(b)", 2, "ab)"},
  };
  for (const Case& c : cases) {
    Editor editor;
    editor.set_text(c.text);
    editor.set_selections({caret(0, c.caret)});
    editor.run(st::backspace<E>);
    EXPECT_EQ(editor.text(), c.after) << c.text;
  }
  Editor editor;
  editor.set_text("a()");
  editor.set_selections({caret(0, 2)});
  editor.run(st::backspace<E>);
  ASSERT_EQ(editor.state().history.undo_stack().size(), 1u);
  EXPECT_EQ(editor.state().history.undo_stack().back().kind, ChangeKind::Other);
  EXPECT_EQ(editor.state().history.undo_stack().back().changes.size(), 1u);
}

TEST(Deletion, CaretDeletionsOfOneKindCoalesceIntoOneUndoStep) {
  Editor editor;
  editor.set_text("abc\nabc\nabc");
  editor.set_selections({caret(0, 3), caret(1, 7), caret(2, 11)});
  editor.run_all({st::backspace<E>, st::backspace<E>});
  EXPECT_EQ(editor.text(), "a\na\na");
  ASSERT_EQ(editor.state().history.undo_stack().size(), 1u);
  EXPECT_EQ(editor.state().history.undo_stack().back().kind, ChangeKind::Backspace);
  editor.update([&](EditorState& s, auto& c) { s.replay_history(true, editor.window, c); });
  EXPECT_EQ(editor.text(), "abc\nabc\nabc");
  EXPECT_EQ(editor.carets(), (std::vector<std::size_t>{3, 7, 11}));

  // A deletion that spans a selection is a step of its own.
  editor.set_selections({range(0, 0, 2), caret(1, 7)});
  editor.run(st::backspace<E>);
  EXPECT_EQ(editor.text(), "c\nab\nabc");
  EXPECT_EQ(editor.state().history.undo_stack().back().kind, ChangeKind::Other);
}

// An opener before the end of the text is not typed again by the deletion that finds nothing after it.
TEST(Deletion, DeletingNothingChangesNothing) {
  struct Case {
    const char* text;
    Editor::Handler command;
  };
  const Case cases[] = {
      {"f(", st::delete_<E>},  {"He said \"", st::delete_<E>},          {"list [", st::delete_<E>},
      {"x {", st::delete_<E>}, {"f( ", st::delete_to_next_word_end<E>}, {"x {", st::delete_to_end_of_line<E>},
  };
  for (const Case& c : cases) {
    Editor editor;
    editor.set_text(c.text);
    editor.run(c.command);
    EXPECT_EQ(editor.text(), c.text);
    EXPECT_EQ(editor.changes(), 0u) << c.text;
    EXPECT_TRUE(editor.state().history.undo_stack().empty()) << c.text;
    EXPECT_EQ(editor.carets(), (std::vector<std::size_t>{std::string_view(c.text).size()})) << c.text;
  }
  Field field;
  field.set_text("f(");
  field.run(st::delete_<F>);
  EXPECT_EQ(field.text(), "f(");
  EXPECT_EQ(field.changes(), 0u);
  EXPECT_TRUE(field.state().history.undo_stack().empty());
}

TEST(Deletion, DisabledAndReadOnlyInputsKeepTheirText) {
  for (const bool disabled : {true, false}) {
    Editor editor;
    editor.set_text("abc");
    editor.update([&](EditorState& s, auto&) { (disabled ? s.disabled : s.read_only) = true; });
    editor.set_selections({caret(0, 2)});
    editor.run_all({st::backspace<E>, st::delete_<E>, st::delete_to_end_of_line<E>});
    EXPECT_EQ(editor.text(), "abc");
  }
}

TEST(Deletion, LineAndCharacterDeletionsFollowWrapRowsAndFolds) {
  Editor wrapped;
  wrapped.set_text("aaaa bbbb cccc dddd");  // rows "aaaa bbbb " and "cccc dddd"
  wrapped.paint({.wrap_width = 100});
  wrapped.set_selections({caret(0, 12)});
  wrapped.run(st::delete_to_beginning_of_line<E>);  // to the start of the continuation row
  EXPECT_EQ(wrapped.text(), "aaaa bbbb cc dddd");

  Editor folded;
  folded.set_text("l0\nl1\nl2\nl3\nl4");
  folded.paint();
  folded.fold(1, 4);
  folded.set_selections({caret(0, 12)});
  folded.run(st::backspace<E>);  // the hidden lines go with the step into the fold
  EXPECT_EQ(folded.text(), "l0\nl1l4");
}

// Text typed since the last frame counts at once: the line start is that of the current text, never one measured
// on the rows of the painted text.
TEST(Deletion, LineDeletionsBeforeTheNextFrameReadTheCurrentText) {
  Editor h;
  h.set_text("abc \xC3\xA9\xC3\xA9\xC3\xA9\nxyz\n", 3);  // "abc ééé"
  h.paint();
  for (const char* typed : {"\xF0\x9F\x98\x80", "\xC3\xA9", "\xF0\x9F\x98\x80"}) {  // 😀 é 😀, no frame
    h.update([&](EditorState& s, auto& c) { st::replace_text_in_range(s, std::nullopt, typed, h.window, c); });
  }
  h.run(st::delete_to_beginning_of_line<E>);
  EXPECT_EQ(h.text(), " \xC3\xA9\xC3\xA9\xC3\xA9\nxyz\n");
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{0}));

  // The same on a wrapped line: the continuation row's start moves with the text typed before it.
  Editor wrapped;
  wrapped.set_text("aaaa bbbb cccc", 14);  // rows "aaaa bbbb " and "cccc"
  wrapped.paint({.wrap_width = 100});
  wrapped.update([&](EditorState& s, auto& c) {
    st::replace_text_in_range(s, Utf16Range{0, 0}, "zz ", wrapped.window, c);
  });
  wrapped.set_selections({caret(0, 17)});
  wrapped.run(st::delete_to_beginning_of_line<E>);  // rows are now "zz aaaa " and "bbbb cccc"
  EXPECT_EQ(wrapped.text(), "zz aaaa ");
}

}  // namespace
