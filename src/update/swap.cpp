/*
 * Exchanges the install directory for the staged copy by two renames and starts the program again
 * through a waiting shell. `apply` does the exchange at quit and `restart` adds the relaunch;
 * `apply_on_startup` does both for a copy left from an earlier run. The relaunched process finds
 * the expected version in its environment, which keeps it from swapping again. `after_update`
 * deletes the previous copy once the marker shows that a swap took place.
 */
#include "src/update/swap.h"

#include <cstdlib>
#include <system_error>

#include "lib/unicode/utf8.h"
#include "src/program/version.h"
#include "src/update/checker.h"
#include "src/update/paths.h"
#include "src/update/process.h"
#include "src/update/release_check.h"
#include "src/update/report.h"
#include "src/update/root.h"
#include "src/update/version.h"

namespace update {

namespace fs = std::filesystem;

namespace {

// Set in the environment of a relaunched program: the version it is meant to be.
constexpr const char* EXPECTED = "KELDO_APP_UPDATE_EXPECTED";

// "$0" is the process to wait for, "$1" the install directory.
constexpr std::string_view RELAUNCH_SCRIPT =
    "while kill -0 \"$0\" 2>/dev/null; do sleep 0.1; done; exec \"$1/bin/keldo-writer\"";

// The file is empty because its presence is the whole message. If it cannot be written, the
// previous copy merely stays until the next swap removes it.
void write_marker() {
  std::error_code ignored;
  fs::create_directories(support_dir(), ignored);
  replace_file(marker(), "");
}

}  // namespace

fs::path marker() { return support_dir() / ".updated"; }

bool swap(const fs::path& root) {
  const fs::path staged = beside(root, ".new");
  const fs::path old = beside(root, ".old");
  std::error_code error;
  // The copy from an earlier update has to go, since a rename cannot replace a folder with
  // content. A failure here shows in the rename that follows.
  fs::remove_all(old, error);
  fs::rename(root, old, error);
  if (error) {
    report("update: cannot move " + root.string() + " aside: " + error.message());
    return false;
  }
  fs::rename(staged, root, error);
  if (error) {
    report("update: cannot put the new version in place: " + error.message());
    // Between the two renames nothing stands at `root`, so the previous copy is moved back at
    // once.
    fs::rename(old, root, error);
    if (error) report("update: cannot restore the previous version: " + error.message());
    return false;
  }
  // The records of the staged copy are cleared only after it is in place, so that a failed swap
  // can be tried again.
  fs::remove(beside(root, ".new.json"), error);
  clear_ready();
  write_marker();
  return true;
}

bool apply() { return apply(root::ROOT()); }

bool apply(const std::optional<fs::path>& root) {
  if (!root) return false;
  const std::optional<std::string> staged = staged_version(*root);
  const std::optional<std::string> waiting = ready();
  // The copy on disk and the version announced as ready must both exist and be the same.
  if (!staged || !waiting || staged != waiting) return false;
  if (!newer(*staged, program::VERSION)) return false;
  return swap(*root);
}

bool restart() { return restart(root::ROOT(), ::getpid()); }

bool restart(const std::optional<fs::path>& root, pid_t waiting_for) {
  if (!apply(root)) return false;
  // No version is passed, so the new process goes through the ordinary startup path.
  relaunch_expected(root, std::nullopt, waiting_for);
  return true;
}

bool apply_on_startup() { return apply_on_startup(root::ROOT(), ::getpid()); }

bool apply_on_startup(const std::optional<fs::path>& root, pid_t waiting_for) {
  if (const char* value = std::getenv(EXPECTED); value != nullptr && unicode::valid_utf8(value) == value) {
    // Copied before the variable is unset, because `value` points into the environment.
    const std::string expected = value;
    ::unsetenv(EXPECTED);
    if (expected != program::VERSION) {
      report("update: relaunched as " + std::string(program::VERSION) + ", expected " + expected + "; not retrying");
    }
    // A relaunched process never swaps, whether or not the version matches; otherwise a copy
    // reporting the wrong version could relaunch without end.
    return false;
  }
  if (!root) return false;
  const std::optional<std::string> staged = staged_version(*root);
  if (!staged || !newer(*staged, program::VERSION) || !swap(*root)) return false;
  // When the shell cannot be started this is false, and the current process carries on although
  // the new copy is in place.
  return relaunch_expected(root, staged, waiting_for);
}

bool relaunch_expected(const std::optional<std::string>& expected) {
  return relaunch_expected(root::ROOT(), expected, ::getpid());
}

bool relaunch_expected(const std::optional<fs::path>& root, const std::optional<std::string>& expected,
                       pid_t waiting_for) {
  if (!root) return false;
  // After "-c" and the script, sh takes the next arguments as "$0" and "$1". The directory is thus
  // never parsed as script text, whatever characters it holds.
  Command shell("/bin/sh", {"-c", std::string(RELAUNCH_SCRIPT), std::to_string(waiting_for), root->string()});
  if (expected) shell.environment.push_back(std::string(EXPECTED) + "=" + *expected);
  if (const auto started = start_detached(shell); !started) {
    report("update: cannot reopen the app: " + started.error());
    return false;
  }
  return true;
}

void after_update() { after_update(root::ROOT()); }

void after_update(const std::optional<fs::path>& root) {
  std::error_code error;
  // `remove` gives false without an error when there is no marker, so an ordinary start deletes
  // nothing. The previous copy is also kept when the marker cannot be removed.
  if (!fs::remove(marker(), error) || error) return;
  if (root) fs::remove_all(beside(*root, ".old"), error);
}

}  // namespace update
