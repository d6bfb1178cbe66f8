#pragma once

// The rope's leaf item: a short run of text stored inline, so that copying a leaf copies no heap storage.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/rope/text_summary.h"

namespace rope {

class Chunk {
 public:
  static constexpr std::size_t CAPACITY = 128;
  // Edits keep chunks at least this long wherever the text allows, so the tree stays shallow.
  static constexpr std::size_t MIN_LENGTH = CAPACITY / 4;

  Chunk() = default;
  // `text` must be at most CAPACITY bytes.
  explicit Chunk(std::string_view text);

  std::string_view text() const { return {data_, length_}; }
  TextSummary summary() const { return TextSummary::of(text()); }

 private:
  char data_[CAPACITY]{};
  std::uint8_t length_ = 0;
};

}  // namespace rope
