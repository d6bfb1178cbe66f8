#pragma once
// Where two versions of a text part: the bytes they share at their start and at their end, and the edit between
// them. Two versions of a document share most of their bytes, so whole blocks are compared first.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace keldo_text {

inline constexpr std::size_t SHARED_ENDS_BLOCK = 256;

// The length of the longest common prefix of two texts.
inline std::size_t common_prefix(std::string_view a, std::string_view b) {
  const std::size_t length = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at + SHARED_ENDS_BLOCK <= length && std::memcmp(a.data() + at, b.data() + at, SHARED_ENDS_BLOCK) == 0)
    at += SHARED_ENDS_BLOCK;
  while (at < length && a[at] == b[at]) ++at;
  return at;
}

// The length of the longest common suffix of two texts, no longer than `most`.
inline std::size_t common_suffix(std::string_view a, std::string_view b, std::size_t most) {
  const std::size_t length = std::min({a.size(), b.size(), most});
  std::size_t at = 0;
  while (at + SHARED_ENDS_BLOCK <= length &&
         std::memcmp(a.data() + a.size() - at - SHARED_ENDS_BLOCK, b.data() + b.size() - at - SHARED_ENDS_BLOCK,
                     SHARED_ENDS_BLOCK) == 0) {
    at += SHARED_ENDS_BLOCK;
  }
  while (at < length && a[a.size() - at - 1] == b[b.size() - at - 1]) ++at;
  return at;
}

// After this many items in a row that differ, two lists compared side by side are taken to no longer stand side
// by side: an edit added or removed some between.
inline constexpr std::size_t UNALIKE_RUN = 8;

// How far two lists compared pair by pair from `from` (towards `limit`) stay side by side: the walk goes on past a
// few pairs that differ, as an edit changes a few items away from itself, and stops once `UNALIKE_RUN` of them
// stand in a row. `alike(k)` compares the `k`th pair. Answers the end of the walk, just past its last alike pair.
template <class Alike>
std::size_t alike_reach(std::size_t from, std::size_t limit, Alike&& alike) {
  std::size_t differing = 0;  // in a row
  std::size_t k = from;
  for (; k < limit && differing < UNALIKE_RUN; ++k) differing = alike(k) ? 0 : differing + 1;
  return k - differing;
}

// An edit of a text: the bytes [start, end) of the new version took the place of [start, old_end) of the old
// (the bytes that differ, or more around them).
struct TextEdit {
  std::size_t start = 0;
  std::size_t old_end = 0;
  std::size_t end = 0;

  bool changes_nothing() const { return start == old_end && start == end; }
  // The new version's length, given the old one's.
  std::size_t new_size(std::size_t old_size) const { return old_size - (old_end - start) + (end - start); }
  bool operator==(const TextEdit&) const = default;
};

// The edit between two versions of a text, found by comparing their starts and ends.
inline TextEdit edit_between(std::string_view old_text, std::string_view text) {
  const std::size_t prefix = common_prefix(old_text, text);
  const std::size_t suffix = common_suffix(old_text, text, std::min(old_text.size(), text.size()) - prefix);
  return {prefix, old_text.size() - suffix, text.size() - suffix};
}

// The smallest edit that holds both `first` and `second`, two edits of the same old text into the same new one
// (their ends lie alike from the texts' ends); one that changes nothing holds nothing.
inline TextEdit covering(const TextEdit& first, const TextEdit& second) {
  if (first.changes_nothing()) return second;
  if (second.changes_nothing()) return first;
  return {std::min(first.start, second.start), std::max(first.old_end, second.old_end),
          std::max(first.end, second.end)};
}

}  // namespace keldo_text
