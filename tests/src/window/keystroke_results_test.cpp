// After every edit of random sequences over real documents, the root view's findings, counters and decoration
// sets equal those that a fresh analysis of its text gives: what a keystroke keeps from the last one changes no
// result.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "base/input/state/state.h"
#include "lib/rope/rope.h"
#include "src/analysis/analysis.h"
#include "src/analysis/line_pass.h"
#include "src/analysis/result.h"
#include "src/document/syntax.h"
#include "src/text_change/text_change.h"
#include "src/text_change/text_change_marks.h"
#include "src/theme/theme.h"
#include "src/window/card_at_caret.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "tests/support/random_edits.h"
#include "ui/context.h"
#include "ui/window.h"

namespace {

using base::input::decorations::clip_decorations;
using shell_test::HeldReadings;
using shell_test::Shell;
using window::KeldoWriter;

// The entries of one of the editor's decoration sets.
template <class Decoration>
std::vector<Decoration> entries(Shell& shell,
                                const base::input::decorations::DecorationCollectionHandle<Decoration>& handle) {
  const auto& extras = shell.editor().extras;
  if constexpr (std::is_same_v<Decoration, base::input::decorations::RangeDecoration>) {
    return extras.range_decorations.find(handle.id())->entries.to_vector();
  } else {
    return extras.text_decorations.find(handle.id())->entries.to_vector();
  }
}

// That the root view's prose and syntax marks are those of a fresh reading of its text's model.
void expect_fresh_syntax(Shell& shell) {
  const std::string text = shell.text();
  const document::Document model = document::parse(text);
  ASSERT_EQ(shell.view().marks().prose.view(), model.prose_view(text)) << text;
  ASSERT_EQ(entries(shell, shell.view().marks().syntax_marks),
            clip_decorations(shell.editor().text, text_change::syntax_marks(model, shell.view().theme)))
      << text;
}

// That the root view's findings, counters and marks are those of a fresh analysis of its text.
void expect_fresh(Shell& shell) {
  const std::string text = shell.text();
  const KeldoWriter& view = shell.view();
  const document::Document model = document::parse(text);
  const analysis::Analysis fresh = analysis::analyze(text, model.prose_view(text), view.person.terms);
  ASSERT_EQ(view.marks().counts, static_cast<const analysis::Counters&>(fresh)) << text;
  ASSERT_EQ(view.marks().findings(), fresh.findings) << text;

  const auto& rope = shell.editor().text;
  text_change::FindingMarks marks = text_change::finding_marks(fresh.findings, view.theme, view.writing_mode);
  ASSERT_EQ(entries(shell, view.marks().sentence_marks), clip_decorations(rope, marks.sentences)) << text;
  ASSERT_EQ(entries(shell, view.marks().word_marks), clip_decorations(rope, marks.words)) << text;
  ASSERT_EQ(entries(shell, view.marks().removal_marks), clip_decorations(rope, marks.removals)) << text;
  expect_fresh_syntax(shell);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(entries(shell, view.marks().spelling_marks).empty()) << text;  // until the checker answers

  // The finding at a caret at the ends and in the middle of findings spread over the text, the document rules'
  // among them, is the one reading every fresh finding finds.
  const std::size_t found = fresh.findings.size();
  const std::size_t looked = std::min<std::size_t>(found, 24);
  for (std::size_t k = 0; k < looked; ++k) {
    const analysis::Finding& f = fresh.findings[k + 1 == looked ? found - 1 : k * found / looked];
    for (const std::uint64_t caret :
         {f.range.start, (f.range.start + f.range.end) / 2, f.range.end, f.context.end, f.context.end + 1}) {
      ASSERT_EQ(view.marks().finding_at(caret), window::finding_at(fresh.findings, 0, caret)) << caret << "\n" << text;
    }
  }
}

TEST(KeystrokeResults, EveryEditGivesTheFindingsCountersAndMarksOfAFreshAnalysis) {
  // Every read of several lines is split among threads, the first read of each document most of all.
  const std::size_t bytes_per_thread = analysis::bytes_per_reading_thread.exchange(1);
  Shell shell;
  unsigned seed = 7;
  bool dark = false;
  std::vector<std::string> documents = random_edits::documents();
  // Long lines keep what the sentences away from an edit found.
  std::ranges::move(random_edits::long_line_documents(), std::back_inserter(documents));
  for (const std::string& document : documents) {
    shell.set_text(document);
    random_edits::Editor editor(seed++);
    const std::size_t edits = random_edits::edit_count(60);
    for (std::size_t k = 0; k < edits; ++k) {
      shell.random_edit(editor, k);
      // Now and then the appearance changes between edits: every mark takes the new palette, the syntax marks too,
      // which an edit otherwise keeps away from itself.
      if (k % 10 == 5) {
        dark = !dark;
        shell.window.set_appearance(dark ? ui::WindowAppearance::Dark : ui::WindowAppearance::Light);
      }
      shell.cx.run_until_parked();
      expect_fresh(shell);
      if (HasFatalFailure()) return;
      ASSERT_EQ(shell.view().theme,
                theme::Theme::for_appearance(dark ? ui::WindowAppearance::Dark : ui::WindowAppearance::Light));
    }
  }
  analysis::bytes_per_reading_thread = bytes_per_thread;
}

// Bursts of keys at the start and at the end of each document in turn, more bytes than the text keeps room for at
// either end, and keys in its middle: after each burst the results are those of a fresh analysis.
TEST(KeystrokeResults, BurstsOfKeysAtBothEndsInTurnGiveTheResultsOfAFreshAnalysis) {
  enum class Place { Start, Middle, End };
  struct Burst {
    Place place;
    std::size_t removed;  // the bytes each key takes away
    std::string typed;
  };
  const std::vector<Burst> bursts = {{Place::Start, 0, "very "},  {Place::End, 0, "x. "}, {Place::Middle, 0, "k"},
                                     {Place::Start, 1, ""},       {Place::End, 1, ""},    {Place::Start, 0, "\n"},
                                     {Place::End, 0, "utilize "}, {Place::Middle, 1, ""}};
  constexpr int KEYS = 24;
  Shell shell;
  for (const std::string& document : random_edits::documents()) {
    shell.set_text(document);
    for (const Burst& burst : bursts) {
      for (int key = 0; key < KEYS; ++key) {
        const rope::Rope& text = shell.editor().text;
        const std::size_t size = text.len();
        const std::size_t from = burst.place == Place::Start ? 0 : burst.place == Place::End ? size : size / 2;
        const std::size_t at = text.clip_offset(std::min(from, size - std::min(size, burst.removed)), rope::Bias::Left);
        const std::size_t end = text.clip_offset(std::min(size, at + burst.removed), rope::Bias::Right);
        shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
          e.replace_text_in_ranges({{{at, end}, burst.typed}}, shell.window, c);
        });
        shell.cx.run_until_parked();
      }
      expect_fresh(shell);
      if (HasFatalFailure()) return;
    }
  }
}

// Runs of keys at places far apart, as a writer types a few letters, puts the caret elsewhere and types again: after
// each key the findings, counters and marks are a fresh analysis'.
TEST(KeystrokeResults, RunsOfKeysAtFarApartPlacesGiveTheResultsOfAFreshAnalysis) {
  Shell shell;
  unsigned seed = 21;
  for (const std::string& document : random_edits::documents()) {
    shell.set_text(document);
    random_edits::Editor editor(seed++);
    for (std::size_t run = 0; run < random_edits::edit_count(8); ++run) {
      for (const random_edits::Edit& key : editor.keys(shell.text())) {
        shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
          e.replace_text_in_ranges({{{key.start, key.end}, key.text}}, shell.window, c);
        });
        shell.cx.run_until_parked();
        expect_fresh(shell);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Keys typed at the start, in the middle and at the end of a paragraph of hundreds of sentences on one line, which
// keep what the sentences away from them found: letters, a sentence's end, and at the start markers that make the
// line a heading or a quote and are taken away again.
TEST(KeystrokeResults, KeysInALongOneLineParagraphGiveTheResultsOfAFreshAnalysis) {
  std::string text;
  for (int k = 0; k < 300; ++k) {
    text +=
        "The report was *written* very quickly by [team " + std::to_string(k) + "](u). We utilize it, and it is good. ";
  }
  Shell shell;
  shell.set_text(text);
  struct Key {
    std::string typed;
    std::size_t removed = 0;
  };
  const std::vector<Key> at_start = {{"x"}, {"y"}, {"# "}, {"", 2}, {"> "}, {"", 2}, {"", 1}};
  const std::vector<Key> elsewhere = {{"x"}, {". "}, {"", 2}, {"Q"}, {"", 1}};
  struct Place {
    std::size_t at;
    const std::vector<Key>& keys;
  };
  for (const Place& place :
       {Place{0, at_start}, Place{text.find("team 150") + 5, elsewhere}, Place{text.size(), elsewhere}}) {
    std::size_t caret = place.at;
    for (const Key& key : place.keys) {
      caret -= key.removed;
      shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
        e.replace_text_in_ranges({{{caret, caret + key.removed}, key.typed}}, shell.window, c);
      });
      caret += key.typed.size();
      shell.cx.run_until_parked();
      SCOPED_TRACE(shell.text().substr(caret > 20 ? caret - 20 : 0, 40));
      expect_fresh(shell);
      if (HasFatalFailure()) return;
    }
  }
}

// Keys typed where the caret moves among the findings of a document of many, with a long quoted line: after each,
// the marks are a fresh reading's, and the finding at the caret, whose card shows, is the one found in the same
// text opened afresh.
TEST(KeystrokeResults, TheFindingAtTheCaretAfterKeysIsThatOfTheTextOpenedAfresh) {
  std::string quoted = "> ";
  for (int k = 0; k < 400; ++k) quoted += "word ";
  quoted += "word\n";
  std::string text;
  for (int k = 0; k < 30; ++k) {
    text += "We really walk the the long road " + std::to_string(k) +
            ". The report was written very quickly by the team, and it was finally submitted. #one #two #three "
            "#four\n\n";
    if (k == 15) text += quoted + quoted + "\n";
  }
  Shell shell;
  shell.set_text(text);
  struct Key {
    std::string near;  // typed before the first of these after the last key's place
    std::string typed;
    std::size_t removed = 0;
  };
  const std::vector<Key> keys = {{"really", "x"},   {"really", "", 1},   {"word word", "y"}, {"word word", "really "},
                                 {"the the", "."},  {"#four", "#five "}, {"written", "x"},   {"quickly", " "},
                                 {"road 29", "\n"}, {"We really", "", 3}};
  std::size_t from = 0;
  for (const Key& key : keys) {
    const std::string before = shell.text();
    std::size_t at = before.find(key.near, from);
    if (at == std::string::npos) at = before.find(key.near);
    ASSERT_NE(at, std::string::npos) << key.near;
    from = at + 1;
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{at, at + key.removed}, key.typed}}, shell.window, c);
    });
    shell.cx.run_until_parked();
    shell.draw();
    SCOPED_TRACE(key.near + " + \"" + key.typed + "\"");
    expect_fresh(shell);
    if (HasFatalFailure()) return;
    const std::string now = shell.text();
    Shell fresh;
    fresh.set_text(now);
    const auto& findings = shell.view().marks().findings();
    const auto& fresh_findings = fresh.view().marks().findings();
    ASSERT_EQ(findings, fresh_findings);
    // The lines' own findings are searched, not read one by one.
    const window::DocumentMarks& marks = shell.view().marks();
    ASSERT_GE(marks.ordered_findings, marks.analyzer.change().lines);
    // The caret the key left, and the ends of the findings about it.
    std::vector<std::uint64_t> carets = {shell.editor().selections.active().head()};
    for (const analysis::Finding& f : findings) {
      if (f.range.end + 80 >= at && f.range.start <= at + 80) carets.insert(carets.end(), {f.range.start, f.range.end});
    }
    for (const std::uint64_t caret : carets) {
      const auto here = shell.view().marks().finding_at(caret);
      ASSERT_EQ(here, fresh.view().marks().finding_at(caret)) << caret;
      ASSERT_EQ(here, window::finding_at(fresh_findings, 0, caret)) << caret;
    }
  }
}

// Plain words typed and deleted in a long quoted paragraph, which only move the model, leave the marks and the
// prose that a fresh reading gives: at the end of its last line, where the quote's mark takes the letters in though
// the editor leaves them out of it, in a line, at a line's start, and on a line of its own after it.
TEST(KeystrokeResults, PlainWordsTypedInAQuotedParagraphKeepTheMarksOfAFreshReading) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "> line " + std::to_string(i) + " with *emphasis*, a [link](u) and words\n";
  text.pop_back();
  Shell shell;
  shell.set_text(text);
  const std::size_t middle = text.find("line 20 with") + 5;
  const std::size_t line_start = text.find("line 30");
  constexpr std::size_t AT_END = std::string::npos;
  struct Key {
    std::size_t at;  // at the text's end when AT_END
    std::size_t removed;
    std::string typed;
  };
  const std::vector<Key> keys = {{AT_END, 0, "s"},     {AT_END, 0, " more"}, {middle, 0, "x"}, {middle, 1, ""},
                                 {line_start, 0, "y"}, {AT_END, 0, "\n"},    {AT_END, 0, "z"}, {AT_END, 0, "ed"}};
  for (const Key& key : keys) {
    const std::size_t at = key.at == AT_END ? shell.text().size() : key.at;
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{at, at + key.removed}, key.typed}}, shell.window, c);
    });
    shell.cx.run_until_parked();
    const std::string now = shell.text();
    SCOPED_TRACE(now.substr(at > 20 ? at - 20 : 0, 40));
    const KeldoWriter& view = shell.view();
    const document::Document model = document::parse(now);
    EXPECT_EQ(view.marks().prose.view(), model.prose_view(now));
    EXPECT_EQ(entries(shell, view.marks().syntax_marks),
              clip_decorations(shell.editor().text, text_change::syntax_marks(model, view.theme)));
  }
}

// Every change of at least this many bytes is read away from the UI thread: the documents pasted, and stretches of
// them pasted among the keys.
constexpr std::size_t AWAY_BYTES = 100;

// Big pastes followed by random edits before their reading comes back (and by more big pastes, which the reading
// sends on with it), then, for some documents, more edits after it came back: once all settled, the findings,
// counters and marks are those of a fresh reading.
TEST(KeystrokeResults, EditsWhileABigPasteIsReadAwaySettleOnTheResultsOfAFreshReading) {
  const std::size_t away_bytes = window::away_reading_bytes.exchange(AWAY_BYTES);
  Shell shell;
  HeldReadings held(shell.cx.app());
  unsigned seed = 11;
  for (const std::string& document : random_edits::documents()) {
    ASSERT_GE(document.size(), 2 * AWAY_BYTES);
    // Of some documents the model is held away too: the keys then meet the model and syntax marks of the text
    // before the paste, and the model catches up with them (a big paste among them sends it on) when it is back;
    // their edits begin with the keys typed at one place.
    held.models = (seed / 2) % 2 == 0;
    const std::size_t first_kind = held.models ? 3 : 0;
    shell.set_text(document);
    ASSERT_EQ(held.waiting.size(), 1U);
    ASSERT_EQ(shell.view().marks().model_away(), held.models);
    random_edits::Editor editor(seed);
    const std::size_t edits = random_edits::edit_count(30);
    const bool back_between = seed++ % 2 == 0;
    for (std::size_t k = 0; k < edits; ++k) {
      const std::size_t kind = first_kind + k;
      if (kind % 10 == 7) {  // a big stretch of the document pasted at a line's start, whole lines of it
        const std::string now = shell.text();
        const std::size_t feed = now.find('\n', now.size() / 2);
        const std::size_t at = feed == std::string::npos ? now.size() : feed + 1;
        const std::size_t from = document.find('\n', (k * 7919) % (document.size() - AWAY_BYTES)) + 1;
        const std::size_t end = document.find('\n', from + AWAY_BYTES + k);
        shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
          e.replace_text_in_ranges({{{at, at}, document.substr(from, end == std::string::npos ? end : end - from)}},
                                   shell.window, c);
        });
      } else if (kind % 10 ==
                 3) {  // keys typed one after another at one place, a line break among them, and one taken back
        const std::string now = shell.text();
        const std::size_t feed = now.find('\n', (k * 104729) % now.size());
        const std::size_t at = feed == std::string::npos ? now.size() : feed;
        for (const auto& [range, typed] : std::vector<std::pair<keldo_text::ByteRange, std::string>>{
                 {{at, at}, " a"}, {{at + 2, at + 2}, "\n"}, {{at + 3, at + 3}, "utilize"}, {{at + 3, at + 4}, ""}}) {
          shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
            e.replace_text_in_ranges({{range, typed}}, shell.window, c);
          });
          shell.cx.run_until_parked();
        }
        if (held.models && k == 0) {  // the model comes back alone and catches up with the keys
          held.release_first(shell);
          ASSERT_FALSE(shell.view().marks().model_away());
          ASSERT_TRUE(shell.view().marks().away());
          expect_fresh_syntax(shell);
          if (HasFatalFailure()) return;
        }
      } else {
        shell.random_edit(editor, k);
      }
      shell.cx.run_until_parked();
      if (back_between && k == edits / 2) {
        held.release(shell);
        expect_fresh(shell);
        if (HasFatalFailure()) return;
      }
    }
    held.release(shell);
    expect_fresh(shell);
    if (HasFatalFailure()) return;
  }
  window::away_reading_bytes = away_bytes;
}

// A reading that came back, caught up with a key typed meanwhile, lets go of its copies of the text and prose
// (megabytes after a big paste), though whoever ran it may still hold it.
TEST(KeystrokeResults, AReadingThatCameBackKeepsNoCopyOfTheTextOrProse) {
  Shell shell;
  ui::App& app = shell.cx.app();
  const theme::Theme& palette = shell.view().theme;
  std::string pasted;
  while (pasted.size() < 4 * AWAY_BYTES) pasted += "The report was written very quickly. We utilize it.\n\n";
  window::DocumentMarks marks;
  const keldo_text::TextEdit paste = marks.follow(rope::Rope(pasted), 1, nullptr);
  const std::shared_ptr<window::AwayReading> reading = marks.send_away(paste, {}, palette);
  ASSERT_EQ(reading->text.view(), pasted);
  reading->run();  // the model's step; the analysis goes on with the same reading
  ASSERT_EQ(marks.come_back({}, palette, false, app), reading);
  const std::string typed = "Keys " + pasted;
  marks.defer(marks.follow(rope::Rope(typed), 2, nullptr), palette, app);
  reading->run();
  ASSERT_EQ(marks.come_back({}, palette, false, app), nullptr);
  EXPECT_EQ(marks.counts, static_cast<const analysis::Counters&>(analysis::analyze(typed, marks.prose.view(), {})));
  EXPECT_EQ(reading->text.capacity(), std::string().capacity());
  EXPECT_EQ(reading->prose.capacity(), std::string().capacity());
}

// While a big paste is read away, the text shows and takes keys at once; no finding card or stale finding answers
// for the new text, the footer keeps the last counts, and the spelling check of the new text runs meanwhile.
TEST(KeystrokeResults, KeysAreTakenWhileABigPasteIsReadAway) {
  const std::size_t away_bytes = window::away_reading_bytes.exchange(AWAY_BYTES);
  Shell shell;
  HeldReadings held(shell.cx.app());
  shell.set_text("We utilize it.");
  held.release(shell);
  const analysis::Counters before = shell.view().marks().counts;
  ASSERT_EQ(shell.view().marks().finding_count(), 1U);
  std::string pasted;
  while (pasted.size() < 4 * AWAY_BYTES)
    pasted += "The report was written very quickly by the team. We utilize it.\n\n";
  shell.set_text(pasted);
  const std::string typed = "Keys ";
  for (std::size_t k = 0; k < typed.size(); ++k) {
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{k, k}, typed.substr(k, 1)}}, shell.window, c);
    });
    shell.cx.run_until_parked();
  }
  shell.draw();
  ASSERT_EQ(held.waiting.size(), 1U);
  EXPECT_EQ(shell.text(), typed + pasted);
  EXPECT_TRUE(shell.view().marks().away());
  EXPECT_TRUE(shell.view().marks().findings().empty());
  EXPECT_EQ(shell.view().marks().finding_at(typed.size() + pasted.find("utilize")), std::nullopt);
  EXPECT_EQ(shell.view().marks().counts, before);
  // The spelling pass reads the model, which followed every key: it does not wait for the analysis.
  shell.cx.advance_clock(text_change::SPELLING_DELAY);
  ASSERT_EQ(shell.spelling->checked.size(), 1U);
  EXPECT_TRUE(shell.spelling->checked[0].starts_with(typed + "The report")) << shell.spelling->checked[0];
  held.release(shell);
  EXPECT_FALSE(shell.view().marks().away());
  expect_fresh(shell);
  window::away_reading_bytes = away_bytes;
}

}  // namespace
