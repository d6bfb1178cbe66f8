/*
 * Answers position queries and applies edits on a tree of text chunks. A query seeks the chunk
 * where a running total of bytes, newlines, characters or UTF-16 units reaches its target, then
 * scans that chunk from the totals before it. Bounds are checked before a seek's item is read,
 * since a seek past the end has none. An edit rebuilds the chunks around the range and splices
 * them in, relying on chunks being non-empty and starting on character boundaries.
 */
#include "lib/rope/rope.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "lib/rope/utf8.h"

namespace rope {

namespace {

// Cuts text into chunks on character boundaries, each as full as possible without leaving a tiny last one.
std::vector<Chunk> make_chunks(std::string_view text) {
  std::vector<Chunk> chunks;
  chunks.reserve(text.size() / (Chunk::CAPACITY - 3) + 1);  // a cut moves back by at most three bytes
  while (!text.empty()) {
    std::size_t take = text.size();
    if (take > Chunk::CAPACITY) {
      // Halving a remainder under 256 bytes avoids a tiny last chunk: 130 bytes become 65 and 65
      // rather than 128 and 2, and 300 become 128, 86 and 86.
      take = take < 2 * Chunk::CAPACITY ? take / 2 : Chunk::CAPACITY;
      std::size_t boundary = take;
      while (boundary > 0 && utf8::is_continuation(text[boundary])) --boundary;
      // Only a run of stray continuation bytes has no boundary near; it is cut where it stands.
      if (boundary > 0) take = boundary;
    }
    chunks.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  return chunks;
}

// Moves an offset inside a chunk to a character boundary; chunks start on one.
std::size_t clip_in_chunk(std::string_view text, std::size_t local, Bias bias) {
  if (bias == Bias::Left) {
    while (local > 0 && local < text.size() && utf8::is_continuation(text[local])) --local;
  } else {
    while (local < text.size() && utf8::is_continuation(text[local])) ++local;
  }
  return local;
}

// The strict comparison sends an offset on a seam to the later chunk: with chunks of 100 and 50
// bytes, offset 100 lands on the second, at local offset 0.
auto byte_past(std::size_t offset) {
  return [offset](const TextSummary& through) { return through.bytes > offset; };
}

}  // namespace

Rope::Rope(std::string_view text) : tree_(make_chunks(text)) {}

std::string Rope::to_string() const { return slice(0, len()); }

bool Rope::operator==(const Rope& other) const {
  if (tree_.shares_root_with(other.tree_)) return true;
  return len() == other.len() && same_bytes(0, other, 0, len());
}

bool Rope::same_bytes(std::size_t start, const Rope& other, std::size_t other_start, std::size_t length) const {
  // Each start is checked before it is subtracted, so the differences cannot wrap, and comparing
  // lengths with what remains avoids a sum that could overflow.
  if (start > len() || length > len() - start || other_start > other.len() || length > other.len() - other_start) {
    return false;
  }
  Chunks mine = chunks(start, start + length);
  Chunks theirs = other.chunks(other_start, other_start + length);
  std::string_view a;
  std::string_view b;
  // Equal texts may be cut into chunks differently, so each round compares the shorter piece's
  // length and keeps the rest of the longer: pieces of 100 and 60 bytes compare 60 and leave 40
  // for the next round. A piece still empty after the refill means its walk has ended.
  for (;;) {
    if (a.empty()) a = mine.next().value_or(std::string_view{});
    if (b.empty()) b = theirs.next().value_or(std::string_view{});
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    const std::size_t n = std::min(a.size(), b.size());
    if (a.substr(0, n) != b.substr(0, n)) return false;
    a.remove_prefix(n);
    b.remove_prefix(n);
  }
}

std::size_t Rope::clip_offset(std::size_t offset, Bias bias) const {
  if (offset >= len()) return len();
  auto cursor = tree_.seek(byte_past(offset));
  return cursor.start().bytes + clip_in_chunk(cursor.item()->text(), offset - cursor.start().bytes, bias);
}

TextSummary Rope::summary_before(std::size_t offset, Bias bias) const {
  if (offset >= len()) return summary();
  auto cursor = tree_.seek(byte_past(offset));
  std::string_view text = cursor.item()->text();
  TextSummary before = cursor.start();
  // The cursor supplies the totals of the whole chunks before this one, so only the part of this
  // chunk up to the clipped offset is measured.
  before += TextSummary::of(text.substr(0, clip_in_chunk(text, offset - cursor.start().bytes, bias)));
  return before;
}

bool Rope::is_char_boundary(std::size_t offset) const {
  return offset <= len() && clip_offset(offset, Bias::Left) == offset;
}

std::optional<char32_t> Rope::char_at(std::size_t offset) const {
  if (offset >= len()) return std::nullopt;
  auto cursor = tree_.seek(byte_past(offset));
  std::string_view text = cursor.item()->text();
  std::size_t local = offset - cursor.start().bytes;
  if (utf8::is_continuation(text[local])) return std::nullopt;
  return utf8::decode(text.substr(local, utf8::char_length(text, local)));
}

Point Rope::offset_to_point(std::size_t offset) const { return summary_before(offset, Bias::Left).lines; }

std::size_t Rope::point_to_offset(Point point) const {
  if (point.row > max_point().row) return len();
  std::size_t start = line_start(point.row);
  // In "ab\ncd", row 0 with column 9 gives 0 + min(9, 2) = 2, the offset of the "\n".
  return start + std::min(point.column, line_end(point.row) - start);
}

std::size_t Rope::line_start(std::size_t row) const {
  // Row 0 has no "\n" before it, and the countdown below would wrap from zero.
  if (row == 0) return 0;
  if (row > max_point().row) return len();
  auto cursor = tree_.seek([row](const TextSummary& through) { return through.lines.row >= row; });
  std::string_view text = cursor.item()->text();
  // Row r starts after the r-th "\n". If the chunks before this one hold 3 and the row is 5, the
  // scan stops just after the second "\n" here.
  std::size_t newlines = row - cursor.start().lines.row;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && --newlines == 0) return cursor.start().bytes + i + 1;
  }
  return cursor.end().bytes;  // not reached: the chunk holds the row's "\n"
}

std::size_t Rope::line_end(std::size_t row) const {
  if (row >= max_point().row) return len();
  return line_start(row + 1) - 1;
}

std::size_t Rope::line_len(std::size_t row) const {
  if (row > max_point().row) return 0;
  return line_end(row) - line_start(row);
}

std::string Rope::line(std::size_t row) const {
  if (row > max_point().row) return {};
  return slice(line_start(row), line_end(row));
}

// Clipping Right makes an offset inside a character count that character: offset 1 in a two-byte
// character moves to 2 and gives 1, where Left would give 0.
std::size_t Rope::offset_to_char(std::size_t offset) const { return summary_before(offset, Bias::Right).chars; }

std::size_t Rope::char_to_offset(std::size_t index) const {
  if (index >= len_chars()) return len();
  auto cursor = tree_.seek([index](const TextSummary& through) { return through.chars > index; });
  std::string_view text = cursor.item()->text();
  std::size_t remaining = index - cursor.start().chars;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The countdown runs on character starts alone, because the continuation test short-circuits
    // it. With 3 characters before the chunk, index 5 leaves 2, so the third start found here
    // matches.
    if (!utf8::is_continuation(text[i]) && remaining-- == 0) return cursor.start().bytes + i;
  }
  return cursor.end().bytes;  // not reached: the chunk holds the character
}

std::size_t Rope::offset_to_utf16(std::size_t offset) const { return summary_before(offset, Bias::Left).utf16; }

std::size_t Rope::utf16_to_offset(std::size_t utf16) const {
  if (utf16 >= len_utf16()) return len();
  auto cursor = tree_.seek([utf16](const TextSummary& through) { return through.utf16 > utf16; });
  std::string_view text = cursor.item()->text();
  std::size_t units = cursor.start().utf16;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (utf8::is_continuation(text[i])) continue;
    units += utf8::utf16_units(text[i]);
    // The total passes the target at the character that holds it. If the text opens with a
    // surrogate pair, target 1 sees the total go from 0 to 2 and returns 0, the pair's start.
    if (units > utf16) return cursor.start().bytes + i;
  }
  return cursor.end().bytes;  // not reached: the chunk holds the unit
}

std::string Rope::slice(std::size_t start, std::size_t end) const {
  start = clip_offset(start, Bias::Left);
  end = clip_offset(end, Bias::Right);
  std::string out;
  if (start >= end) return out;
  out.reserve(end - start);
  Chunks pieces = chunks(start, end);
  while (auto piece = pieces.next()) out.append(*piece);
  return out;
}

void Rope::replace(std::size_t start, std::size_t end, std::string_view text) {
  // An empty tree has no chunk for the cursors below to land on.
  if (tree_.empty()) {
    tree_ = ChunkTree(make_chunks(text));
    return;
  }
  start = std::min(start, len());
  end = std::clamp(end, start, len());
  // The chunks that hold the two ends are rebuilt around the new text; a chunk ending exactly at an end counts
  // as holding it, so both cursors land on a chunk. Chunks start on character boundaries, so clipping stays
  // inside them.
  auto first = tree_.seek([start](const TextSummary& through) { return through.bytes >= start; });
  std::string_view first_text = first.item()->text();
  std::size_t head = clip_in_chunk(first_text, start - first.start().bytes, Bias::Left);
  auto last = first;
  if (end > start) last.seek([end](const TextSummary& through) { return through.bytes >= end; });
  std::string_view last_text = last.item()->text();
  // An empty range reuses head, so the two kept parts meet without losing or repeating bytes;
  // clipping Right inside a character would drop it.
  std::size_t tail = end > start ? clip_in_chunk(last_text, end - last.start().bytes, Bias::Right) : head;

  std::size_t from = first.index();
  std::size_t to = last.index() + 1;
  // Replacing [90, 110) over two 100-byte chunks keeps the first 90 bytes of one and the last 90
  // of the other around the new text.
  std::string middle(first_text.substr(0, head));
  middle.append(text);
  middle.append(last_text.substr(tail));
  // A short result absorbs a neighbour, the next one first, and is cut again: 20 bytes joined to a
  // 120-byte chunk become two chunks of 70.
  if (middle.size() < Chunk::MIN_LENGTH) {
    if (last.next()) {
      middle.append(last.item()->text());
      ++to;
    } else if (first.prev()) {
      middle.insert(0, first.item()->text());
      --from;
    }
  }
  // When the whole text is deleted, make_chunks returns nothing and the tree becomes empty.
  tree_.splice(from, to, make_chunks(middle));
}

Chunks Rope::chunks(std::size_t start, std::size_t end) const {
  end = std::min(end, len());
  // Clamping start to the already clamped end turns a reversed range into an empty one.
  start = std::min(start, end);
  return Chunks(tree_.seek(byte_past(start)), start, end);
}

ReversedChunks Rope::reversed_chunks(std::size_t start, std::size_t end) const {
  end = std::min(end, len());
  start = std::min(start, end);
  // Here >= lands on the chunk holding the last byte before end. With >, an end on a seam would
  // land one chunk later and yield an empty piece, which ReversedChars takes as the end.
  return ReversedChunks(tree_.seek([end](const TextSummary& through) { return through.bytes >= end; }), start, end);
}

Chars Rope::chars_at(std::size_t offset) const {
  offset = clip_offset(offset, Bias::Left);
  return Chars(chunks(offset, len()), offset);
}

ReversedChars Rope::reversed_chars_at(std::size_t offset) const {
  offset = clip_offset(offset, Bias::Left);
  return ReversedChars(reversed_chunks(0, offset), offset);
}

}  // namespace rope
