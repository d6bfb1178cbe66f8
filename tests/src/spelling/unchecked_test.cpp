/*
 * Tests the record of which bytes changed since the last spelling pass and how it becomes whole
 * lines to check again. Each edit moves the stretches already recorded, so they are always offsets
 * into the current text, and `lines` must be given that text. A new record holds everything until
 * `clear` stands for a finished pass.
 */
#include "src/spelling/unchecked.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using keldo_text::ByteRange;
using spelling::Unchecked;
using Lines = std::vector<ByteRange>;

// One edit of the text: the bytes [start, end) replaced by `text`.
struct Edit {
  // Offsets are into the text as the earlier edits of the same case left it, not into the
  // original.
  std::size_t start;
  std::size_t end;
  std::string text;
};

// The lines to check again after `edits`, made one after another to `text` since a pass.
Lines lines_after(std::string text, const std::vector<Edit>& edits) {
  Unchecked unchecked;
  // Without this the new record would hold all of the text, and each case would return every line.
  unchecked.clear();
  for (const Edit& edit : edits) {
    text.replace(edit.start, edit.end - edit.start, edit.text);
    // The record gets the start, the old end and the new end: inserting the four bytes of "p\nq\n"
    // at 3 is told as {3, 3, 7}.
    unchecked.edit({edit.start, edit.end, edit.start + edit.text.size()});
  }
  return unchecked.lines(text);
}

TEST(SpellingUnchecked, TheLinesOfEveryEditSinceThePassFollowedThroughTheLaterOnes) {
  // The lines start at 0, 3, 6 and 9, and a range includes its line feed. Typing `x` at 4 makes
  // the second line "bxb\n", so {3, 7} is expected. When `y` is typed at 10 and then `xx` at 0,
  // the last line moves from 9 to 11 and gives {11, 14}. A deletion leaves no bytes to mark, but
  // its place still selects the line around it.
  const std::string text = "aa\nbb\ncc\ndd";
  const struct {
    const char* name;
    std::vector<Edit> edits;
    Lines lines;
  } cases[] = {
      {"nothing", {}, {}},
      {"a letter in a line", {{4, 4, "x"}}, {{3, 7}}},
      {"a deletion that joins two lines", {{2, 3, ""}}, {{0, 5}}},
      {"a deletion at a line's start", {{3, 4, ""}}, {{3, 5}}},
      {"a line break typed in a word: both halves", {{4, 4, "\n"}}, {{3, 7}}},
      {"keys at both ends", {{0, 0, "x"}, {12, 12, "y"}}, {{0, 4}, {10, 13}}},
      {"a later key before an earlier one moves it", {{10, 10, "y"}, {0, 0, "xx"}}, {{0, 5}, {11, 14}}},
      {"two keys in one line", {{0, 0, "x"}, {3, 3, "y"}}, {{0, 5}}},
      {"keys in neighbouring lines make one part", {{1, 1, "x"}, {5, 5, "y"}}, {{0, 8}}},
      {"a paste of lines and the line it ends in", {{3, 3, "p\nq\n"}}, {{3, 10}}},
      {"a replacement over lines", {{1, 7, "Z"}}, {{0, 4}}},
      {"an undo of a paste: the place it left", {{3, 3, "p\nq\n"}, {3, 7, ""}}, {{3, 6}}},
      {"the last line deleted", {{8, 11, ""}}, {{6, 8}}},
      {"a line feed typed at the end: no empty line", {{11, 11, "\n"}}, {{9, 12}}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines_after(text, c.edits), c.lines) << c.name;
}

TEST(SpellingUnchecked, AllOfTheTextStaysUncheckedThroughEditsUntilCleared) {
  Unchecked unchecked;
  EXPECT_TRUE(unchecked.holds_all()) << "before the first pass";
  EXPECT_EQ(unchecked.lines("ab\ncd"), (Lines{{0, 5}}));
  EXPECT_EQ(unchecked.lines(""), Lines{});
  // An edit does not narrow the record to its own place: byte 4 is still unchecked.
  unchecked.edit({1, 1, 2});
  EXPECT_TRUE(unchecked.meets({4, 4}));
  unchecked.clear();
  EXPECT_TRUE(unchecked.empty());
  EXPECT_FALSE(unchecked.meets({0, 5}));
  // This leaves the stretch [2, 3). A range that ends at 2 or starts at 3 touches it, and one that
  // starts at 4 does not.
  unchecked.edit({2, 2, 3});
  EXPECT_TRUE(unchecked.meets({0, 2})) << "touching counts";
  EXPECT_TRUE(unchecked.meets({3, 4}));
  EXPECT_FALSE(unchecked.meets({4, 6}));
  unchecked.all();
  // Deleting every byte must not shrink the record to an empty stretch, because text typed later
  // still needs its first check.
  unchecked.edit({0, 5, 0});
  EXPECT_TRUE(unchecked.holds_all());
}

// However many places are edited before a pause, the stretches stay few, and every edited line is still checked.
TEST(SpellingUnchecked, ManyPlacesEditedBecomeFewStretchesThatHoldThemAll) {
  std::string text;
  for (int line = 0; line < 300; ++line) text += "word word\n";
  Unchecked unchecked;
  unchecked.clear();
  std::vector<std::size_t> typed;
  for (std::size_t line = 0; line < 300; line += 3) {
    // Lines are ten bytes long and byte 4 is the space between the words. Two untouched lines lie
    // between edits, so the 100 places are not neighbours that would join anyway.
    const std::size_t at = line * 10 + 4;
    // One byte replaces one byte, so the offsets stay right and `text` need not change.
    unchecked.edit({at, at + 1, at + 1});
    typed.push_back(at);
  }
  const Lines lines = unchecked.lines(text);
  // The limit is met by joining stretches across untouched lines. The loop below shows that none
  // was dropped to meet it.
  EXPECT_LE(lines.size(), Unchecked::MOST_STRETCHES);
  for (const std::size_t at : typed) {
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const ByteRange& l) { return l.start <= at && at < l.end; })) << at;
  }
}

}  // namespace
