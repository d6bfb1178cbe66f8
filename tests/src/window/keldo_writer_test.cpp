#include "src/window/keldo_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "base/input/state/state.h"
#include "src/analysis/analysis.h"
#include "src/analysis/result.h"
#include "src/document/syntax.h"
#include "src/editing_view/editing_view.h"
#include "src/review/review.h"
#include "src/shell/app_actions.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/window/document_marks.h"
#include "src/window/finding_card.h"
#include "src/window/installed_fonts.h"
#include "src/window/whats_new_source.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/platform.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
using base::input::decorations::RangeDecoration;
using base::input::decorations::TextDecoration;
using shell_test::Shell;
using window::KeldoWriter;

// A passive sentence with a misspelt word: the analysis marks the passive at once.
constexpr std::string_view SENTENCE = "The report was written by the team. Teh end.";

// What identifies a finding in the editor: its kind and range.
std::vector<std::tuple<analysis::Kind, std::uint64_t, std::uint64_t>> marked(std::span<const analysis::Finding> all) {
  std::vector<std::tuple<analysis::Kind, std::uint64_t, std::uint64_t>> out;
  for (const analysis::Finding& f : all) out.emplace_back(f.kind, f.range.start, f.range.end);
  return out;
}

auto expected_findings(std::string_view text) {
  const std::string prose = document::parse(text).prose_view(text);
  return marked(analysis::analyze(text, prose, {}).findings);
}

TEST(KeldoWriter, ConstructionCreatesTheSixSetsLoadsTheSettingsAndFocusesTheEditor) {
  Shell shell;
  const KeldoWriter& view = shell.view();
  // Three range sets, then three text sets, each kind numbered from 0 in order of creation.
  EXPECT_EQ(view.marks().sentence_marks.id(), 0u);
  EXPECT_EQ(view.marks().review_marks.id(), 1u);
  EXPECT_EQ(view.marks().word_marks.id(), 2u);
  EXPECT_EQ(view.marks().removal_marks.id(), 0u);
  EXPECT_EQ(view.marks().spelling_marks.id(), 1u);
  EXPECT_EQ(view.marks().syntax_marks.id(), 2u);
  EXPECT_EQ(shell.editor().extras.range_decorations.collections().size(), 3u);
  EXPECT_EQ(shell.editor().extras.text_decorations.collections().size(), 3u);

  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
  EXPECT_NE(view.focus_handle.id(), shell.editor().focus_handle.id());
  EXPECT_TRUE(shell.editor().blink_cursor.read(shell.cx.app()).visible);
  EXPECT_FALSE(shell.editor().mode.code_editor()->line_numbers);
  EXPECT_FALSE(view.settings.onboarding);
  EXPECT_EQ(view.theme, theme::Theme::for_appearance(ui::WindowAppearance::Light));
  EXPECT_EQ(view.marks().counts, analysis::Counters{});
  EXPECT_TRUE(view.marks().findings().empty());
  EXPECT_FALSE(view.writing_mode || view.pill.updated || view.pill.checking_updates || view.pill.notice ||
               view.pill.update_ready);
  EXPECT_FALSE(view.settings || view.preview || shell.view().editing().read(shell.cx.app()).rewrite ||
               shell.view().editing().read(shell.cx.app()).menu || view.whats_new);
}

// A settings file with a number the panel cannot set starts the program on the default settings, kept aside and
// told in the notice; the first-run setup that the default record brings back is not left unexplained.
TEST(KeldoWriter, ADamagedSettingsFileIsKeptAsideAndTheWriterIsTold) {
  for (const char* size : {"100000", "1e39", "3.4e38", "0", "-5", "1e-30"}) {
    const std::string damaged = std::string(R"({"font_size": )") + size + R"(, "terms": ["Keldo"]})";
    testing::internal::CaptureStderr();
    Shell shell({"Georgia"}, damaged);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(shell.view().pill.notice) << size;
    EXPECT_EQ(shell.view().pill.notice->text,
              "Your settings file could not be read and was kept as settings.json.bad; the default settings are in "
              "use.");
    EXPECT_EQ(shell.view().person.font_size, std::nullopt) << size;
    EXPECT_TRUE(shell.view().settings.onboarding) << size;
    std::ifstream kept(shell.home.path / "settings.json.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged) << size;
  }
}

TEST(KeldoWriter, DefaultFontIsTheFirstPreferredFamilyInstalledByExactName) {
  const struct {
    std::vector<std::string> installed;
    std::optional<std::string_view> font;
  } cases[] = {
      {{"Georgia", "Charter", "Iowan Old Style"}, "Charter"},
      {{"Georgia", "Iowan Old Style"}, "Iowan Old Style"},
      {{"Sans", "Georgia"}, "Georgia"},
      {{"georgia", "CHARTER"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    Shell shell(c.installed);
    // The view's document font with no family in the record: the preferred default of its installed fonts.
    const std::optional<base::SharedString> font = window::InstalledFonts(c.installed).preferred;
    EXPECT_EQ(font.has_value(), c.font.has_value()) << c.installed.size();
    if (font && c.font) {
      EXPECT_EQ(font->view(), *c.font);
    }
    EXPECT_EQ(shell.view().font, font);
  }
}

TEST(KeldoWriter, ApplyPersonSetsZoomFontPaletteAndAnalysesAgain) {
  Shell shell({"Georgia", "Mono"}, R"({"zoom": 1.5, "font": "Mono", "onboardingComplete": true})");
  EXPECT_FALSE(shell.view().settings.onboarding);
  EXPECT_EQ(settings::ZOOM, 1.5f);
  EXPECT_EQ(shell.window.rem_size(), 24.0f);
  EXPECT_EQ(shell.view().font->view(), "Mono");

  shell.set_text(SENTENCE);
  settings::Person person = shell.view().person;
  person.zoom = 1.0f;
  person.font = "Missing Family";
  shell.window.set_appearance(ui::WindowAppearance::Dark);  // the observer applies the record again
  shell.cx.run_until_parked();
  const theme::Theme dark = theme::Theme::for_appearance(ui::WindowAppearance::Dark);
  EXPECT_EQ(shell.view().theme, dark);
  // The editor's text, second, selection and caret colours come from the palette.
  const auto& style = shell.editor().base_editor_style;
  EXPECT_EQ(std::tuple(style.foreground, style.muted_foreground, style.selection, style.cursor),
            std::tuple(dark.text, dark.muted, dark.selection, dark.accent));
  for (const RangeDecoration& mark : shell.entries(shell.view().marks().word_marks))
    EXPECT_NE(mark.color, std::nullopt);
  const auto syntax_before = shell.entries(shell.view().marks().syntax_marks);

  shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) { view.apply_person(person, shell.window, cx); });
  EXPECT_EQ(settings::ZOOM, 1.0f);
  EXPECT_EQ(shell.window.rem_size(), 16.0f);
  EXPECT_EQ(shell.view().font->view(), "Georgia");  // the missing family falls back to the default font
  EXPECT_EQ(shell.view().person, person);
  EXPECT_EQ(shell.entries(shell.view().marks().syntax_marks), syntax_before);
}

TEST(KeldoWriter, EveryChangeIsAnalysedAtOnceAndMarkedInTheEditor) {
  Shell shell;
  shell.set_text(SENTENCE);
  const KeldoWriter& view = shell.view();
  ASSERT_EQ(marked(view.marks().findings()), expected_findings(SENTENCE));
  ASSERT_FALSE(view.marks().findings().empty());
  EXPECT_EQ(view.marks().counts.words, 9u);
  EXPECT_EQ(view.marks().counts.passives, 1u);
  const auto words = shell.entries(view.marks().word_marks);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(SENTENCE.substr(words[0].range.start, words[0].range.end - words[0].range.start), "was written");
  EXPECT_EQ(words[0].color, view.theme.mark_passive);

  // A batch of two edits is one change: the findings are those of the whole new text.
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.replace_text_in_ranges({{{4, 10}, "memo"}, {{36, 39}, "The"}}, shell.window, c);
  });
  shell.cx.run_until_parked();
  EXPECT_EQ(shell.text(), "The memo was written by the team. The end.");
  EXPECT_EQ(marked(view.marks().findings()), expected_findings(shell.text()));

  // Writing mode hides the finding marks and keeps the Markdown styling and the counts.
  shell.set_text("**Bold** was written by me.");
  const auto syntax = shell.entries(view.marks().syntax_marks);
  EXPECT_FALSE(syntax.empty());
  shell.act(window::ToggleWritingMode{});
  ASSERT_TRUE(view.writing_mode);
  EXPECT_TRUE(shell.entries(view.marks().word_marks).empty());
  EXPECT_TRUE(shell.entries(view.marks().sentence_marks).empty());
  EXPECT_TRUE(shell.entries(view.marks().removal_marks).empty());
  EXPECT_EQ(shell.entries(view.marks().syntax_marks), syntax);
  EXPECT_EQ(view.marks().counts.passives, 1u);
}

TEST(KeldoWriter, SpellingIsCheckedOnce300MsAfterTheLastChangeAndOnlyForTheLatestText) {
  Shell shell;
  shell.cx.advance_clock(300ms);  // the check of the empty text at start-up
  const std::size_t at_start = shell.spelling->checked.size();

  shell.set_text("Teh");
  shell.cx.advance_clock(299ms);
  shell.set_text("Teh cat");
  shell.cx.advance_clock(299ms);
  EXPECT_EQ(shell.spelling->checked.size(), at_start);
  shell.cx.advance_clock(1ms);
  ASSERT_EQ(shell.spelling->checked.size(), at_start + 1);
  EXPECT_EQ(shell.spelling->checked.back(), "Teh cat");

  shell.answer(at_start, {{0, 3}});
  const TextDecoration wavy = shell.entries(shell.view().marks().spelling_marks).at(0);
  EXPECT_EQ(wavy.range, (base::input::ByteRange{0, 3}));
  EXPECT_EQ(wavy.style.underline, (ui::UnderlineStyle{shell.view().theme.danger, 1, true}));
  EXPECT_EQ(shell.misspellings(), (std::vector<spelling::Misspelling>{{0, 3}}));

  // An edit removes the underlines at once; an answer that arrives after it is dropped.
  shell.set_text("Teh cat sat");
  EXPECT_TRUE(shell.entries(shell.view().marks().spelling_marks).empty());
  shell.cx.advance_clock(300ms);
  shell.set_text("Teh cat sat.");
  shell.answer(at_start + 1, {{0, 3}});
  EXPECT_TRUE(shell.misspellings().empty());
  shell.cx.advance_clock(300ms);
  shell.answer(at_start + 2, {{0, 3}});
  EXPECT_EQ(shell.misspellings().size(), 1u);

  // A checker error or a channel that closes without an answer changes nothing.
  shell.set_text("Teh dog");
  shell.cx.advance_clock(300ms);
  shell.spelling->pending.back().send(std::unexpected(std::string("no dictionary")));
  shell.cx.run_until_parked();
  EXPECT_TRUE(shell.misspellings().empty());
}

TEST(KeldoWriter, SpellingCardFollowsTheCaretOverAMisspeltWord) {
  Shell shell;
  shell.set_text("A wrod here");
  shell.cx.advance_clock(300ms);
  shell.answer(shell.spelling->pending.size() - 1, {{2, 6}});
  // The caret sits at the end of the text after the edit: no card.
  EXPECT_FALSE(shell.view().marks().spelling_suggestion);

  auto select = [&](std::size_t start, std::size_t end) {
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.set_selected_range({start, end}, c);
      c.notify();
    });
    shell.cx.run_until_parked();
  };
  for (std::size_t caret : {2u, 4u, 6u}) {
    select(caret, caret);
    ASSERT_TRUE(shell.view().marks().spelling_suggestion) << caret;
    EXPECT_EQ(shell.view().marks().spelling_suggestion->word, "wrod");
    EXPECT_EQ(shell.view().marks().spelling_suggestion->suggestions, std::vector<std::string>{"guess"});
  }
  // The same word under the caret is not looked up again.
  EXPECT_EQ(shell.spelling->guessed, std::vector<std::string>{"wrod"});
  select(3, 5);
  EXPECT_FALSE(shell.view().marks().spelling_suggestion);
  select(1, 1);
  EXPECT_FALSE(shell.view().marks().spelling_suggestion);
}

// The checker's guesses arrive later than the caret: the card shows them once they are there, and never those of a
// word it no longer shows, because the caret left it or an edit took it from the text.
TEST(KeldoWriter, TheSpellingCardShowsTheGuessesOfItsWordOnceTheyArrive) {
  Shell shell;
  shell.spelling->hold_guesses = true;
  shell.set_text("A wrod and a speling here");
  shell.cx.advance_clock(300ms);
  shell.answer(shell.spelling->pending.size() - 1, {{2, 6}, {13, 20}});
  // The card hangs from the caret's place in the last frame's layout: a second frame shows it.
  const auto frames = [&] {
    shell.draw();
    shell.draw();
  };
  const auto caret_at = [&](std::size_t at) {
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.set_selected_range({at, at}, c);
      c.notify();
    });
    frames();
  };
  const auto send = [&](std::size_t guess, spelling::Guesses guesses) {
    (void)shell.spelling->held_guesses.at(guess).send(std::move(guesses));
    shell.cx.run_until_parked();
    frames();
  };
  const auto& shown = shell.view().marks().spelling_suggestion;
  const auto card_offers = [&](const char* guess) {
    return shell.find(ui::ElementId("learn-spelling")) && shell.drawn_text().contains(std::string("|") + guess + "|");
  };

  caret_at(4);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->word, "wrod");
  EXPECT_FALSE(shown->suggestions);
  EXPECT_FALSE(shell.find(ui::ElementId("learn-spelling"))) << "no card before its guesses";
  send(0, {"word"});
  EXPECT_EQ(shown->suggestions, spelling::Guesses{"word"});
  EXPECT_TRUE(card_offers("word"));

  // The caret goes to "speling" and back before the checker answers for it: its late guesses are not "wrod"'s.
  caret_at(15);
  EXPECT_FALSE(shell.find(ui::ElementId("learn-spelling")));
  caret_at(4);
  ASSERT_EQ(shell.spelling->guessed, (std::vector<std::string>{"wrod", "speling", "wrod"}));
  send(1, {"spelling"});
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->word, "wrod");
  EXPECT_FALSE(shown->suggestions);
  EXPECT_FALSE(card_offers("spelling"));
  send(2, {"word"});
  EXPECT_TRUE(card_offers("word"));

  // An edit takes the word away while its guesses are on their way: they show nowhere.
  caret_at(15);
  shell.set_text("A word and a spelling here");
  send(3, {"spelling"});
  EXPECT_FALSE(shown);
  EXPECT_FALSE(card_offers("spelling"));
}

TEST(KeldoWriter, ReplaceIsOneUndoableEditThatIsAnalysedAgain) {
  Shell shell;
  shell.set_text(SENTENCE);
  // A fix whose range still holds what its card showed ("Teh") is the replacement.
  const window::ShownFix shown{{"Use \u201cThe\u201d", "The", {36, 39}}, "Teh"};
  shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) { view.apply_fix(shown, shell.window, cx); });
  EXPECT_EQ(shell.text(), "The report was written by the team. The end.");
  EXPECT_EQ(marked(shell.view().marks().findings()), expected_findings(shell.text()));
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
}

TEST(KeldoWriter, TickerKeepsTheUpdateTextsAndRemovesANoticeAfterThreeSeconds) {
  Shell shell;
  shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) {
    view.pill.notice = window::Notice{"Saved", cx.app().now()};
  });
  shell.cx.advance_clock(3s);  // exactly three seconds is not yet more than three
  EXPECT_TRUE(shell.view().pill.notice);
  shell.cx.advance_clock(1s);
  EXPECT_FALSE(shell.view().pill.notice);

  // The updater says `status`; the ticker's next step, a second later, reads it.
  auto tick = [&](window::UpdateStatus status) {
    window::NotesSource& updater = shell.cx.app().default_global<window::NotesSource>();
    updater.ready = [status] { return status.ready; };
    updater.checking = [status] { return status.checking; };
    updater.failure = [status] { return status.failure; };
    shell.cx.advance_clock(1s);
  };
  tick({"0.1.6", false, {}});
  EXPECT_EQ(shell.view().pill.update_ready, "Keldo Writer 0.1.6 is ready");
  tick({"0.1.7", false, {}});
  EXPECT_EQ(shell.view().pill.update_ready, "Keldo Writer 0.1.7 is ready");
  tick({});
  EXPECT_FALSE(shell.view().pill.update_ready);

  // A manual check that ends with nothing waiting says so; one that found an update leaves no notice.
  shell.update([](KeldoWriter& view, KeldoWriter::Cx&) { view.pill.checking_updates = true; });
  tick({std::nullopt, true, {}});
  EXPECT_TRUE(shell.view().pill.checking_updates);
  tick({});
  EXPECT_FALSE(shell.view().pill.checking_updates);
  EXPECT_EQ(shell.view().pill.notice->text, "Keldo Writer 0.1.5 is up to date");
  shell.update([](KeldoWriter& view, KeldoWriter::Cx&) {
    view.pill.checking_updates = true;
    view.pill.notice.reset();
  });
  tick({"0.1.6", false, {}});
  EXPECT_FALSE(shell.view().pill.notice);
  // A manual check that failed says why.
  shell.update([](KeldoWriter& view, KeldoWriter::Cx&) { view.pill.checking_updates = true; });
  tick({std::nullopt, false, "curl: timeout"});
  EXPECT_EQ(shell.view().pill.notice->text, "Couldn't check for updates: curl: timeout");
}

// An idle window does no work: with the caret still (the editor unfocused) and what the last edit started done, the
// one-second ticks that find nothing changed neither notify the view (whose notify draws a frame and whose changes
// are analysed) nor ask for a frame or a spelling check.
TEST(KeldoWriter, TicksThatFindNothingChangedDoNoWork) {
  Shell shell;
  shell.set_text(SENTENCE);
  shell.window.blur();
  // What the edit starts runs out first: its spelling check and its writing review.
  shell.cx.advance_clock(review::PAUSE + text_change::SPELLING_DELAY);
  shell.answer(shell.spelling->pending.size() - 1, {});
  shell.cx.run_until_parked();
  for (int frames = 0; shell.window.needs_frame() && frames < 4; ++frames) shell.draw();
  ASSERT_FALSE(shell.window.needs_frame());

  const std::size_t checks = shell.spelling->checked.size();
  int notified = 0;
  const ui::Subscription counting =
      shell.cx.app().observe_entity(shell.root->entity_id(), [&notified](ui::App&) { ++notified; });
  for (int tick = 0; tick < 5; ++tick) {
    shell.cx.advance_clock(window::TICK);
    EXPECT_FALSE(shell.window.needs_frame()) << "tick " << tick;
  }
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(shell.spelling->checked.size(), checks);
}

TEST(KeldoWriter, RootCarriesTheEditingContextWhereItsKeysWork) {
  Shell shell;
  shell.cx.app().bind_keys(shell::key_table());
  shell.update([&](KeldoWriter& view, KeldoWriter::Cx&) { shell.window.focus(view.focus_handle); });
  shell.draw();
  const ui::DispatchTree& tree = shell.window.rendered_dispatch_tree();
  ASSERT_GT(tree.size(), 0u);
  ASSERT_TRUE(tree.node(0).context.has_value());
  EXPECT_TRUE(tree.node(0).context->contains("Editing"));

  shell.cx.simulate_keystrokes(shell.window, "cmd-shift-w");
  EXPECT_TRUE(shell.view().writing_mode);
  shell.cx.simulate_keystrokes(shell.window, "cmd-= cmd-+");
  EXPECT_FLOAT_EQ(settings::ZOOM, 1.2f);
  EXPECT_FLOAT_EQ(settings::load().zoom, 1.2f);
  shell.cx.simulate_keystrokes(shell.window, "cmd--");
  EXPECT_FLOAT_EQ(settings::ZOOM, 1.1f);
  shell.cx.simulate_keystrokes(shell.window, "cmd-0");
  EXPECT_FLOAT_EQ(settings::ZOOM, 1.0f);
  EXPECT_EQ(shell.window.rem_size(), 16.0f);
}

}  // namespace
