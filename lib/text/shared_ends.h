#pragma once
// Where two versions of a text part: the bytes they share at their start and at their end. Two versions of a
// document share most of their bytes, so whole blocks are compared first.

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

}  // namespace keldo_text
