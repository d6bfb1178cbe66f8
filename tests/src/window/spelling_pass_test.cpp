// The spelling pass after a pause checks again only the lines changed since the last one, and its marks are those
// a check of the whole text gives: with a scripted checker, what is asked and what is kept; with the real one
// (Hunspell, en_US), after every pause of random edit sequences over real documents.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/input/state/state.h"
#include "bridge/spelling.h"
#include "src/document/syntax.h"
#include "src/settings/settings.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "tests/support/random_edits.h"
#include "tests/support/wait.h"
#include "ui/context.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
using shell_test::Shell;
using spelling::Misspelling;
using window::KeldoWriter;
using Misspellings = std::vector<Misspelling>;

void replace(Shell& shell, std::size_t start, std::size_t end, std::string text) {
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.replace_text_in_ranges({{{start, end}, std::move(text)}}, shell.window, c);
  });
  shell.cx.run_until_parked();
}

// The parts the last check asked about, as (at, checked text).
std::vector<std::pair<std::size_t, std::string>> asked(Shell& shell) {
  std::vector<std::pair<std::size_t, std::string>> parts;
  for (const spelling::Part& part : shell.spelling->parts.back()) parts.emplace_back(part.at, part.checked);
  return parts;
}

using Asked = std::vector<std::pair<std::size_t, std::string>>;

TEST(SpellingPass, ChecksAgainOnlyTheChangedLinesAndKeepsTheOthersMarksMovedWithTheText) {
  Shell shell;
  shell.set_text("Teh cat\nA wrod here\nlast lnie\n");
  shell.cx.advance_clock(300ms);
  ASSERT_EQ(asked(shell), (Asked{{0, "Teh cat\nA wrod here\nlast lnie\n"}})) << "the first pass reads all";
  shell.answer(shell.spelling->pending.size() - 1, {{0, 3}, {10, 14}, {25, 29}});

  // Keys in the first line and the last: the mark between moves along, the one a key changed goes.
  replace(shell, 4, 4, "big ");
  replace(shell, 31, 31, "l");
  replace(shell, 5, 6, "");
  EXPECT_EQ(shell.text(), "Teh bg cat\nA wrod here\nlast lnlie\n");
  EXPECT_EQ(shell.misspellings(), (Misspellings{{0, 3}, {13, 17}}));
  const std::size_t checks = shell.spelling->checked.size();
  shell.cx.advance_clock(300ms);
  ASSERT_EQ(shell.spelling->checked.size(), checks + 1);
  EXPECT_EQ(asked(shell), (Asked{{0, "Teh bg cat\n"}, {23, "last lnlie\n"}}));
  shell.answer(shell.spelling->pending.size() - 1, {{0, 3}, {28, 33}});
  EXPECT_EQ(shell.misspellings(), (Misspellings{{0, 3}, {13, 17}, {28, 33}}));

  // A line break typed inside a word, then taken away: each time only the lines around it.
  replace(shell, 15, 15, "\n");
  shell.cx.advance_clock(300ms);
  EXPECT_EQ(asked(shell), (Asked{{11, "A wr\nod here\n"}}));
  shell.answer(shell.spelling->pending.size() - 1, {{13, 15}, {16, 18}});
  EXPECT_EQ(shell.misspellings(), (Misspellings{{0, 3}, {13, 15}, {16, 18}, {29, 34}}));
  replace(shell, 15, 16, "");
  shell.cx.advance_clock(300ms);
  EXPECT_EQ(asked(shell), (Asked{{11, "A wrod here\n"}}));
  shell.answer(shell.spelling->pending.size() - 1, {{13, 17}});
  EXPECT_EQ(shell.misspellings(), (Misspellings{{0, 3}, {13, 17}, {28, 33}}));

  // Another palette styles every mark anew; with nothing changed, the pause asks nothing.
  const std::size_t settled = shell.spelling->checked.size();
  shell.window.set_appearance(ui::WindowAppearance::Dark);
  shell.cx.run_until_parked();
  shell.cx.advance_clock(300ms);
  EXPECT_EQ(shell.spelling->checked.size(), settled);
  EXPECT_EQ(shell.misspellings(), (Misspellings{{0, 3}, {13, 17}, {28, 33}}));
  for (const auto& mark : shell.view().marks().held_spelling_marks(shell.editor())) {
    EXPECT_EQ(mark.style.underline->color, shell.view().theme.danger);
  }
}

// The bridge's checker in place of the scripted one, answering on the UI thread as the program has it.
struct RealChecker {
  explicit RealChecker(Shell& shell) : shell_(shell) {
    spelling::answer_on_main_thread(shell.cx.app().foreground_executor().dispatcher());
    shell.cx.app().global<text_change::SpellChecker>().check = spelling::check;
  }
  ~RealChecker() { spelling::answer_on_main_thread(nullptr); }
  RealChecker(const RealChecker&) = delete;
  RealChecker& operator=(const RealChecker&) = delete;

  // Pauses until the marks answer for all of the text (a pass that found them stale is followed by another).
  void pause() {
    EXPECT_TRUE(test_support::wait_until([&] { return all_checked(); },
                                         [&] {
                                           shell_.cx.advance_clock(text_change::SPELLING_DELAY);
                                           std::this_thread::sleep_for(1ms);
                                           shell_.cx.run_until_parked();
                                         }));
  }
  bool all_checked() { return shell_.view().marks().spelling_checked({0, shell_.text().size()}); }

  // The misspellings a check of the whole text finds, as the first pass of a document checks it.
  Misspellings whole(const std::vector<std::string>& terms) {
    const std::string text = shell_.text();
    const std::string checked = spelling::exclude_terms(text, document::parse(text).prose_view(text), terms);
    std::optional<spelling::CheckResult> result;
    auto task = shell_.cx.app().foreground_executor().spawn(
        [&, answers = spelling::check(shell_.cx.app().foreground_executor(), {{0, text, checked}})]() mutable
        -> ui::Task<void> { result = co_await answers.next(); });
    EXPECT_TRUE(test_support::wait_until([&] { return task.is_finished(); },
                                         [&] {
                                           std::this_thread::sleep_for(1ms);
                                           shell_.cx.run_until_parked();
                                         }));
    if (!result || !result->has_value()) return {{0, 0}};  // never the marks
    return (*result)->misspellings;
  }

 private:
  Shell& shell_;
};

// A document with what the pass relies on: HTML blocks, a table, code, a long quoted line, terms, many misspellings.
constexpr const char* MISSPELT = R"(# Teh manual of Keldo

A wrod or two are mispelt here, and <kbd>Ctrl</kbd>+<kbd>S</kbd> keeps teh draft.

<div class="note">
Nott a paragrahp: an HTML blok.
</div>

| Keey | What it duz |
| --- | --- |
| <Alt>+1 | opens teh file |

    $ keldo --secton 3

```
settings.widht = 3
```

> wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd wurd

- a list itme
- anothr one with Keldo and Hunspel
)";

// The spelling card at the caret while its guesses come late, each the word it was asked for: the card's word is the
// text at its range, and the guesses it holds are those of that word.
testing::AssertionResult card_shows_its_word(Shell& shell) {
  const auto& shown = shell.view().marks().spelling_suggestion;
  if (!shown) return testing::AssertionSuccess();
  const std::string text = shell.text();
  const auto [start, end] = shown->range;
  if (end > text.size() || text.substr(start, end - start) != shown->word) {
    return testing::AssertionFailure() << "the card shows \"" << shown->word << "\", which the text no longer holds";
  }
  if (shown->suggestions && *shown->suggestions != spelling::Guesses{shown->word}) {
    return testing::AssertionFailure() << "the card of \"" << shown->word << "\" shows another word's guesses";
  }
  return testing::AssertionSuccess();
}

TEST(SpellingPass, AfterEveryPauseTheMarksAreThoseOfACheckOfTheWholeText) {
  const std::vector<std::string> terms = {"Keldo", "Hunspel"};
  Shell shell({"Georgia", "Mono"}, R"({"terms": ["Keldo", "Hunspel"]})");
  keldo_spelling_use_dictionary("/usr/share/hunspell/en_US");
  RealChecker checker(shell);
  shell.spelling->hold_guesses = true;
  std::size_t guesses_sent = 0;
  // Answers the guesses asked so far but the last `late` of them, each with the word it was asked for.
  const auto send_guesses = [&](std::size_t late) {
    shell_test::ScriptedSpelling& script = *shell.spelling;
    for (; guesses_sent + late < script.held_guesses.size(); ++guesses_sent) {
      (void)script.held_guesses[guesses_sent].send({script.guessed[guesses_sent]});
    }
    shell.cx.run_until_parked();
  };
  std::vector<std::string> documents = random_edits::documents();
  documents.insert(documents.begin(), MISSPELT);
  unsigned seed = 11;
  bool dark = false;
  for (const std::string& document : documents) {
    shell.set_text(document);
    checker.pause();
    ASSERT_EQ(shell.misspellings(), checker.whole(terms)) << "the first pass";
    random_edits::Editor editor(seed++);
    const std::size_t edits = random_edits::edit_count(30);
    for (std::size_t k = 0; k < edits; ++k) {
      shell.random_edit(editor, k);
      shell.cx.run_until_parked();
      send_guesses(k % 2);
      ASSERT_TRUE(card_shows_its_word(shell)) << "after edit " << k;
      if (k % 10 == 5) {
        dark = !dark;
        shell.window.set_appearance(dark ? ui::WindowAppearance::Dark : ui::WindowAppearance::Light);
        shell.cx.run_until_parked();
      }
      // Several edits, then a pause.
      if (k % 3 != 2) continue;
      if (k % 12 == 11 && !shell.misspellings().empty()) {
        // A word learned: the next pass checks the lines of the marks again.
        const Misspelling first = shell.misspellings().front();
        const std::string word = shell.text().substr(first.start, first.end - first.start);
        shell.update(
            [&](KeldoWriter& view, KeldoWriter::Cx& cx) { view.learn_spelling(word, first, shell.window, cx); });
      }
      if (k % 15 == 14) keldo_spelling_use_dictionary("/usr/share/hunspell/en_US");  // the marks held go stale
      checker.pause();
      ASSERT_EQ(shell.misspellings(), checker.whole(terms)) << "after edit " << k << " of:\n" << shell.text();
      // The caret into a misspelt word: its guesses arrive now or after the next edits.
      if (const Misspellings marks = shell.misspellings(); !marks.empty()) {
        const Misspelling mark = marks[k % marks.size()];
        shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
          e.set_selected_range({mark.start + 1, mark.start + 1}, c);
          c.notify();
        });
        shell.cx.run_until_parked();
        ASSERT_TRUE(shell.view().marks().spelling_suggestion) << "after edit " << k;
        send_guesses(k % 4 == 2 ? 0 : 1);
        ASSERT_TRUE(card_shows_its_word(shell)) << "after edit " << k;
      }
    }
  }
  keldo_spelling_use_dictionary(nullptr);
}

}  // namespace
