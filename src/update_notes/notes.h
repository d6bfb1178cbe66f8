#pragma once
// The release notes the What's new panel shows, and where the root view gets them: the notes of the versions
// the writer has not seen, the spotlight notes that open by themselves, and the record of this launch. The source
// is an application global, so the updater can provide it and tests can give their own notes; without an updater
// it has no notes, and nothing opens by itself.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace update_notes {

// One image of a change: the local file of its cached copy.
struct Media {
  std::string path;
  bool operator==(const Media&) const = default;
};

// One change of a version.
struct Item {
  std::string title;  // the bold lead; may be empty
  std::string text;   // the rest; may be empty
  std::vector<Media> media;
  bool fixed = false;  // listed among the version's fixes
  bool operator==(const Item&) const = default;
};

// One version's section of the changelog.
struct Note {
  std::string version;
  std::string date;  // as the changelog writes it, normally year-month-day
  std::vector<Item> items;
  bool spotlight = false;
  bool operator==(const Note&) const = default;
};

struct Source {
  // The notes to show when the writer asks, newest first: up to and including `upper` (an update waiting to be
  // installed) when given, else those that came with this launch.
  std::function<std::vector<Note>(const std::optional<std::string>& upper)> notes = [](const auto&) {
    return std::vector<Note>{};
  };
  // The spotlight notes not presented yet, when this launch changed the version; newest first.
  std::function<std::vector<Note>()> spotlights = [] { return std::vector<Note>{}; };
  // Records the versions as presented: their spotlight notes no longer open by themselves.
  std::function<void(const std::vector<std::string>& versions)> presented = [](const auto&) {};
  // Whether this is the first run on this machine; asked before `started`.
  std::function<bool()> first_install = [] { return false; };
  // Records this launch.
  std::function<void(bool first_install)> started = [](bool) {};
  // Whether this launch runs a newer version than the last one.
  std::function<bool()> changed = [] { return false; };
};

}  // namespace update_notes
