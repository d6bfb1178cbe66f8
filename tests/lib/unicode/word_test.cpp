#include "lib/unicode/word.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "tests/lib/unicode/reference.h"

namespace unicode {
namespace {

struct Case {
  std::string text;
  std::vector<std::string> segments;
};

TEST(WordSegments, SplitsByTheDefaultRules) {
  const std::vector<Case> cases = {
      {"foo, bar", {"foo", ",", " ", "bar"}},
      {"foo.bar baz", {"foo.bar", " ", "baz"}},  // a full stop between letters joins them
      {"don't", {"don't"}},
      {"it\u2019s", {"it\u2019s"}},
      {"Wi-Fi", {"Wi", "-", "Fi"}},
      {"3.5 1,000.25", {"3.5", " ", "1,000.25"}},
      {"end.", {"end", "."}},
      {"Hi!!", {"Hi", "!", "!"}},  // every punctuation mark outside a word stands alone
      {"a:b", {"a:b"}},            // the colon joins letters under the default rules (ICU tailors this away)
      {"me@example.com #tag", {"me", "@", "example.com", " ", "#", "tag"}},
      {"snake_case x2", {"snake_case", " ", "x2"}},
      {"two  spaces\t", {"two", "  ", "spaces", "\t"}},
      {"a\r\nb\n\nc", {"a", "\r\n", "b", "\n", "\n", "c"}},
      {"cafe\u0301!", {"cafe\u0301", "!"}},    // a combining mark stays with its letter
      {"\u0301a", {"\u0301", "a"}},            // ... but not at the start of the text
      {"\u4e2d\u6587", {"\u4e2d", "\u6587"}},  // ideographs one by one: no dictionary
      {"\u30ab\u30bf\u30ab\u30ca", {"\u30ab\u30bf\u30ab\u30ca"}},
      {"\U0001F1E9\U0001F1EA\U0001F1EB", {"\U0001F1E9\U0001F1EA", "\U0001F1EB"}},  // flags pair up
      {"\U0001F469\u200D\U0001F4BB!", {"\U0001F469\u200D\U0001F4BB", "!"}},
      {"\u05D0\"\u05D1", {"\u05D0\"\u05D1"}},  // Hebrew gershayim
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(testing::segment_texts(c.text, WordSegments(c.text)), c.segments) << testing::describe(c.text);
}

TEST(WordSegments, TellsWordsSpacesAndOtherApart) {
  const std::string text = "Hi, \u00a0\u2003 \U0001F600 x\u00b2 \u00bd 42.";
  std::vector<std::pair<std::string, WordKind>> got;
  for (const WordSegment& s : WordSegments(text)) got.emplace_back(text.substr(s.start, s.end - s.start), s.kind);
  const std::vector<std::pair<std::string, WordKind>> expected = {
      {"Hi", WordKind::Word},      {",", WordKind::Other},       {" ", WordKind::Space},
      {"\u00a0", WordKind::Space}, {"\u2003 ", WordKind::Space}, {"\U0001F600", WordKind::Other},
      {" ", WordKind::Space},      {"x", WordKind::Word},        {"\u00b2", WordKind::Word},
      {" ", WordKind::Space},      {"\u00bd", WordKind::Word},   {" ", WordKind::Space},
      {"42", WordKind::Word},      {".", WordKind::Other},
  };
  EXPECT_EQ(got, expected);
}

// ICU's word iterator applies the same rules but segments some scripts by dictionary, takes the colon out of the
// letter joiners and joins letters around "@"; texts without those must split identically.
TEST(WordSegments, AgreesWithIcuOutsideDictionaryScripts) {
  constexpr std::array<char32_t, 39> pool = {'a',     'Z',     '7',
                                             ' ',     '.',     ',',
                                             ';',     '\'',    '"',
                                             '_',     '-',     '\n',
                                             '\r',    '\v',    '\t',
                                             0x0085,  0x00A0,  0x00AD,
                                             0x00B7,  0x0301,  0x05D0,
                                             0x05F4,  0x0660,  0x066B,
                                             0x200D,  0x2019,  0x2028,
                                             0x203F,  0x2003,  0x3000,
                                             0xFE0F,  0xFF0E,  0x1F1E6,
                                             0x1F1FA, 0x1F3FB, 0x1F600,
                                             0x2764,  0x00E9,  testing::INVALID_BYTE};
  for (char32_t c = 0; c < 0x80; ++c) {
    if (c == ':' || c == '@') continue;
    for (const std::u32string& pattern : {std::u32string{'a', c, 'b'}, std::u32string{'1', c, '2'},
                                          std::u32string{c, c}, std::u32string{0x05D0, c, 0x05D1}}) {
      std::string text;
      for (const char32_t p : pattern) append_utf8(text, p);
      ASSERT_EQ(testing::segment_boundaries(WordSegments(text)), testing::icu_boundaries(UBRK_WORD, text))
          << testing::describe(text);
    }
  }
  std::mt19937 random(29);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = testing::random_text(random, pool, 1 + round % 12);
    ASSERT_EQ(testing::segment_boundaries(WordSegments(text)), testing::icu_boundaries(UBRK_WORD, text))
        << testing::describe(text);
  }
}

TEST(WordSegments, CoverInvalidBytesWithoutGaps) {
  const std::string text = "ab\xFF\xC3\x28\xE2\x82 cd\xF0\x9F\x98";
  std::size_t expected_start = 0;
  for (const WordSegment& s : WordSegments(text)) {
    EXPECT_EQ(s.start, expected_start);
    EXPECT_GT(s.end, s.start);
    expected_start = s.end;
  }
  EXPECT_EQ(expected_start, text.size());
  EXPECT_EQ(word_segments(text).front(), (WordSegment{0, 2, WordKind::Word}));
}

std::vector<WordSegment> word_kind_segments(std::string_view text) {
  std::vector<WordSegment> found;
  for (const WordSegment& s : WordSegments(text)) {
    if (s.kind == WordKind::Word) found.push_back(s);
  }
  return found;
}

// The shorter path for ASCII text must find exactly the Word segments of the rules: every text of up to five
// characters from one of each ASCII class (and a tab, which is white space but no word-break space), then longer
// random ones.
TEST(Words, AreTheWordSegmentsAlsoInAsciiText) {
  constexpr std::string_view ALPHABET = "a1_'\".:,; \n\r\v\t-";
  std::string text;
  const auto all_of_length = [&](auto& self, std::size_t length) -> void {
    if (text.size() == length) {
      ASSERT_EQ(words(text), word_kind_segments(text)) << testing::describe(text);
      return;
    }
    for (const char c : ALPHABET) {
      text.push_back(c);
      self(self, length);
      text.pop_back();
    }
  };
  for (std::size_t length = 0; length <= 5; ++length) all_of_length(all_of_length, length);
  std::mt19937 random(29);
  for (int round = 0; round < 2000; ++round) {
    text.clear();
    for (auto length = random() % 60; length > 0; --length) text.push_back(ALPHABET[random() % ALPHABET.size()]);
    ASSERT_EQ(words(text), word_kind_segments(text)) << testing::describe(text);
  }
  const std::string mixed = "caf\xC3\xA9 don't 3.5";
  EXPECT_EQ(words(mixed), word_kind_segments(mixed));
}

}  // namespace
}  // namespace unicode
