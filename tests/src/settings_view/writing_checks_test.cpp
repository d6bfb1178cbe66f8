// The Writing checks section: the automatic checks switch and the term list, typed, normalised, sorted and
// removed; each change is in the settings file at once. A settings file that cannot be written leaves the change
// in force and says so, and the next change does not lose it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/src/settings_view/settings_harness.h"

namespace {

using settings_test::Panel;
using Terms = std::vector<std::string>;

// The panel open on Writing checks with the term field focused.
void open_terms(Panel& p) {
  p.keys("cmd-,");
  p.click("Writing checks");
  p.window.focus(p.panel().term_input.read(p.cx.app()).focus_handle);
  p.draw();
}

void add(Panel& p, std::string_view typed) {
  p.window.focus(p.panel().term_input.read(p.cx.app()).focus_handle);
  p.draw();
  p.type(typed);
  p.keys("enter");
}

TEST(WritingChecks, TheSwitchTurnsTheAutomaticChecksOffAndOnAgain) {
  Panel p;
  p.keys("cmd-,");
  p.click("Writing checks");
  EXPECT_TRUE(p.shows("AI writing checks"));
  ASSERT_TRUE(p.has("automatic-feedback"));
  p.click("automatic-feedback");
  EXPECT_FALSE(settings::load().automatic_feedback);
  EXPECT_FALSE(p.view().person.automatic_feedback);
  EXPECT_FALSE(p.panel().person.automatic_feedback);
  p.click("automatic-feedback");
  EXPECT_TRUE(settings::load().automatic_feedback);
  EXPECT_TRUE(p.view().person.automatic_feedback);
}

TEST(WritingChecks, TermsAreTypedNormalisedSortedAndRemoved) {
  Panel p;
  open_terms(p);
  add(p, "  New   York ");
  EXPECT_EQ(settings::load().terms, Terms{"New York"});
  EXPECT_EQ(p.field_text(p.panel().term_input), "");
  // Another spelling of a known term takes its place.
  add(p, "new york");
  EXPECT_EQ(settings::load().terms, Terms{"new york"});
  // Punctuation only names no term: nothing is saved and the field keeps it.
  add(p, "---");
  EXPECT_EQ(settings::load().terms, Terms{"new york"});
  EXPECT_EQ(p.field_text(p.panel().term_input), "---");
  p.keys("cmd-a backspace");
  EXPECT_EQ(p.field_text(p.panel().term_input), "");

  for (const char* term : {"beta", "Alpha", "gamma"}) add(p, term);
  EXPECT_EQ(settings::load().terms, (Terms{"Alpha", "beta", "gamma", "new york"}));
  // The root view applies the list at once: the analysis marks other spellings.
  EXPECT_EQ(p.view().person.terms, settings::load().terms);
  EXPECT_TRUE(p.shows("Alpha") && p.shows("gamma"));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(p.has(ui::ElementId("term-remove-" + std::to_string(i)))) << i;
  EXPECT_FALSE(p.has(ui::ElementId("term-remove-4")));

  p.click(ui::ElementId("term-remove-1"));
  EXPECT_EQ(settings::load().terms, (Terms{"Alpha", "gamma", "new york"}));
  EXPECT_FALSE(p.shows("beta"));
}

TEST(WritingChecks, TheAddButtonAddsWhatTheFieldHolds) {
  Panel p(R"({"terms": ["github", "GitHub", "iOS"]})");
  open_terms(p);
  p.type("Git-Hub");
  p.click("term-add");
  EXPECT_EQ(settings::load().terms, (Terms{"Git-Hub", "iOS"}));
  EXPECT_EQ(p.field_text(p.panel().term_input), "");
}

TEST(WritingChecks, RemoveTakesOnlyTheExactSpelling) {
  Panel p(R"({"terms": ["github", "GitHub", "iOS"]})");
  p.keys("cmd-,");
  p.click("Writing checks");
  p.click(ui::ElementId("term-remove-1"));  // the row of "GitHub"
  EXPECT_EQ(settings::load().terms, (Terms{"github", "iOS"}));
}

TEST(WritingChecks, AnUnwritableSettingsFileLeavesTheChangeInForceAndShowsTheFailure) {
  Panel p;
  open_terms(p);
  std::filesystem::create_directories(p.home.path / "settings.json.tmp");
  ::testing::internal::CaptureStderr();
  add(p, "Keldo");
  p.click("Look");
  p.click("zoom-plus");
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string cause = std::make_error_code(std::errc::is_a_directory).message();
  EXPECT_EQ(err, "keldo-writer: settings: " + cause + "\nkeldo-writer: settings: " + cause + "\n");

  // Both changes are in force: the panel, the root view and the zoom show them; the second kept the first.
  EXPECT_FLOAT_EQ(settings::ZOOM, 1.1f);
  EXPECT_EQ(p.view().person.terms, Terms{"Keldo"});
  EXPECT_EQ(p.panel().person.terms, Terms{"Keldo"});
  // The file holds neither, and the window says why.
  EXPECT_TRUE(settings::load().terms.empty());
  ASSERT_TRUE(p.view().pill.notice);
  EXPECT_EQ(p.view().pill.notice->text, "Couldn't save settings: " + cause);
  EXPECT_TRUE(p.shows("Couldn't save settings: " + cause));

  // Once the file can be written again, the next change stores everything in force.
  std::filesystem::remove(p.home.path / "settings.json.tmp");
  p.click("zoom-plus");
  const settings::Person stored = settings::load();
  EXPECT_FLOAT_EQ(stored.zoom, 1.2f);
  EXPECT_EQ(stored.terms, Terms{"Keldo"});
}

}  // namespace
