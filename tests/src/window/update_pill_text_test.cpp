/*
 * Checks the logic behind the update pill without drawing anything: which text wins when several
 * apply, and what a request to check for updates changes. Both tests run tables of cases through
 * plain functions.
 */
#include "src/window/update_pill_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace window {
namespace {

// The order is ready, checking, notice, updated: the second case sets the first three and still
// yields the ready text. A dismissal hides a pill only while its text equals the dismissed one.
TEST(UpdatePill, TextIsTheFirstThatApplies) {
  const std::string ready = "Keldo Writer 0.2.0 is ready";
  struct Case {
    PillInputs in;
    std::optional<Pill> expected;
  } cases[] = {
      // update ready, checking, notice, updated, dismissed
      {{{}, false, {}, false, {}}, std::nullopt},
      {{ready, true, "n", false, {}}, Pill{ready, true, true, false}},
      {{{}, true, "n", true, {}}, Pill{"Checking for updates …", false, false, false}},
      {{{}, false, "n", true, {}}, Pill{"n", false, false, false, true}},
      {{{}, false, {}, true, {}}, Pill{"Updated to 0.1.5", false, true, true}},
      {{{}, false, {}, true, "Updated to 0.1.5"}, std::nullopt},
      {{ready, false, {}, true, "Updated to 0.1.5"}, Pill{ready, true, true, false}},  // a new text shows again
  };
  for (const auto& c : cases) EXPECT_EQ(update_pill(c.in), c.expected);
}

TEST(UpdatePill, CheckForUpdates) {
  struct Case {
    bool running, waiting;
    bool asks, checking;
    std::optional<std::string> notice;
  } cases[] = {
      {true, false, true, true, std::nullopt},
      {true, true, false, false, std::nullopt},  // an update already waits: no check
      {false, false, false, false, "A build from source looks for no updates"},
  };
  for (const auto& c : cases) {
    // Both variables are changed by the call, so every case starts from fresh ones, with a
    // dismissed text present to show that it gets cleared.
    bool checking = false;
    std::optional<std::string> dismissed = "Updated to 0.1.5";
    auto out = check_for_updates(c.running, c.waiting, checking, dismissed);
    EXPECT_EQ(out.ask_checker, c.asks);
    EXPECT_EQ(checking, c.checking);
    EXPECT_EQ(out.notice, c.notice);
    EXPECT_FALSE(dismissed);  // a dismissed pill shows again
  }
}

}  // namespace
}  // namespace window
