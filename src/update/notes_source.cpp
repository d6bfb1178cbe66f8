/*
 * Combines the built-in changelog with a fetched one into a single sorted list. `cache` puts
 * fetched notes in memory and their text on disk; `all` parses the built-in text on each call and
 * takes the fetched notes from memory, or from the file while memory holds none. One mutex guards
 * the shared state.
 */
#include "src/update/notes_source.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "src/update/notes_media.h"
#include "src/update/paths.h"
#include "src/update/report.h"
#include "src/update/version.h"

namespace update::notes {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view CACHE_FILE = "update-notes-cache.md";

// The notes fetched in this process, once there are any, and the changelog that stands for the compiled-in one.
struct Fetched {
  std::mutex mutex;
  std::optional<std::vector<Note>> notes;
  std::optional<std::string> changelog;
};

// Never destroyed, so a thread still running while the process exits can lock the mutex.
Fetched& FETCHED() {
  static auto* fetched = new Fetched();
  return *fetched;
}

// Notes read from the file are not kept in memory, so each call reads it again until `cache`
// supplies some. A missing file gives an empty list.
std::vector<Note> fetched_notes() {
  {
    Fetched& fetched = FETCHED();
    std::lock_guard lock(fetched.mutex);
    if (fetched.notes) return *fetched.notes;
  }
  std::ifstream in(path(CACHE_FILE), std::ios::binary);
  if (!in) return {};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parse(text);
}

std::vector<Note> compiled_in() {
  Fetched& fetched = FETCHED();
  // Held through the parse, because the view points into a string that `use_changelog` may
  // replace.
  std::lock_guard lock(fetched.mutex);
  return parse(fetched.changelog ? std::string_view(*fetched.changelog) : CHANGELOG);
}

}  // namespace

std::vector<Note> all() {
  std::vector<Note> notes = compiled_in();
  for (Note& note : fetched_notes()) {
    // The built-in note wins: 1.2 and 1.1 merged with a fetched 1.3 and 1.2 give 1.3, the built-in
    // 1.2, then 1.1.
    const bool known = std::ranges::any_of(notes, [&](const Note& held) { return held.version == note.version; });
    if (!known) notes.push_back(std::move(note));
  }
  std::ranges::stable_sort(notes, [](const Note& a, const Note& b) { return update::newer(a.version, b.version); });
  return notes;
}

bool has(std::string_view version) {
  return std::ranges::any_of(all(), [&](const Note& note) { return note.version == version; });
}

void cache(std::string_view text) {
  std::vector<Note> notes = parse(text);
  // A text without notes leaves the earlier notes and the cache file as they were.
  if (notes.empty()) return;
  {
    Fetched& fetched = FETCHED();
    std::lock_guard lock(fetched.mutex);
    // Copied, as the images are fetched from `notes` after the lock is released. Memory is set
    // before the disk, so a failed write costs only later runs.
    fetched.notes = notes;
  }
  fetch_media_in_background(notes);
  const fs::path file = path(CACHE_FILE);
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (const std::error_code written = update::replace_file(file, text))
    update::report("update notes cache: " + written.message());
}

namespace imp {
void forget_fetched() {
  Fetched& fetched = FETCHED();
  std::lock_guard lock(fetched.mutex);
  fetched.notes.reset();
}

void use_changelog(std::optional<std::string> text) {
  Fetched& fetched = FETCHED();
  std::lock_guard lock(fetched.mutex);
  fetched.changelog = std::move(text);
}
}  // namespace imp

}  // namespace update::notes
