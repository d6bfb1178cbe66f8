/*
 * Fills a table of callables with the updater's functions, so that the window code asks for update
 * state through it; start_app installs the result as a global.
 */
#include "src/shell/updater_source.h"

#include "src/update/checker.h"
#include "src/update/root.h"
#include "src/update/swap.h"
#include "src/update/whats_new.h"

namespace shell {

window::NotesSource updater_source() {
  window::NotesSource source;
  source.notes = update::notes::notes;
  source.spotlights = update::notes::spotlights;
  source.presented = update::notes::presented;
  source.first_install = update::notes::first_install;
  source.started = update::notes::started;
  source.changed = update::notes::changed;
  source.ready = [] { return update::ready(); };
  // Only an installed copy checks; a build from source has no install directory.
  source.running = [] { return update::root::ROOT().has_value(); };
  // Wrapped in a lambda so that each call loads the flag afresh; a value read here would stay as
  // it was at start-up.
  source.checking = [] { return update::CHECKING.load(); };
  source.failure = update::failure;
  source.check_now = update::check_now;
  source.restart = [] { return update::restart(); };
  return source;
}

}  // namespace shell
