#pragma once

// Walks over a rope's text, front to back or back to front, by chunk or by character. Each walk holds its own
// snapshot of the text, so it stays valid while the rope it came from is edited.

#include <cstddef>
#include <optional>
#include <string_view>

#include "lib/rope/chunk.h"
#include "lib/rope/sum_tree.h"
#include "lib/rope/text_summary.h"

namespace rope {

using ChunkTree = SumTree<Chunk, TextSummary>;

// The pieces of the text within a byte range, front to back.
class Chunks {
 public:
  std::optional<std::string_view> next();

 private:
  friend class Rope;
  Chunks(ChunkTree::Cursor cursor, std::size_t start, std::size_t end);
  ChunkTree::Cursor cursor_;
  std::size_t start_;
  std::size_t end_;
};

// The pieces of the text within a byte range, back to front.
class ReversedChunks {
 public:
  std::optional<std::string_view> next();

 private:
  friend class Rope;
  ReversedChunks(ChunkTree::Cursor cursor, std::size_t start, std::size_t end);
  ChunkTree::Cursor cursor_;
  std::size_t start_;
  std::size_t end_;
};

// Characters from an offset to the end of the text. offset() is where the next character starts.
class Chars {
 public:
  std::optional<char32_t> next();
  std::size_t offset() const { return offset_; }

 private:
  friend class Rope;
  Chars(Chunks chunks, std::size_t offset);
  Chunks chunks_;
  std::string_view piece_;
  std::size_t offset_;
};

// Characters before an offset, nearest first. offset() is where the last character returned starts (the offset
// the walk began at, before the first call).
class ReversedChars {
 public:
  std::optional<char32_t> next();
  std::size_t offset() const { return offset_; }

 private:
  friend class Rope;
  ReversedChars(ReversedChunks chunks, std::size_t offset);
  ReversedChunks chunks_;
  std::string_view piece_;
  std::size_t offset_;
};

}  // namespace rope
