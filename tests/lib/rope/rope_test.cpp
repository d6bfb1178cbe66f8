/*
 * Checks a rope's edits and its conversions between byte offsets, characters, UTF-16 units and
 * points, first against answers worked out by hand, then against a std::string put through the
 * same changes. Reference recomputes the answers by scanning that string, and the random test
 * compares rope and string after each edit. The last test uses malformed bytes, so it asks for the
 * same bytes back and for answers within the text. Fixed seeds let a failing step be reached
 * again.
 */
#include "lib/rope/rope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using rope::Bias;
using rope::Point;
using rope::Rope;

// "a" + U+1F600 (four bytes, two UTF-16 units) + "é" (two bytes) + "\n" + "中" (three bytes) + "\r\n" + "z".
const std::string MIXED = "a\xF0\x9F\x98\x80\xC3\xA9\n\xE4\xB8\xAD\r\nz";

// The bytes are a 0, b 1, carriage return 2, line feed 3, c 4, d 5. The carriage return counts as
// content of row 0, so that row ends at 3, just before the line feed, and offset 4 opens row 1.
TEST(Rope, RowsSplitAtLineFeedOnly) {
  Rope text("ab\r\ncd");
  EXPECT_EQ(text.offset_to_point(3), (Point{0, 3}));
  EXPECT_EQ(text.offset_to_point(4), (Point{1, 0}));
  EXPECT_EQ(text.line(0), "ab\r");
  EXPECT_EQ(text.line_end(0), 3u);
  EXPECT_EQ(text.line_count(), 2u);
  EXPECT_EQ(text.line(5), "");

  Rope trailing("x\n");
  EXPECT_EQ(trailing.line_count(), 2u);
  EXPECT_EQ(trailing.max_point(), (Point{1, 0}));
  EXPECT_EQ(trailing.line_start(1), 2u);
  EXPECT_EQ(trailing.line_len(1), 0u);
}

TEST(Rope, OffsetsClampAndSnapToCharacterBoundaries) {
  Rope text(MIXED);  // characters start at 0 1 5 7 8 11 12 13; length 14
  struct Case {
    std::size_t offset;
    std::size_t left, right;
    std::size_t chars;  // characters that start before the offset
    std::size_t utf16;  // of the offset clipped left
    Point point;        // of the offset clipped left
  };
  // Offset 2 lies inside the emoji at 1 to 4, so it clips to 1 or 5. Two characters start before
  // it, a and the emoji, yet its UTF-16 count is 1, because that is taken after clipping left.
  for (Case c : {Case{0, 0, 0, 0, 0, {0, 0}}, Case{1, 1, 1, 1, 1, {0, 1}}, Case{2, 1, 5, 2, 1, {0, 1}},
                 Case{4, 1, 5, 2, 1, {0, 1}}, Case{5, 5, 5, 2, 3, {0, 5}}, Case{6, 5, 7, 3, 3, {0, 5}},
                 Case{8, 8, 8, 4, 5, {1, 0}}, Case{10, 8, 11, 5, 5, {1, 0}}, Case{12, 12, 12, 6, 7, {1, 4}},
                 Case{14, 14, 14, 8, 9, {2, 1}}, Case{99, 14, 14, 8, 9, {2, 1}}}) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(text.clip_offset(c.offset, Bias::Left), c.left);
    EXPECT_EQ(text.clip_offset(c.offset, Bias::Right), c.right);
    EXPECT_EQ(text.offset_to_char(c.offset), c.chars);
    EXPECT_EQ(text.offset_to_utf16(c.offset), c.utf16);
    EXPECT_EQ(text.offset_to_point(c.offset), c.point);
  }
  EXPECT_EQ(text.len_chars(), 8u);
  EXPECT_EQ(text.len_utf16(), 9u);
}

TEST(Rope, ConversionsBackToByteOffsets) {
  Rope text(MIXED);
  // Char index -> offset, clamped at the end.
  std::vector<std::size_t> char_starts{0, 1, 5, 7, 8, 11, 12, 13, 14, 14};
  for (std::size_t i = 0; i < char_starts.size(); ++i) EXPECT_EQ(text.char_to_offset(i), char_starts[i]) << i;
  // UTF-16 -> offset; 2 lies between the emoji's surrogates and gives the emoji's start.
  std::vector<std::size_t> utf16_offsets{0, 1, 1, 5, 7, 8, 11, 12, 13, 14, 14};
  for (std::size_t u = 0; u < utf16_offsets.size(); ++u) EXPECT_EQ(text.utf16_to_offset(u), utf16_offsets[u]) << u;
  // Point -> offset: columns clamp to the row's content, rows past the last give the length.
  struct Case {
    Point point;
    std::size_t offset;
  };
  // Row 1 runs from 8 to the line feed at 12, so column 4 is its end and column 5 falls back to it
  // rather than reaching into row 2.
  for (Case c : {Case{{0, 0}, 0}, Case{{0, 5}, 5}, Case{{0, 99}, 7}, Case{{0, SIZE_MAX}, 7}, Case{{1, 0}, 8},
                 Case{{1, 4}, 12}, Case{{1, 5}, 12}, Case{{2, 1}, 14}, Case{{3, 0}, 14}}) {
    EXPECT_EQ(text.point_to_offset(c.point), c.offset) << c.point.row << "," << c.point.column;
  }
}

TEST(Rope, CharAtOnlyWhereACharacterStarts) {
  Rope text(MIXED);
  EXPECT_EQ(text.char_at(0), U'a');
  EXPECT_EQ(text.char_at(1), U'\U0001F600');
  EXPECT_EQ(text.char_at(2), std::nullopt);
  EXPECT_EQ(text.char_at(8), U'\u4E2D');
  EXPECT_EQ(text.char_at(14), std::nullopt);
  EXPECT_EQ(Rope("\xC3(").char_at(0), U'\uFFFD');
}

TEST(Rope, ReplaceClipsItsRange) {
  struct Case {
    std::size_t start, end;
    std::string expected;
  };
  // On "aé b" (é at 1..3): starts clip left, ends right; an empty range inside é inserts before it and removes
  // nothing; a reversed range inserts at its start.
  for (Case c : {Case{0, 1, "Xé b"}, Case{2, 2, "aXé b"}, Case{1, 2, "aX b"}, Case{2, 4, "aXb"}, Case{3, 1, "aéX b"},
                 Case{4, 9, "aé X"}, Case{9, 9, "aé bX"}, Case{0, 99, "X"}}) {
    // The bytes are a 0, é 1 and 2, space 3, b 4. For the range 2 to 4 the start clips to 1 and
    // the end stays, so é and the space go and X lands between a and b.
    Rope text("a\xC3\xA9 b");
    text.replace(c.start, c.end, "X");
    EXPECT_EQ(text.to_string(), c.expected) << c.start << ".." << c.end;
  }
}

TEST(Rope, SlicesAndIteratesBothWaysAcrossChunks) {
  std::string source;
  for (int i = 0; source.size() < 5000; ++i) source += (i % 7 == 0) ? "\xE4\xB8\xAD\n" : "word\xF0\x9F\x98\x80 ";
  Rope text(source);
  EXPECT_EQ(text.to_string(), source);
  EXPECT_EQ(text.slice(1000, 3000),
            source.substr(text.clip_offset(1000, Bias::Left),
                          text.clip_offset(3000, Bias::Right) - text.clip_offset(1000, Bias::Left)));
  EXPECT_EQ(text.slice(30, 10), "");

  // Chunks are cut at the exact bytes asked for, not at characters: offset 4000 is the last byte
  // of an emoji that starts at 3997, and the expected text stops in the middle of it.
  std::string forward;
  auto chunks = text.chunks(17, 4000);
  while (auto piece = chunks.next()) forward += *piece;
  EXPECT_EQ(forward, source.substr(17, 4000 - 17));

  std::string backward;
  auto reversed = text.reversed_chunks(17, 4000);
  while (auto piece = reversed.next()) backward.insert(0, *piece);
  EXPECT_EQ(backward, forward);

  std::size_t middle = text.clip_offset(2500, Bias::Left);
  std::u32string after;
  std::vector<std::size_t> starts;
  auto chars = text.chars_at(middle);
  while (auto ch = chars.next()) after += *ch;
  std::u32string before;
  auto back = text.reversed_chars_at(middle);
  while (auto ch = back.next()) {
    before.insert(before.begin(), *ch);
    // After next(), offset() is where the character just returned starts, so starts runs from the
    // character before middle down to 0.
    starts.push_back(back.offset());
  }
  EXPECT_EQ(before.size() + after.size(), text.len_chars());
  EXPECT_EQ(before.size(), text.offset_to_char(middle));
  EXPECT_EQ(starts.back(), 0u);
  for (std::size_t i = 0; i < starts.size(); ++i) ASSERT_EQ(text.char_to_offset(before.size() - 1 - i), starts[i]);
}

TEST(Rope, SnapshotsStayUnchangedWhileTheTextIsEdited) {
  Rope text(std::string(10000, 'x'));
  Rope snapshot = text;
  // The walk begins before the edits and must go on reading the old text: its second character is
  // at 5000, where the first edit puts a line feed.
  auto walk = text.chars_at(4999);
  text.replace(5000, 5001, "\n");
  text.replace(0, 0, "start");
  EXPECT_EQ(walk.next(), U'x');
  EXPECT_EQ(walk.next(), U'x');
  EXPECT_EQ(snapshot.to_string(), std::string(10000, 'x'));
  EXPECT_EQ(snapshot.line_count(), 1u);
  EXPECT_EQ(text.line_count(), 2u);
  EXPECT_FALSE(text == snapshot);
  // The five inserted bytes go first, which brings the line feed back to 5000 for the next
  // replace. Equality then has to hold by content, between a rope edited four times and one never
  // edited.
  text.replace(0, 5, "");
  text.replace(5000, 5001, "x");
  EXPECT_TRUE(text == snapshot);
}

// Slow, obviously right answers computed on a plain string.
struct Reference {
  const std::string& s;
  static bool continuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }
  // Steps off continuation bytes one at a time; the end of the string counts as a boundary. Going
  // left relies on the string starting with a whole character, which holds for the pieces used
  // below.
  std::size_t clip(std::size_t off, Bias bias) const {
    off = std::min(off, s.size());
    while (off < s.size() && continuation(s[off])) off += bias == Bias::Left ? -1 : 1;
    return off;
  }
  std::size_t chars(std::size_t off) const {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.begin() + static_cast<long>(off), [](char b) { return !continuation(b); }));
  }
  std::size_t utf16(std::size_t off) const {
    std::size_t units = 0;
    for (std::size_t i = 0; i < off; ++i) {
      // A lead byte of F0 or above opens a four-byte character, which takes a surrogate pair in
      // UTF-16; the other characters take one unit.
      if (!continuation(s[i])) units += static_cast<unsigned char>(s[i]) >= 0xF0 ? 2 : 1;
    }
    return units;
  }
  Point point(std::size_t off) const {
    std::size_t row = static_cast<std::size_t>(std::count(s.begin(), s.begin() + static_cast<long>(off), '\n'));
    // Searching from off - 1 keeps a line feed at off itself in the row it ends; off 0 is set
    // apart because the subtraction would wrap. For ab, line feed, cd, off 4 finds the line feed
    // at 2, so the row starts at 3 and the column is 1.
    std::size_t line_start = off == 0 ? 0 : s.rfind('\n', off - 1);
    line_start = line_start == std::string::npos || off == 0 ? 0 : line_start + 1;
    return Point{row, off - line_start};
  }
};

TEST(Rope, RandomEditsAgreeWithAPlainString) {
  const std::vector<std::string> pieces{"a", "bc", " ", "\n", "\r", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
  std::mt19937 random(11);
  auto random_text = [&](std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += pieces[random() % pieces.size()];
    return out;
  };
  std::string model = random_text(2000);
  Rope text(model);
  for (int step = 0; step < 1500; ++step) {
    const std::string previous_model = model;
    const Rope previous = text;
    std::size_t start = random() % (model.size() + 1);
    std::size_t end = start + random() % (step % 100 == 0 ? 3000 : 12);
    std::string inserted = random_text(random() % (step % 97 == 0 ? 600 : 4));
    text.replace(start, end, inserted);
    // The same edit on the model, clipped by hand: start left, end right, an empty range left.
    Reference before{model};
    // Both ends must be worked out before the model's replace, as Reference looks at the string
    // itself and not at a copy.
    std::size_t s = before.clip(start, Bias::Left);
    std::size_t e = end > start ? before.clip(end, Bias::Right) : s;
    model.replace(s, e - s, inserted);
    ASSERT_EQ(text.len(), model.size());

    Reference ref{model};
    std::size_t probe = model.empty() ? 0 : random() % model.size();
    probe = text.clip_offset(probe, Bias::Left);
    ASSERT_EQ(text.offset_to_char(probe), ref.chars(probe));
    ASSERT_EQ(text.offset_to_utf16(probe), ref.utf16(probe));
    ASSERT_EQ(text.offset_to_point(probe), ref.point(probe));
    ASSERT_EQ(text.char_to_offset(ref.chars(probe)), probe);
    ASSERT_EQ(text.utf16_to_offset(ref.utf16(probe)), probe);
    ASSERT_EQ(text.point_to_offset(ref.point(probe)), probe);

    // A range compared in place with one of the text before the edit (often at the same offset, so both answers
    // come up; now and then running past an end) agrees with the strings.
    const std::size_t length = random() % (step % 50 == 0 ? 4000 : 40);
    const std::size_t mine = random() % (model.size() + 2);
    const std::size_t theirs = random() % 3 == 0 ? random() % (previous_model.size() + 2) : mine;
    // Tested first, since compare throws for a start past the end and shortens a length that runs
    // over it. An empty range at the very end fits; one that starts a byte further does not.
    const bool fits = mine + length <= model.size() && theirs + length <= previous_model.size();
    ASSERT_EQ(text.same_bytes(mine, previous, theirs, length),
              fits && model.compare(mine, length, previous_model, theirs, length) == 0)
        << mine << " " << theirs << " " << length;
  }
  EXPECT_EQ(text.to_string(), model);
  EXPECT_TRUE(text == Rope(model));
  Reference ref{model};
  EXPECT_EQ(text.len_chars(), ref.chars(model.size()));
  EXPECT_EQ(text.len_utf16(), ref.utf16(model.size()));
  EXPECT_EQ(text.max_point(), ref.point(model.size()));
}

TEST(Rope, MalformedBytesStayBytesAndEveryAnswerStaysInsideTheText) {
  std::mt19937 random(5);
  std::string model;
  Rope text;
  for (int step = 0; step < 400; ++step) {
    std::string bytes(random() % 200, '\0');
    for (char& b : bytes) b = static_cast<char>(0x80 + random() % 0x80);  // continuation and invalid lead bytes
    if (step % 3 == 0) bytes += "ok\n";
    std::size_t at = model.empty() ? 0 : random() % model.size();
    text.replace(text.len(), text.len(), bytes);
    model += bytes;
    ASSERT_EQ(text.to_string(), model);
    for (std::size_t probe : {at, at + 1, model.size() / 2}) {
      std::size_t left = text.clip_offset(probe, Bias::Left);
      std::size_t right = text.clip_offset(probe, Bias::Right);
      ASSERT_LE(left, std::min(probe, model.size()));
      ASSERT_LE(right, model.size());
      ASSERT_LE(text.char_to_offset(text.offset_to_char(probe)), model.size());
      ASSERT_LE(text.utf16_to_offset(text.offset_to_utf16(probe)), model.size());
      ASSERT_LE(text.point_to_offset(text.offset_to_point(probe)), model.size());
    }
    std::size_t walked = 0;
    auto chars = text.reversed_chars_at(text.len());
    while (chars.next()) ++walked;
    // The walk has to end at offset 0, and as each character takes at least one byte, it cannot
    // yield more characters than there are bytes.
    ASSERT_EQ(chars.offset(), 0u);
    ASSERT_LE(walked, model.size());
  }
}

}  // namespace
