/*
 * Chooses the one message the pill shows and handles a request to check for updates, working only
 * on the values passed in.
 */
#include "src/window/update_pill_text.h"

#include "src/program/version.h"

namespace window {

std::string ready_text(std::string_view version) { return "Keldo Writer " + std::string(version) + " is ready"; }

std::string up_to_date_text() { return "Keldo Writer " + std::string(program::VERSION) + " is up to date"; }

std::optional<Pill> update_pill(const PillInputs& in) {
  Pill pill;
  if (in.update_ready) {
    pill.text = *in.update_ready;
    pill.restart = pill.what_changed = true;
  } else if (in.checking_updates) {
    pill.text = "Checking for updates …";
  } else if (in.notice) {
    pill.text = *in.notice;
    pill.notice = true;
  } else if (in.updated) {
    pill.text = "Updated to " + std::string(program::VERSION);
    pill.what_changed = pill.shows_updated = true;
  } else {
    return std::nullopt;
  }
  // An empty optional equals no text, so nothing is hidden until something is dismissed. The test
  // follows the choice, so a dismissed waiting update also keeps a lower-ranked notice from
  // showing.
  if (in.dismissed_update == pill.text) return std::nullopt;
  return pill;
}

UpdateCheckOutcome check_for_updates(bool checker_running, bool update_waiting, bool& checking_updates,
                                     std::optional<std::string>& dismissed_update) {
  UpdateCheckOutcome out;
  if (checker_running) {
    // With an update already waiting no check is asked for; clearing the dismissed text below is
    // enough to bring its pill back.
    if (!update_waiting) {
      out.ask_checker = true;
      checking_updates = true;
    }
  } else {
    out.notice = "A build from source looks for no updates";
  }
  dismissed_update.reset();
  return out;
}

}  // namespace window
