#pragma once
// The prose a writing check sends: every paragraph cut into pieces of at most 3,000 characters, and the pieces
// gathered into batches of at most 3,000 prose characters, one model request each.

#include <cstddef>
#include <string_view>
#include <vector>

#include "lib/text/byte_range.h"

namespace review {

inline constexpr std::size_t PIECE_CHARACTERS = 3000;
inline constexpr std::size_t BATCH_CHARACTERS = 3000;

struct Piece {
  keldo_text::ByteRange range;  // in the document (and the same bytes of its prose view)
  keldo_text::ByteRange block;  // the paragraph it was cut from
  std::size_t prose_characters = 0;

  bool operator==(const Piece&) const = default;
};

using Batch = std::vector<Piece>;

// The pieces of `text` with prose to read, in document order, gathered into batches. `prose` is the prose view
// of `text` (the same length). A text without a letter or digit in its prose gives no batch.
std::vector<Batch> batches(std::string_view text, std::string_view prose);

}  // namespace review
