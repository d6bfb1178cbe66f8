/*
 * Yields a byte range as views into tree chunks, and decodes characters from those views. A chunk
 * walk narrows its range from one side as it moves its cursor; a character walk uses up one piece
 * before asking for another, and an empty piece ends it. The views point into the snapshot the
 * cursor holds, not into copies.
 */
#include "lib/rope/rope_iterators.h"

#include <algorithm>

#include "lib/rope/utf8.h"

namespace rope {

Chunks::Chunks(ChunkTree::Cursor cursor, std::size_t start, std::size_t end)
    : cursor_(std::move(cursor)), start_(start), end_(end) {}

std::optional<std::string_view> Chunks::next() {
  const Chunk* chunk = cursor_.item();
  if (chunk == nullptr || start_ >= end_) return std::nullopt;
  std::size_t chunk_start = cursor_.start().bytes;
  std::string_view text = chunk->text();
  // start_ lies in the current chunk: the seek put it there, and each step moves it to the chunk's
  // end. Over 100-byte chunks, [90, 230) yields 10, 100 and 30 bytes.
  std::size_t from = start_ - chunk_start;
  std::size_t to = std::min(end_ - chunk_start, text.size());
  start_ = chunk_start + to;
  cursor_.next();
  return text.substr(from, to - from);
}

ReversedChunks::ReversedChunks(ChunkTree::Cursor cursor, std::size_t start, std::size_t end)
    : cursor_(std::move(cursor)), start_(start), end_(end) {}

std::optional<std::string_view> ReversedChunks::next() {
  const Chunk* chunk = cursor_.item();
  if (chunk == nullptr || start_ >= end_) return std::nullopt;
  std::size_t chunk_start = cursor_.start().bytes;
  std::string_view text = chunk->text();
  std::size_t from = std::max(start_, chunk_start) - chunk_start;
  // No clamp is needed, as end_ is at most this chunk's end: the seek ensures it first, then each
  // step leaves end_ at the chunk's start.
  std::size_t to = end_ - chunk_start;
  end_ = chunk_start + from;
  cursor_.prev();
  return text.substr(from, to - from);
}

Chars::Chars(Chunks chunks, std::size_t offset) : chunks_(std::move(chunks)), offset_(offset) {}

std::optional<char32_t> Chars::next() {
  if (piece_.empty()) piece_ = chunks_.next().value_or(std::string_view{});
  if (piece_.empty()) return std::nullopt;
  std::size_t length = utf8::char_length(piece_, 0);
  char32_t ch = utf8::decode(piece_.substr(0, length));
  piece_.remove_prefix(length);
  offset_ += length;
  return ch;
}

ReversedChars::ReversedChars(ReversedChunks chunks, std::size_t offset) : chunks_(std::move(chunks)), offset_(offset) {}

std::optional<char32_t> ReversedChars::next() {
  if (piece_.empty()) piece_ = chunks_.next().value_or(std::string_view{});
  if (piece_.empty()) return std::nullopt;
  std::size_t start = piece_.size() - 1;
  while (start > 0 && utf8::is_continuation(piece_[start])) --start;
  char32_t ch = utf8::decode(piece_.substr(start));
  // For "a" followed by a two-byte character, start moves from 2 to 1, so offset_ drops by 2 and
  // "a" remains.
  offset_ -= piece_.size() - start;
  piece_ = piece_.substr(0, start);
  return ch;
}

}  // namespace rope
