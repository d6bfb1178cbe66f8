/*
 * Drives the update checker's waits and recorded state without a network. The check itself is
 * passed in as a function, so a test can answer with a version, with nothing or with an error, and
 * then read back what was recorded. That state belongs to the whole process, which is why the
 * fixture clears it on both sides of each test.
 */
#include "src/update/checker.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Checker : public ::testing::Test {
 protected:
  void SetUp() override { update::forget_state(); }
  void TearDown() override { update::forget_state(); }

  // How long one wait of `duration` takes.
  static std::chrono::milliseconds timed_sleep(std::chrono::milliseconds duration) {
    // A steady clock is not moved when the system's time is set, so the difference is time really
    // spent.
    const auto began = Clock::now();
    update::sleep(duration);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
  }
};

TEST_F(Checker, ARequestEndsTheNextWaitOnce) {
  update::check_now();
  update::check_now();  // a second request before the wait is the same request
  EXPECT_LT(timed_sleep(10s), 5s);
  // The two requests left a single ending behind, already used by the wait before, so this one
  // runs its length. Ten milliseconds are allowed for inexact timing.
  EXPECT_GE(timed_sleep(200ms), 190ms);

  // A request while the checker waits ends that wait.
  std::thread asker([] {
    // The pause lets the main thread begin its wait first. Should the request come earlier after
    // all, it ends the wait as in the first part, so the test does not hang on timing.
    std::this_thread::sleep_for(100ms);
    update::check_now();
  });
  EXPECT_LT(timed_sleep(10s), 5s);
  asker.join();
}

TEST_F(Checker, RecordsEachCheckOutcome) {
  const std::filesystem::path root = "/nowhere/keldo-writer";
  bool checking_during = false;
  // Makes a check with a fixed answer. The result is captured by copy, as the parameter is gone by
  // the time the check runs. CHECKING is read inside, the one place where a check is sure to be
  // under way.
  auto answering = [&](update::CheckResult result) {
    return [&, result](const std::filesystem::path& at) {
      EXPECT_EQ(at, root);
      checking_during = update::CHECKING.load();
      return result;
    };
  };

  EXPECT_EQ(update::check_once(root, answering(std::optional<std::string>("0.1.6"))), update::WAIT_AFTER_SUCCESS);
  EXPECT_TRUE(checking_during);
  EXPECT_FALSE(update::CHECKING.load());
  EXPECT_EQ(update::ready(), "0.1.6");
  const auto at = update::checked_at();
  ASSERT_TRUE(at.has_value());
  EXPECT_TRUE(std::regex_match(*at, std::regex("([01][0-9]|2[0-3]):[0-5][0-9]"))) << *at;
  EXPECT_EQ(update::failure(), std::nullopt);

  // A failed check says why and keeps what the last good one found.
  testing::internal::CaptureStderr();
  EXPECT_EQ(update::check_once(root, answering(std::unexpected("curl: no such file"))), update::WAIT_AFTER_FAILURE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "keldo-writer: update check: curl: no such file\n");
  EXPECT_EQ(update::failure(), "curl: no such file");
  EXPECT_EQ(update::failure_text(*update::failure()), "Couldn't check for updates: curl: no such file");
  EXPECT_EQ(update::checked_at(), at);
  EXPECT_EQ(update::ready(), "0.1.6");

  // A check that finds nothing new keeps the ready version and clears the failure.
  EXPECT_EQ(update::check_once(root, answering(std::optional<std::string>())), update::WAIT_AFTER_SUCCESS);
  EXPECT_EQ(update::ready(), "0.1.6");
  EXPECT_EQ(update::failure(), std::nullopt);
  // Needed to drop the version, since neither a failed check nor an empty one takes it away.
  update::clear_ready();
  EXPECT_EQ(update::ready(), std::nullopt);
}

TEST_F(Checker, ABuildFromSourceStartsNoChecker) {
  testing::internal::CaptureStderr();
  update::start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "keldo-writer: a build from source: no updates\n");
  EXPECT_FALSE(update::RUNNING.load());
  update::check_now();
  EXPECT_FALSE(update::CHECKING.load());
}

}  // namespace
