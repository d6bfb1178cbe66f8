#pragma once
// What the update pill says, as a plain function of the root view's update state, and what `CheckForUpdates`
// does to that state.

#include <optional>
#include <string>

namespace keldo_writer {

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
  bool operator==(const Pill&) const = default;
};

// The pill's text is the first of: the waiting update, a running check, the notice, "Updated to <version>";
// no pill when none applies or the writer dismissed exactly this text.
std::optional<Pill> update_pill(const PillInputs& in);

// `CheckForUpdates` over the root view's fields. With the checker running and nothing waiting, a check is
// asked for (the result says so) and `checking_updates` set; without a checker, the notice says why nothing
// happens. Either way a dismissed pill shows again.
struct CheckForUpdates {
  bool ask_checker = false;
  std::optional<std::string> notice;
};
CheckForUpdates check_for_updates(bool checker_running, bool update_waiting, bool& checking_updates,
                                  std::optional<std::string>& dismissed_update);

}  // namespace keldo_writer
