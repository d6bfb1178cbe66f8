/*
 * Cuts each paragraph of a document into pieces and groups the pieces into batches for the writing
 * check. Piece boundaries come from the document text, while the prose view at the same byte
 * offsets decides whether a piece is kept and how much it adds to its batch. This relies on both
 * views having equal length.
 */
#include "src/review/batches.h"

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/editing/blocks.h"

namespace review {
namespace {

using keldo_text::ByteRange;

// The end of the piece that starts at `start` in the block ending at `end`.
std::size_t piece_end(std::string_view text, std::size_t start, std::size_t end) {
  std::size_t window_end = start;
  // Counts decoded characters, not bytes, so the cut never lands inside a multi-byte character.
  for (std::size_t characters = 0; characters < PIECE_CHARACTERS; ++characters) {
    if (window_end >= end) return end;
    window_end += unicode::decode(text.substr(0, end), window_end).length;
  }
  if (window_end >= end) return end;
  // Cut after the window's last white space when it lies in the window's second half, so words stay whole.
  for (std::size_t at = window_end; at > start;) {
    // Walks back to the nearest white space only. In a 3,000-byte window, a space at offset 2990
    // cuts at 2991, whereas one at 1500 fails 3000 > 3000 and the word is split at 3000.
    const unicode::Decoded before = unicode::decode_before(text.substr(0, window_end), at);
    at -= before.length;
    if (unicode::is_white_space(before.code_point)) {
      return 2 * (at - start) > window_end - start ? at + before.length : window_end;
    }
  }
  return window_end;
}

struct ProseCount {
  std::size_t characters = 0;
  bool alphanumeric = false;
};

ProseCount count(std::string_view prose) {
  ProseCount counted;
  for (std::size_t at = 0; at < prose.size();) {
    const unicode::Decoded decoded = unicode::decode(prose, at);
    counted.alphanumeric = counted.alphanumeric || unicode::is_alphanumeric(decoded.code_point);
    ++counted.characters;
    at += decoded.length;
  }
  return counted;
}

}  // namespace

std::vector<Batch> batches(std::string_view text, std::string_view prose) {
  std::vector<Batch> gathered;
  Batch open;
  std::size_t open_characters = 0;
  for (const ByteRange block : editing::blocks(text)) {
    for (std::size_t start = block.start; start < block.end;) {
      const std::size_t end = piece_end(text, start, block.end);
      const ProseCount counted = count(prose.substr(start, end - start));
      if (counted.alphanumeric) {
        // The emptiness test keeps a piece that exceeds the limit by itself from pushing an empty
        // batch first.
        if (!open.empty() && open_characters + counted.characters > BATCH_CHARACTERS) {
          gathered.push_back(std::move(open));
          open.clear();
          open_characters = 0;
        }
        open.push_back({{start, end}, block, counted.characters});
        open_characters += counted.characters;
      }
      start = end;
    }
  }
  // The last batch is still open when the blocks run out.
  if (!open.empty()) gathered.push_back(std::move(open));
  return gathered;
}

}  // namespace review
