#pragma once
// Where release notes come from: the compiled-in changelog, merged with the changelog that the release check
// fetched for a newer release (kept in this process, and in "update-notes-cache.md" for the next runs).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/update/changelog.h"

namespace update::notes {

// The compiled-in notes, then each fetched note whose version they do not hold yet, newest first (notes of
// versions that are neither newer nor older keep their order).
std::vector<Note> all();

// Whether `all()` holds a note of exactly this version text.
bool has(std::string_view version);

// Takes a fetched changelog: when it holds a note, it becomes this process's fetched notes, its images are
// fetched in the background, and the text is kept in "update-notes-cache.md".
void cache(std::string_view text);

namespace imp {
// Forgets the fetched notes of this process, so that the next `all()` reads the cache file again.
void forget_fetched();
// Reads `text` in place of the compiled-in changelog (a history of the tests' own), or the compiled-in one again.
void use_changelog(std::optional<std::string> text);
}  // namespace imp

}  // namespace update::notes
