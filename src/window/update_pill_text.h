#pragma once
// The update pill's state in the root view, what the one-second ticker learns from the updater to keep it, what
// the pill says as a plain function of it, and what `CheckForUpdates` does to it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ui/clock.h"

namespace window {

// The ticker's period.
inline constexpr std::chrono::seconds TICK{1};
// A notice is removed once strictly more than this has passed since it was set.
inline constexpr std::chrono::seconds NOTICE_LIFETIME{3};

// A transient status text for the writer and when it was set.
struct Notice {
  std::string text;
  ui::Instant set_at;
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

// What the update pill may show: a waiting update, a running manual check, a transient notice, the version just
// updated to; and the text the writer dismissed, which stays hidden until the pill has something else to say.
struct PillState {
  std::optional<std::string> update_ready;
  std::optional<std::string> dismissed_update;
  std::optional<Notice> notice;
  bool updated = false;
  bool checking_updates = false;
};

struct PillInputs {
  std::optional<std::string> update_ready;
  bool checking_updates = false;
  std::optional<std::string> notice;
  bool updated = false;
  std::optional<std::string> dismissed_update;
};

struct Pill {
  std::string text;
  bool restart = false;        // "Restart": an update waits
  bool what_changed = false;   // "What changed"
  bool shows_updated = false;  // the text is "Updated to …", which its "What changed" clears
  bool notice = false;         // the text is the transient notice, which stands above any open panel
  bool operator==(const Pill&) const = default;
};

// The pill's text is the first of: the waiting update, a running check, the notice, "Updated to <version>";
// no pill when none applies or the writer dismissed exactly this text.
std::optional<Pill> update_pill(const PillInputs& in);

// `CheckForUpdates` over the root view's fields. With the checker running and nothing waiting, a check is
// asked for (the result says so) and `checking_updates` set; without a checker, the notice says why nothing
// happens. Either way a dismissed pill shows again.
struct UpdateCheckOutcome {
  bool ask_checker = false;
  std::optional<std::string> notice;
};
UpdateCheckOutcome check_for_updates(bool checker_running, bool update_waiting, bool& checking_updates,
                                     std::optional<std::string>& dismissed_update);

}  // namespace window
