#pragma once
// Where the root view gets the release notes it shows and tells what it showed: the notes of the versions the
// writer has not seen, the spotlight notes that open by themselves, the record of this launch, the update that
// waits to be installed and the checks for one. An application global, so the updater provides it and tests give
// their own; without an updater there are no notes, nothing opens by itself, nothing waits and nothing checks.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/update/changelog.h"

namespace window {

struct NotesSource {
  using Notes = std::vector<update::notes::Note>;

  // The notes to show when the writer asks, newest first: up to and including `upper` (an update waiting to be
  // installed) when given, else those that came with this launch.
  std::function<Notes(const std::optional<std::string>& upper)> notes = [](const auto&) { return Notes{}; };
  // The spotlight notes not presented yet, when this launch changed the version; newest first.
  std::function<Notes()> spotlights = [] { return Notes{}; };
  // Records the versions as presented: their spotlight notes no longer open by themselves.
  std::function<void(const std::vector<std::string>& versions)> presented = [](const auto&) {};
  // Whether this is the first run on this machine; asked before `started`.
  std::function<bool()> first_install = [] { return false; };
  // Records this launch.
  std::function<void(bool first_install)> started = [](bool) {};
  // Whether this launch runs a newer version than the last one.
  std::function<bool()> changed = [] { return false; };
  // The version of a downloaded update that waits to be installed.
  std::function<std::optional<std::string>()> ready = [] { return std::optional<std::string>(); };
  // Whether an updater looks for releases (none does in a build from source).
  std::function<bool()> running = [] { return false; };
  // Whether a check is asked for or under way.
  std::function<bool()> checking = [] { return false; };
  // Why the last check failed; none after a successful one and before any.
  std::function<std::optional<std::string>()> failure = [] { return std::optional<std::string>(); };
  // Asks the updater for a check at once.
  std::function<void()> check_now = [] {};
  // Puts the waiting update in place and starts it once this process has ended; false when nothing could be put
  // in place, and the application goes on.
  std::function<bool()> restart = [] { return false; };
};

}  // namespace window
