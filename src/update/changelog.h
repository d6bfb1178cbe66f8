#pragma once
// The release notes, one per version, as the What's new panel shows them.

#include <cstdint>
#include <string>
#include <vector>

namespace update_notes {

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

}  // namespace update_notes
