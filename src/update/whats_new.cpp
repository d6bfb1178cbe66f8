/*
 * Decides which release notes this start should show, from the version that ran last and the
 * spotlights already presented, both kept in a small JSON file. `started` reads that file once,
 * records the running version in it and keeps the comparison in memory; `changed`, `notes` and
 * `spotlights` answer from this state and give false or nothing before it exists. `presented` adds
 * to the record and saves it. One mutex guards the state.
 */
#include "src/update/whats_new.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "lib/json/strict.h"
#include "src/program/version.h"
#include "src/update/notes_media.h"
#include "src/update/notes_source.h"
#include "src/update/paths.h"
#include "src/update/report.h"
#include "src/update/version.h"

namespace update::notes {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view STATE_FILE = "update-notes.json";

// `launch` is empty until `started` has run.
struct LaunchState {
  std::mutex mutex;
  std::optional<Launch> launch;
};

LaunchState& LAUNCH() {
  // Never deleted, so threads still running while the process exits find a valid mutex.
  static auto* state = new LaunchState();
  return *state;
}

std::optional<Record> record_of(const nlohmann::json& document) {
  if (!document.is_object()) return std::nullopt;
  Record record;
  // A missing or null "last_run" means that none is known, while a value of another type rejects
  // the whole record.
  if (const auto last = document.find("last_run"); last != document.end() && !last->is_null()) {
    if (!last->is_string()) return std::nullopt;
    record.last_run = last->get<std::string>();
  }
  if (const auto shown = document.find("presented"); shown != document.end()) {
    if (!shown->is_array()) return std::nullopt;
    for (const auto& version : *shown) {
      if (!version.is_string()) return std::nullopt;
      record.presented.push_back(version.get<std::string>());
    }
  }
  return record;
}

Record read_record() {
  std::ifstream in(path(STATE_FILE), std::ios::binary);
  if (!in) return {};
  return parse_record(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// Whether a note belongs to the versions being shown. With `upper`, these lie above the running
// version up to and including `upper`: running 0.1.6 with 0.1.8 as upper gives 0.1.7 and 0.1.8.
bool in_range(const Note& note, const Launch& launch, const std::optional<std::string>& upper) {
  const std::string& version = note.version;
  const std::string& current = launch.current;
  if (upper) return update::newer(version, current) && !update::newer(version, *upper);
  if (!launch.previous) return version == current;
  const std::string& previous = *launch.previous;
  // After a step back to an older version there is nothing new to show.
  if (update::newer(previous, current)) return false;
  // From 0.1.4 to 0.1.6 this takes 0.1.5 and 0.1.6; the lower end is left out because its notes
  // belong to the earlier run.
  if (update::newer(current, previous)) return update::newer(version, previous) && !update::newer(version, current);
  return version == current;
}

}  // namespace

// Malformed JSON or a wrong type gives an empty record, so a damaged file cannot keep the program
// from starting.
Record parse_record(std::string_view text) {
  const auto document = json_strict::parse_document(text);
  if (!document) return {};
  return record_of(*document).value_or(Record{});
}

std::string record_text(const Record& record) {
  nlohmann::ordered_json document;
  // Without a last version the key is still written, as null, which `record_of` reads back as
  // none.
  document["last_run"] = record.last_run ? nlohmann::ordered_json(*record.last_run) : nlohmann::ordered_json();
  document["presented"] = nlohmann::ordered_json::array();
  for (const std::string& version : record.presented) document["presented"].push_back(version);
  // The replace handler substitutes malformed UTF-8, where the default one would throw.
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A failure is only reported; the record in memory stays in use for this run.
void save(const Record& record) {
  const std::string text = record_text(record);
  const fs::path file = path(STATE_FILE);
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (!error) error = update::replace_file(file, text, ".new");
  if (error) update::report("update notes state: " + error.message());
}

// Has to be asked before `started`, which creates the file.
bool first_install() {
  struct stat info {};
  return ::stat(path(STATE_FILE).c_str(), &info) != 0;
}

void started(bool first_install) {
  LaunchState& state = LAUNCH();
  {
    std::lock_guard lock(state.mutex);
    // Later calls change nothing, so the comparison made at the first one holds for the whole run.
    if (state.launch) return;
    Launch launch;
    launch.record = read_record();
    launch.current = std::string(program::VERSION);
    launch.previous = launch.record.last_run;
    // An existing file without a usable last version counts as a change. Otherwise 0.1.5 to 0.1.6
    // does, and the same or an older version doesn't.
    launch.changed = !first_install && (!launch.previous || update::newer(launch.current, *launch.previous));
    // `previous` was taken from the record above, so overwriting it here loses nothing, and the
    // next start compares with this version.
    launch.record.last_run = launch.current;
    save(launch.record);
    state.launch = std::move(launch);
  }
  fetch_media_in_background(all());
}

bool changed() {
  LaunchState& state = LAUNCH();
  std::lock_guard lock(state.mutex);
  return state.launch && state.launch->changed;
}

std::vector<Note> notes(const std::optional<std::string>& upper) {
  std::vector<Note> list = all();
  use_cached_media(list);
  std::optional<Launch> launch;
  {
    LaunchState& state = LAUNCH();
    std::lock_guard lock(state.mutex);
    // A copy is taken so that the filtering below runs without the lock.
    launch = state.launch;
  }
  if (!launch) return {};
  std::erase_if(list, [&](const Note& note) { return !in_range(note, *launch, upper); });
  return list;
}

std::vector<Note> spotlights() {
  // `notes` locks the same mutex, which isn't recursive, so it must be called before the lock is
  // taken here.
  std::vector<Note> list = notes(std::nullopt);
  LaunchState& state = LAUNCH();
  std::lock_guard lock(state.mutex);
  if (!state.launch || !state.launch->changed) return {};
  const std::vector<std::string>& shown = state.launch->record.presented;
  std::erase_if(list, [&](const Note& note) { return !note.spotlight || std::ranges::count(shown, note.version) > 0; });
  return list;
}

void presented(const std::vector<std::string>& versions) {
  const std::vector<Note> known = all();
  LaunchState& state = LAUNCH();
  std::lock_guard lock(state.mutex);
  if (!state.launch) return;
  std::vector<std::string>& shown = state.launch->record.presented;
  for (const std::string& version : versions) {
    const bool spotlight =
        std::ranges::any_of(known, [&](const Note& note) { return note.spotlight && note.version == version; });
    // Versions that are unknown or no spotlight are passed over, and a repeated one is recorded
    // once.
    if (spotlight && std::ranges::count(shown, version) == 0) shown.push_back(version);
  }
  save(state.launch->record);
}

namespace imp {
// The next `started` then reads the file again as a new process would.
void forget_launch() {
  LaunchState& state = LAUNCH();
  std::lock_guard lock(state.mutex);
  state.launch.reset();
}
}  // namespace imp

}  // namespace update::notes
