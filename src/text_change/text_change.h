#pragma once
// What the text-change pipeline of the root view uses besides the editor: the spell checker, which tests replace
// with a scripted one, and the updater's status that the one-second ticker reads.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/spelling/spelling.h"
#include "ui/app.h"
#include "ui/channel.h"
#include "ui/executor.h"

namespace text_change {

// The pause after the last change before the spelling check runs.
inline constexpr std::chrono::milliseconds SPELLING_DELAY{300};
// The ticker's period.
inline constexpr std::chrono::seconds TICK{1};
// A notice is removed once strictly more than this has passed since it was set.
inline constexpr std::chrono::seconds NOTICE_LIFETIME{3};

// The system spell checker as the root view reaches it: an application global, the bridge unless replaced.
struct SpellChecker {
  std::function<ui::Receiver<spelling::CheckResult>(const ui::ForegroundExecutor&, std::string_view)> check =
      spelling::check;
  std::function<std::vector<std::string>(std::string_view)> suggestions = spelling::suggestions;
  std::function<void(std::string_view)> learn = spelling::learn;
};

// What the ticker learns from the updater: the version of an update waiting to be installed, whether a check
// asked for by the writer is still under way, and why the last check failed.
struct UpdateStatus {
  std::optional<std::string> ready;
  bool checking = false;
  std::optional<std::string> failure;
};

// "Keldo Writer <version> is ready".
std::string ready_text(std::string_view version);
// "Keldo Writer <running version> is up to date".
std::string up_to_date_text();

}  // namespace text_change
