#pragma once
// One step of an edit script between two sequences: index ranges into the old and the new sequence.

#include <cstddef>
#include <cstdint>

namespace diff {

enum class Tag : uint8_t {
  Equal,    // the two ranges hold the same elements
  Delete,   // the old range is removed; the new range is the empty position where it was
  Insert,   // the new range is added; the old range is the empty position where it goes
  Replace,  // the old range, not empty, becomes the new range, not empty
};

struct Op {
  Tag tag = Tag::Equal;
  std::size_t old_start = 0;
  std::size_t old_end = 0;
  std::size_t new_start = 0;
  std::size_t new_end = 0;

  bool operator==(const Op&) const = default;
};

}  // namespace diff
