/*
 * Drives the swap of a staged release into an install directory, the relaunch that follows and the
 * clean-up at the next start, with shell scripts in place of the real program. The fixture
 * installs 0.1.5; a test puts another copy beside it with `stage` and, where this process must
 * also know of it, calls `make_ready`. Swaps are judged by the version found at each path,
 * relaunches by the line that the started script writes. The checker's state and
 * KELDO_APP_UPDATE_EXPECTED belong to the whole process, so the fixture clears them when a test
 * ends.
 */
#include "src/update/swap.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "src/update/checker.h"
#include "src/update/manifest.h"
#include "src/update/paths.h"
#include "src/update/process.h"
#include "src/update/release_check.h"
#include "tests/src/update/release_harness.h"

namespace {

namespace fs = std::filesystem;
using update::beside;
using update_test::read_file;

// An install directory of the running version in a temporary home; a release can be staged beside it.
class Swap : public ::testing::Test {
 protected:
  // `home` and `root` are initialised before this body runs, so HOME already points into the
  // temporary folder here.
  Swap() {
    update::forget_state();
    update_test::make_install(root, "0.1.5");
  }
  ~Swap() override {
    update::forget_state();
    unsetenv("KELDO_APP_UPDATE_EXPECTED");
  }

  // Touches only the disk: the copy and its manifest appear beside the install, but the checker of
  // this process learns nothing. Staging again overwrites the same two places.
  void stage(const std::string& version) {
    update_test::make_install(beside(root, ".new"), version);
    update_test::write_file(beside(root, ".new.json"), update::staged_manifest(version));
  }
  // Runs one turn of the checker with a check that returns `version` without looking at the disk.
  // The ready version can therefore differ from the staged one, which the first test relies on.
  void make_ready(const std::string& version) {
    update::check_once(root, [version](const fs::path&) { return std::optional<std::string>(version); });
  }

  // A process that ends by itself half a second from now, which a relaunch waits for.
  static pid_t short_lived() { return update::start_detached(update::Command("/bin/sleep", {"0.5"})).value(); }

  // The line the relaunched program wrote, once it has.
  std::string started() { return update_test::started_line(root); }

  // Must stay declared before `root`, whose initialiser reads `home.dir`.
  update_test::TemporaryHome home;
  fs::path root = home.dir / "keldo-writer";
};

TEST_F(Swap, AppliesOnlyTheReadyNewerRelease) {
  EXPECT_FALSE(update::apply(std::nullopt));
  stage("0.1.6");
  EXPECT_FALSE(update::apply(root));  // staged, but the checker of this process has not found it
  // Ready says 0.1.7 while the staged copy is 0.1.6, and such a mismatch must be refused.
  make_ready("0.1.7");
  EXPECT_FALSE(update::apply(root));
  // Staged and ready now agree, but on 0.1.5, the version already installed, so there is nothing
  // newer to apply.
  stage("0.1.5");
  make_ready("0.1.5");
  EXPECT_FALSE(update::apply(root));
  EXPECT_EQ(update::version_of(root), "0.1.5");
  EXPECT_FALSE(fs::exists(update::marker()));
}

TEST_F(Swap, SwapsRelaunchesTheNewCopyAndCleansUpAtTheNextStart) {
  stage("0.1.6");
  make_ready("0.1.6");
  ASSERT_TRUE(update::apply(root));
  EXPECT_EQ(update::version_of(root), "0.1.6");
  EXPECT_EQ(update::version_of(beside(root, ".old")), "0.1.5");
  EXPECT_FALSE(fs::exists(beside(root, ".new")));
  EXPECT_FALSE(fs::exists(beside(root, ".new.json")));
  EXPECT_TRUE(fs::exists(update::marker()));
  EXPECT_EQ(update::ready(), std::nullopt);

  const pid_t old_process = short_lived();
  ASSERT_TRUE(update::relaunch_expected(root, "0.1.6", old_process));
  // The sleeper's half second has to outlast the call above, or the new copy could already have
  // started.
  EXPECT_FALSE(fs::exists(root / "started"));  // not while the old process lives
  ::waitpid(old_process, nullptr, 0);
  // The first number is the version built into the script, the second the value of
  // KELDO_APP_UPDATE_EXPECTED it was started with.
  EXPECT_EQ(started(), "0.1.6 expecting 0.1.6\n");

  update::after_update(root);
  EXPECT_FALSE(fs::exists(update::marker()));
  EXPECT_FALSE(fs::exists(beside(root, ".old")));
  // Without a marker a previous copy is not ours to remove.
  fs::create_directories(beside(root, ".old"));
  // The first call removed the marker, so this one finds none and has to leave the folder alone.
  update::after_update(root);
  EXPECT_TRUE(fs::exists(beside(root, ".old")));
}

TEST_F(Swap, ARestartRelaunchesWithoutAnExpectedVersion) {
  const pid_t old_process = short_lived();
  // With no expected version the variable is unset for the new process, and the script prints
  // "nothing" in its place.
  ASSERT_TRUE(update::relaunch_expected(root, std::nullopt, old_process));
  ::waitpid(old_process, nullptr, 0);
  EXPECT_EQ(started(), "0.1.5 expecting nothing\n");
  EXPECT_FALSE(update::relaunch_expected(std::nullopt, std::nullopt, old_process));
}

TEST_F(Swap, RestartToUpdateSwapsInTheReadyReleaseAndStartsItExpectingNoVersion) {
  stage("0.1.6");
  EXPECT_FALSE(update::restart(root, short_lived()));  // not ready in this process: nothing moves, nothing starts
  EXPECT_EQ(update::version_of(root), "0.1.5");
  make_ready("0.1.6");
  const pid_t old_process = short_lived();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(update::restart(root, old_process));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(update::version_of(root), "0.1.6");
  ::waitpid(old_process, nullptr, 0);
  EXPECT_EQ(started(), "0.1.6 expecting nothing\n");
}

// `make_ready` is not called: start-up goes by what is staged on disk, unlike `apply`, which also
// needs the checker's word.
TEST_F(Swap, StartUpSwapsAStagedReleaseAndRelaunchesIt) {
  stage("0.1.6");
  const pid_t old_process = short_lived();
  ASSERT_TRUE(update::apply_on_startup(root, old_process));
  EXPECT_EQ(update::version_of(root), "0.1.6");
  ::waitpid(old_process, nullptr, 0);
  EXPECT_EQ(started(), "0.1.6 expecting 0.1.6\n");
  // The first call moved the staged copy into place, so a second start-up has nothing to swap and
  // must not relaunch.
  EXPECT_FALSE(update::apply_on_startup(root, old_process));  // nothing staged any more
  EXPECT_FALSE(update::apply_on_startup(std::nullopt, old_process));
}

TEST_F(Swap, ARelaunchedProcessNeverSwapsAgain) {
  stage("0.1.6");
  struct Case {
    const char* expected;
    std::string message;
  };
  // The installed version stays 0.1.5 in both rows. Expecting 0.1.5 means the relaunch worked, so
  // nothing is printed; expecting 0.1.6 means it did not, which is reported. In both, the staged
  // 0.1.6 must stay untouched.
  const Case cases[] = {
      {"0.1.5", ""},
      {"0.1.6", "keldo-writer: update: relaunched as 0.1.5, expected 0.1.6; not retrying\n"},
  };
  for (const Case& c : cases) {
    setenv("KELDO_APP_UPDATE_EXPECTED", c.expected, 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(update::apply_on_startup(root, ::getpid()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    // The variable is used up by the call, so each pass has to set it anew.
    EXPECT_EQ(std::getenv("KELDO_APP_UPDATE_EXPECTED"), nullptr);
    EXPECT_EQ(update::version_of(root), "0.1.5");
    EXPECT_EQ(update::staged_version(root), "0.1.6");
  }
}

TEST_F(Swap, AQuitKeepsAStagedReleaseWhoseProgramDoesNotAnswerInTime) {
  struct Case {
    const char* name;
    const char* body;  // after the line that writes the program's process id (its group's, too)
  };
  // In the first row the sleeping child keeps the script's output open, so a reader sees no end of
  // it. In the second the output ends at once while the process lives on, so waiting for the end
  // of output alone would not bound the time.
  const Case cases[] = {
      {"waits for a child that sleeps", "sleep 60\n"},
      {"closes its output and sleeps", "exec >&-\nsleep 60\n"},
  };
  make_ready("0.1.6");
  const fs::path program = beside(root, ".new") / update::PROGRAM;
  const fs::path pid = home.dir / "pid";
  ASSERT_TRUE(update::stop());  // as the quit does before it applies
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stage("0.1.6");
    // Without this, the second pass could read the process id left by the first.
    fs::remove(pid);
    // Has to follow `stage`, which writes a program that answers properly at this same path.
    update_test::write_program(program, "echo $$ > '" + pid.string() + "'\n" + c.body);
    testing::internal::CaptureStderr();
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(update::apply(root));
    EXPECT_LT(std::chrono::steady_clock::now() - began, update::PROBE_LIMIT + 5s);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Not answering proves nothing against the copy: it stays staged, and ready, for the next start.
    EXPECT_TRUE(fs::exists(program));
    EXPECT_EQ(update::staged_manifest_version(read_file(beside(root, ".new.json"))), "0.1.6");
    EXPECT_EQ(update::ready(), "0.1.6");
    EXPECT_EQ(update::version_of(root), "0.1.5");
    const std::string started = read_file(pid);
    ASSERT_FALSE(started.empty());
    // Ending the shell alone would leave its `sleep 60` running, so the whole group is checked.
    EXPECT_TRUE(update_test::group_ended(std::stoi(started)));
  }
}

// Calls `swap` directly, without the checks `apply` makes first. The install is moved aside, the
// move of the missing copy fails, and the install has to return to its place with no previous copy
// left over.
TEST_F(Swap, PutsThePreviousCopyBackWhenTheNewOneCannotMoveIn) {
  update_test::write_file(beside(root, ".new.json"), update::staged_manifest("0.1.6"));  // but no staged copy
  testing::internal::CaptureStderr();
  EXPECT_FALSE(update::swap(root));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "keldo-writer: update: cannot put the new version in place: No such file or directory\n");
  EXPECT_EQ(update::version_of(root), "0.1.5");
  EXPECT_FALSE(fs::exists(beside(root, ".old")));
  EXPECT_TRUE(fs::exists(beside(root, ".new.json")));
  EXPECT_FALSE(fs::exists(update::marker()));

  // With no install at all the first of the two moves already fails, which gives a different
  // message.
  const fs::path missing = home.dir / "keldo-writer-missing";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(update::swap(missing));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "keldo-writer: update: cannot move " + missing.string() + " aside: No such file or directory\n");
}

}  // namespace
