#pragma once
// What's new: which release notes to show. A small per-user file, "update-notes.json", remembers the version of
// the last run and the spotlight versions the writer has been shown; each launch records itself there once, and
// the notes to show follow from the running version, the previous run and a waiting update.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/update/changelog.h"

namespace update::notes {

// The content of "update-notes.json".
struct Record {
  std::optional<std::string> last_run;  // the version of the last run
  std::vector<std::string> presented;   // spotlight versions whose notes were shown
  bool operator==(const Record&) const = default;
};

// The launch of this process, recorded once by `started`.
struct Launch {
  Record record;  // with "last_run" already the running version
  std::string current;
  std::optional<std::string> previous;  // "last_run" as it was read
  bool changed = false;                 // this run follows a run of an older version
};

// The record a file's text holds; the empty record when it is not JSON, gives a member twice, or a member has
// another type than a string (or null) for "last_run" and an array of strings for "presented".
Record parse_record(std::string_view text);
// The record pretty-printed with two blanks of indentation, "last_run" first, no line feed at the end.
std::string record_text(const Record& record);

// Writes the record to "update-notes.json" through "update-notes.json.new"; a failure is reported on standard
// error.
void save(const Record& record);

// True when "update-notes.json" does not exist yet; asked before `started`, which creates it.
bool first_install();

// Records this launch once per process: reads the record, works out whether the version changed, saves the
// running version as the last run, and fetches the notes' images in the background.
void started(bool first_install);

// Whether this run follows a run of an older version (false on a first install and before `started`).
bool changed();

// The notes to show, newest first, their images the usable cached files. With `upper` (a waiting update): the
// versions after the running one up to `upper`. Without: those after the previous run up to the running one, or
// the running version's own when there was no previous run or it was the same; none after a downgrade and
// before `started`.
std::vector<Note> notes(const std::optional<std::string>& upper);

// The spotlight notes of `notes(nothing)` not presented yet, when the version changed with this launch.
std::vector<Note> spotlights();

// Records the spotlight versions among `versions` as presented and saves the record (also when none was new).
void presented(const std::vector<std::string>& versions);

namespace imp {
// Forgets this process's launch, so that `started` records one again.
void forget_launch();
}  // namespace imp

}  // namespace update::notes
