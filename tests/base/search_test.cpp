/*
 * Checks the literal text matcher on its own, then the search command that feeds it from an
 * editor. The command takes its query from the selection, keeps the old query when the selection
 * is empty, and chooses the current match by what is in view. After that, edits refresh the
 * matches without another search.
 */
#include "base/input/editing/search_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/input/editor/search.h"
#include "tests/support/input_harness.h"

namespace {

using base::input::ByteRange;
using base::input::kind::EditorMode;
using base::input::search::SearchMatcher;
using input_test::caret;
using input_test::EditorHarness;
using input_test::FieldHarness;
using input_test::range;
using State = base::input::state::Editor;
using Cx = ui::Context<State>;

TEST(SearchMatcher, FindsLiteralMatchesFoldingOnlyAsciiCase) {
  struct Case {
    const char* name;
    std::string text;
    std::string query;
    bool ignore_case;
    std::vector<ByteRange> expected;
  };
  // Offsets are in bytes: "ÉTÉ" takes five and the space one, so "été" starts at 6. The capitals
  // are not matched, as case folding stops at ASCII.
  const Case cases[] = {
      {"ascii case folds", "Foo foo FOO", "Foo", true, {{0, 3}, {4, 7}, {8, 11}}},
      {"case kept", "Foo foo FOO", "Foo", false, {{0, 3}}},
      {"accented letters match exactly", "ÉTÉ été", "été", true, {{6, 11}}},
      {"matches do not overlap", "aaaa", "aa", true, {{0, 2}, {2, 4}}},
      {"pattern characters are literal", "a.b a*b", ".", true, {{1, 2}}},
      {"empty query", "abc", "", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchMatcher matcher;
    matcher.text = rope::Rope(c.text);
    matcher.update_query(c.query, c.ignore_case);
    EXPECT_EQ(*matcher.matches, c.expected);
    EXPECT_EQ(matcher.current, 0u);
  }
}

// An editor harness with shortcuts to the search command and the session it leaves behind.
struct Searcher : EditorHarness {
  // Runs the Search command; result: whether it let the action go on.
  bool search() { return run(base::input::state::search<EditorMode>); }
  const base::input::search::SearchSession& session() { return state().search; }
};

TEST(SearchCommand, TakesTheQueryFromTheSelectionAndKeepsMatchesCurrent) {
  Searcher h;
  h.set_text("Foo foo FOO");
  h.set_selections({range(0, 0, 3)});
  EXPECT_FALSE(h.search());
  EXPECT_TRUE(h.session().active);
  EXPECT_EQ(h.session().query, "Foo");
  EXPECT_EQ(h.session().matcher.matches->size(), 3u);

  // The same query on the same text keeps the current match.
  h.update([](State& s, Cx&) { s.search.matcher.current = 2; });
  const auto matches = h.session().matcher.matches;
  h.search();
  EXPECT_EQ(h.session().matcher.current, 2u);
  EXPECT_EQ(h.session().matcher.matches, matches) << "nothing recomputed";

  // An edit recomputes the matches and starts again at the first.
  h.set_selections({caret(0, 11)});
  // No search follows this edit before the checks, so the edit itself has to refresh the matches.
  h.update([&](State& s, Cx& c) { s.replace_text_in_ranges({{{11, 11}, " foo"}}, h.window, c); });
  EXPECT_EQ(h.session().matcher.matches->size(), 4u);
  EXPECT_EQ(h.session().matcher.current, 0u);

  // An empty selection keeps the previous query.
  h.search();
  EXPECT_EQ(h.session().query, "Foo");
}

TEST(SearchCommand, ANewQueryStartsAtTheFirstMatchInView) {
  Searcher h;
  h.set_text("x\nx\nx\nx");
  h.update([](State& s, Cx&) {
    // Nothing has been painted, so the layout is made by hand. The matches are at 0, 2, 4 and 6,
    // and with bytes 4 to 7 in view the first visible one has index 2.
    s.last_layout.emplace();
    s.last_layout->visible_range = ByteRange{4, 7};
  });
  h.set_selections({range(0, 0, 1)});
  h.search();
  EXPECT_EQ(h.session().matcher.current, 2u) << "the first two matches lie above the view";

  h.update([](State& s, Cx&) { s.last_layout->visible_range = ByteRange{8, 8}; });
  // "x\n" matches at 0, 2 and 4, all before the view at 8, so the choice falls back to index 2,
  // the last.
  h.set_selections({range(0, 0, 2)});  // "x\n"
  h.search();
  EXPECT_EQ(h.session().matcher.current, 2u) << "no match ends in view: the last one";
}

TEST(SearchCommand, EmptySelectionAndQueryActivatesWithoutMatchesAndFieldsPassOn) {
  Searcher h;
  h.set_text("abc");
  EXPECT_FALSE(h.search());
  EXPECT_TRUE(h.session().active);
  EXPECT_TRUE(h.session().matcher.matches->empty());

  FieldHarness field;
  field.set_text("abc");
  // Cleared first, so that finding it set below proves the command passed the action on in a
  // one-line field.
  field.cx.app().set_propagating(false);
  field.update([&](auto& s, auto& c) { base::input::state::open_replace(s, field.window, c); });
  EXPECT_TRUE(field.cx.app().propagating());
  EXPECT_FALSE(field.state().search.active);
}

}  // namespace
