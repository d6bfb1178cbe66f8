#include "base/input/model/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_boundary.h"

namespace base::input::selection {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(TextSelector, DoubleClickWord) {
  struct Case {
    std::string text;
    std::size_t offset;
    std::optional<ByteRange> range;
  };
  const std::vector<Case> cases = {
      {"foo  bar", 3, ByteRange{3, 5}},  // the two spaces
      {"foo  bar", 1, ByteRange{0, 3}},
      {"a, b", 1, ByteRange{1, 2}},                      // a comma alone
      {"a\nb", 1, ByteRange{1, 2}},                      // a line feed alone
      {"a\n   b", 3, ByteRange{2, 5}},                   // spaces stop at the line feed
      {"caf\xC3\xA9-ok", 1, ByteRange{0, 5}},            // Latin letters above ASCII are word characters
      {"\xCE\xB1\xCE\xB2", 0, ByteRange{0, 4}},          // and so are Greek ones
      {"\xE4\xB8\xAD\xE6\x96\x87", 3, ByteRange{3, 6}},  // an ideograph selects alone
      // Read 128 characters past the clicked one, a run may end inside a cluster: after an "e" whose accent comes
      // next, or between a virama and the consonant it joins to the one before it.
      {repeat("e\xCC\x81", 150), 0, ByteRange{0, 65 * 3}},
      {repeat("\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", 100), 150 * 3, ByteRange{21 * 3, 279 * 3}},
      // and however long the cluster is: a letter with 40 accents, 1000 conjoining Hangul consonants.
      {repeat("a", 128) + "e" + repeat("\xCC\x81", 40), 0, ByteRange{0, 129 + 80}},
      {repeat("\xE1\x84\x80", 1000), 500 * 3, ByteRange{0, 1000 * 3}},
      {"foo", 3, std::nullopt},  // the end of the text
      {"foo", 9, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextSelector::word_range(rope::Rope(c.text), c.offset), c.range) << c.text << " @" << c.offset;
  }
}

TEST(TextSelector, DoubleClickReadsAtMost128CharactersEachWay) {
  const rope::Rope text(std::string(300, 'w'));
  EXPECT_EQ(TextSelector::word_range(text, 150), (ByteRange{150 - 128, 151 + 128}));
}

TEST(TextSelector, TripleClickRow) {
  const rope::Rope text("ab\ncd\r\nef");
  EXPECT_EQ(TextSelector::line_range(text, 4), (ByteRange{3, 6}));
  EXPECT_EQ(TextSelector::line_range(text, 99), (ByteRange{7, 9}));
  EXPECT_EQ(TextSelector::line_range(text, 2), (ByteRange{0, 2}));
}

TEST(WordRangeFromChars, WhitespaceAboveAsciiJoinsTheRun) {
  // U+00A0 and U+3000 have the White_Space property.
  EXPECT_EQ(text_boundary::word_range_from_chars(4, U' ', U"\u00A0", U"\u3000x"), (ByteRange{2, 8}));
}

// A mark read on its own belongs to the character before it: to a word when that is a letter, else it stands alone.
TEST(WordRangeFromChars, AMarkGoesWithTheCharacterItCombinesWith) {
  // e, U+0301 (two bytes), t, space: the accent is read within "e\u0301t".
  EXPECT_EQ(text_boundary::word_range_from_chars(1, U'\u0301', U"e", U"t "), (ByteRange{0, 4}));
  // U+2764 (three bytes), U+FE0F (three bytes), a, b: the variation selector joins no word, but stays with the heart
  // it belongs to.
  EXPECT_EQ(text_boundary::word_range_from_chars(3, U'\uFE0F', U"\u2764", U"ab"), (ByteRange{0, 6}));
}

// A format character read on its own (a soft hyphen, two bytes; a direction mark, three) goes with the word beside
// it, never with a space.
TEST(WordRangeFromChars, AFormatCharacterGoesWithTheWordBesideIt) {
  EXPECT_EQ(text_boundary::word_range_from_chars(2, U'\u00AD', U"ba", U" cd"), (ByteRange{0, 4}));
  EXPECT_EQ(text_boundary::word_range_from_chars(3, U'\u00AD', U" ba", U"cd"), (ByteRange{3, 7}));
  EXPECT_EQ(text_boundary::word_range_from_chars(2, U'\u200E', U" a", U" b"), (ByteRange{2, 5}));
}

// An apostrophe or a full stop stays inside a word between two letters, and an apostrophe, a full stop or a comma
// inside a number between two digits; the marks on the letters before it do not come between.
TEST(WordRangeFromChars, AnApostropheOrAPointJoinsOnlyTwoLettersOrTwoDigits) {
  struct Case {
    const char* what;
    std::size_t index;
    char32_t ch;
    std::u32string_view before;
    std::u32string_view after;
    ByteRange range;
  };
  const Case cases[] = {
      {"an accented letter before the apostrophe", 4, U't', U"'\u0301e", U" x", {0, 5}},
      {"the accent's letter, clicked", 0, U'e', U"", U"\u0301't x", {0, 5}},
      {"the apostrophe, clicked", 3, U'\'', U"\u0301e", U"t x", {0, 5}},
      {"a Greek elision", 0, U'\u03C3', U"", U"\u2019\u03B1\u03B3\u03B1\u03C0\u03CE", {0, 15}},
      {"a comma between Arabic-Indic digits", 0, U'\u0662', U"", U",\u0663", {0, 5}},
      {"an apostrophe between a digit and a letter", 0, U'1', U"", U"'a", {0, 1}},
      {"a full stop between a letter and a digit", 2, U'1', U".a", U"", {2, 3}},
      {"an apostrophe between an underscore and a letter", 0, U'_', U"", U"'s", {0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_boundary::word_range_from_chars(c.index, c.ch, c.before, c.after), c.range) << c.what;
  }
}

}  // namespace
}  // namespace base::input::selection
