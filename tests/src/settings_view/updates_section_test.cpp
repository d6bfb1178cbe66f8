// The Updates section inside the main window on the manual clock: the status in every state of the updater, the
// check control through a check, the refresh loop, and the What's new and Restart buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "src/update/checker.h"
#include "src/window/whats_new_source.h"
#include "tests/src/settings_view/settings_harness.h"

namespace {

using settings_test::Panel;
using settings_view::Section;
using namespace std::chrono_literals;
using window::KeldoWriter;

const std::filesystem::path ROOT = "/nowhere/keldo-writer";

// The updater's process-wide state, as at start, before and after each test; the checker "runs" when asked.
class Updates : public ::testing::Test {
 protected:
  void SetUp() override { update::forget_state(); }
  void TearDown() override {
    update::forget_state();
    update::RUNNING = false;
  }

  // A check that ends with `result`, as the checker thread runs it.
  static void check(update::CheckResult result) {
    testing::internal::CaptureStderr();
    update::check_once(ROOT, [&](const std::filesystem::path&) { return result; });
    (void)testing::internal::GetCapturedStderr();
  }
  void turn(Panel& p, std::chrono::milliseconds by = 300ms) {
    p.cx.advance_clock(by);
    p.cx.run_until_parked();
    p.draw();
  }
  static void open(Panel& p) {
    p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.open_settings(Section::Updates, p.window, cx); });
    p.draw();
  }
};

TEST_F(Updates, TheStatusFollowsTheUpdater) {
  Panel p;
  open(p);
  EXPECT_TRUE(p.shows("KELDO WRITER") && p.shows("Keldo Writer 0.1.5"));
  // A build from source: no check and no word of hourly checks, but the release notes.
  EXPECT_TRUE(p.reads("A build from source: it updates with git, not here."));
  EXPECT_FALSE(p.reads("every hour"));
  EXPECT_FALSE(p.has("updates-check") || p.has("updates-restart"));
  EXPECT_TRUE(p.has("updates-whats-new"));

  update::RUNNING = true;
  turn(p);
  EXPECT_TRUE(p.shows("Up to date.") && p.has("updates-check") && p.shows("Check now"));
  EXPECT_TRUE(p.reads("Keldo Writer looks for updates every hour and tells you in the corner."));

  check(std::optional<std::string>());
  turn(p);
  ASSERT_TRUE(update::checked_at());
  EXPECT_TRUE(p.reads("Up to date. Checked at " + *update::checked_at() + "."));

  // A failed check says so instead of passing for up to date.
  check(std::unexpected("curl: could not resolve host"));
  turn(p);
  EXPECT_TRUE(p.reads("Couldn't check for updates: curl: could not resolve host"));
  EXPECT_FALSE(p.reads("Up to date. Checked at " + *update::checked_at() + "."));
  EXPECT_TRUE(p.has("updates-check"));

  EXPECT_FALSE(p.has("updates-dot"));
  check(std::optional<std::string>("0.1.6"));
  turn(p);
  EXPECT_TRUE(p.reads("Keldo Writer 0.1.6 is ready. Restart to switch now; it also switches when you quit."));
  EXPECT_TRUE(p.has("updates-restart") && p.shows("Restart to update"));
  EXPECT_FALSE(p.has("updates-check"));
  EXPECT_TRUE(p.has("updates-dot"));  // on the navigation entry
  const auto restart = p.run_of("Restart to update");
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->color, p.view().theme.surface);
}

TEST_F(Updates, CheckNowShowsTheCheckAndItsEndForThreeSeconds) {
  update::RUNNING = true;
  Panel p;
  open(p);
  p.click("updates-check");
  EXPECT_TRUE(update::CHECKING);
  EXPECT_TRUE(p.shows("Checking\u2026"));
  EXPECT_FALSE(p.has("updates-check"));
  // However long the check runs.
  for (int i = 0; i < 20; ++i) turn(p);
  EXPECT_TRUE(p.shows("Checking\u2026"));

  check(std::optional<std::string>());
  turn(p);
  EXPECT_TRUE(p.shows("\u2713 Up to date"));
  turn(p, 2400ms);
  EXPECT_TRUE(p.shows("\u2713 Up to date"));
  turn(p);  // 3 s after the last turn that saw the check
  EXPECT_TRUE(p.has("updates-check"));
  EXPECT_FALSE(p.panel().updates.check_started);

  // A check that fails goes straight back to the button, with the failure in the status.
  p.click("updates-check");
  check(std::unexpected("timeout"));
  turn(p);
  EXPECT_TRUE(p.has("updates-check"));
  EXPECT_FALSE(p.shows("\u2713 Up to date"));
  EXPECT_TRUE(p.reads("Couldn't check for updates: timeout"));
}

TEST_F(Updates, TheLoopRunsOnlyWhileTheSectionIsShown) {
  Panel p;
  p.keys("cmd-,");
  EXPECT_FALSE(p.panel().updates.refresh);
  p.click("Updates");
  EXPECT_TRUE(p.panel().updates.refresh);
  p.click("Look");
  p.click("Updates");  // back before the next turn: the same loop goes on
  turn(p);
  EXPECT_TRUE(p.panel().updates.refresh);
  p.click("Look");
  turn(p);
  EXPECT_FALSE(p.panel().updates.refresh);

  // A panel opened at the section starts it at once.
  p.keys("escape");
  open(p);
  EXPECT_TRUE(p.panel().updates.refresh);
}

TEST_F(Updates, WhatsNewAndRestartGoToTheRootView) {
  int restarts = 0;
  Panel p(shell_test::SET_UP, {"Georgia", "Mono"}, [&](ui::App& app) {
    window::NotesSource source;
    source.restart = [&] {
      ++restarts;
      return false;  // nothing could be put in place: the application goes on
    };
    app.set_global(std::move(source));
  });
  open(p);
  // Without notes to show, What's new opens the panel again at this section.
  p.click("updates-whats-new");
  ASSERT_TRUE(p.open());
  EXPECT_EQ(p.panel().section, Section::Updates);

  update::RUNNING = true;
  check(std::optional<std::string>("0.1.6"));
  turn(p);
  p.click("updates-restart");
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(p.open());
}

}  // namespace
