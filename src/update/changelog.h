#pragma once
// The changelog's small Markdown dialect and the notes it holds, one per version:
//
//   ## [0.1.6] - 2025-03-05        a new note: version and date
//   <!-- spotlight -->             the note opens by itself after an update
//   ### Fixed                      a section; only "Fixed" means something (its items are fixes)
//   - **Lead** text                an item with a bold lead, or "- text" without one
//   ![alt](https://…)              an image of the note's last item
//
// Every other line is skipped. One copy is compiled in (CHANGELOG.md); the release check fetches the changelog
// of a newer release.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace update::notes {

// One image of an item: its https address as parsed, or the cached file once the notes for showing are made.
struct Media {
  std::string source;
  uint32_t width = 0;  // pixels; 0 until the cached file was read
  uint32_t height = 0;
  bool operator==(const Media&) const = default;
};

// One change of a version.
struct Item {
  std::string title;  // the bold lead, or empty
  std::string text;
  std::vector<Media> media;
  bool fixed = false;  // listed under "### Fixed"
  bool operator==(const Item&) const = default;
};

// One version's section of the changelog.
struct Note {
  std::string version;
  std::string date;  // as written, by convention YYYY-MM-DD
  std::vector<Item> items;
  bool spotlight = false;
  bool operator==(const Note&) const = default;
};

// The notes of a changelog text in document order; never fails, lines it does not know are skipped.
std::vector<Note> parse(std::string_view text);

// The changelog compiled into the program.
extern const std::string_view CHANGELOG;

}  // namespace update::notes
