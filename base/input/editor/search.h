#pragma once

// The in-input search session: a query, the literal matcher built for it and the matches in the text, kept
// current while the session is active.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/model/range.h"
#include "lib/rope/rope.h"

namespace base::input::search {

// Finds one literal pattern: leftmost match first, matches never overlap; with `ignore_case` ASCII letters match
// regardless of case and every other byte must match exactly.
class SearchFinder {
 public:
  SearchFinder(std::string pattern, bool ignore_case) : pattern_(std::move(pattern)), ignore_case_(ignore_case) {}

  // Every match in `haystack`, left to right, each search resuming after the previous match.
  std::vector<ByteRange> find_all(std::string_view haystack) const;

 private:
  std::string pattern_;
  bool ignore_case_;
};

struct SearchMatcher {
  // The text last searched; shares its storage with the input's text.
  rope::Rope text;
  std::optional<SearchFinder> finder;
  // A new list after each recomputation, so holders of the previous one keep it unchanged.
  std::shared_ptr<const std::vector<ByteRange>> matches = std::make_shared<const std::vector<ByteRange>>();
  std::size_t current = 0;

  // Rebuilds the finder (none for an empty query) and recomputes the matches.
  void update_query(std::string_view query, bool ignore_case);
  // Recomputes the matches in `text` and makes the first one current.
  void update_matches();
  // Recomputes only when `new_text` differs from the text last searched.
  void update(const rope::Rope& new_text);
};

struct SearchSession {
  std::string query;
  SearchMatcher matcher;
  // Set by the first search and never cleared; while set, every edit keeps the matches current.
  bool active = false;
  bool ignore_case = true;

  // Called after every change of the text.
  void on_text_changed(const rope::Rope& new_text) {
    if (active) matcher.update(new_text);
  }
};

}  // namespace base::input::search
