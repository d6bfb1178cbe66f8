/*
 * Checks a sentence view that pairs document bytes with prose bytes, and the rules that work on
 * such a view, on raw source or on single characters. A Markdown text is parsed into prose of the
 * same length, with markup blanked out, so a byte range means the same place in both. Words come
 * from the prose, and the view is put together from source, prose, words and their lower-case
 * forms. The capitals and doubled-word rules are handed the same flags, one per word, so the order
 * of their calls matters.
 */
#include "src/analysis/surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/analysis/sentences.h"
#include "src/document/syntax.h"

namespace {

using analysis::ByteRange;

// A whole Markdown text read as one piece.
struct Piece {
  std::string source;
  std::string prose;
  std::vector<analysis::surface::Word> words;
  std::vector<std::string> lower;

  // The order counts: the prose is made from the stored source, the words from the prose, and
  // lower from the words, so that lower[i] is words[i] in lower case.
  explicit Piece(std::string markdown) : source(std::move(markdown)) {
    prose = document::parse(source).prose_view(source);
    words = analysis::words_of(prose);
    for (const auto& word : words) lower.push_back(analysis::lowercase_word(word.text));
  }
  analysis::surface::Sentence sentence() const { return {source, prose, words, lower, 0}; }
};

// Gives the half-open range of the first occurrence. The part must occur in the text: otherwise
// find answers npos and the end wraps around.
ByteRange range_of(std::string_view text, std::string_view part) {
  const auto at = text.find(part);
  return {at, at + part.size()};
}

TEST(SentenceView, PlainHoldsWhereDocumentAndProseAgreeOnCharacterBoundaries) {
  const Piece piece("Some **bold** café text");
  const auto sentence = piece.sentence();
  struct Case {
    ByteRange range;
    bool plain;
  };
  // Asterisks are blanks in the prose, so a range that takes them in differs between the two
  // texts. "café" starts at byte 14 and its "é" fills bytes 17 and 18, so start + 4 is 18, the
  // middle of that character. A reversed range and one past the end are refused, while the empty
  // range 5..5 passes.
  const Case cases[] = {
      {range_of(piece.source, "Some"), true},
      {range_of(piece.source, "bold"), true},
      {range_of(piece.source, "**bold**"), false},
      {range_of(piece.source, "Some **"), false},
      {range_of(piece.source, "café"), true},
      // Inside the "é" of both texts: the bytes agree, but a fix there would split the character.
      {{range_of(piece.source, "café").start + 4, range_of(piece.source, "café").end}, false},
      {{3, 2}, false},
      {{0, piece.source.size() + 1}, false},
      {{5, 5}, true},
  };
  for (const auto& [range, plain] : cases) {
    EXPECT_EQ(sentence.plain(range), plain) << range.start << ".." << range.end;
  }
}

TEST(SentenceView, GapIsTheProseBetweenTwoWordsAndEmptyAtTheEdges) {
  const Piece piece("one, *two*  three");
  const auto sentence = piece.sentence();
  // "one" ends at byte 3 and "two" starts at 6: the comma, the space and the blanked asterisk
  // between them make three bytes. The second gap is a blanked asterisk and two spaces.
  EXPECT_EQ(sentence.gap(1), ",  ");
  EXPECT_EQ(sentence.gap(2), "   ");
  // Index 0 has no word before it, and index 3, the number of words, has none after it.
  EXPECT_EQ(sentence.gap(0), "");
  EXPECT_EQ(sentence.gap(3), "");
}

TEST(SurfaceRules, PlainLetterMapsStyledLettersDigitsAndLetterlikeSymbols) {
  struct Case {
    char32_t styled;
    std::optional<char> plain;
  };
  // The rows without a value are a degree sign with its letter, a dotless i, a Greek capital and
  // an "a" that is plain already.
  const Case cases[] = {
      {U'𝐀', 'A'},
      {U'𝐳', 'z'},
      {U'𝘼', 'A'},
      {U'𝚣', 'z'},  // first and last of the Latin
                    // alphabets
      {U'𝟎', '0'},
      {U'𝟿', '9'},
      {U'０', '0'},
      {U'Ｚ', 'Z'},
      {U'ｚ', 'z'},
      {U'Ⓐ', 'A'},
      {U'ⓩ', 'z'},
      {U'ℂ', 'C'},
      {U'ℴ', 'o'},
      {U'ℎ', 'h'},
      {U'℃', std::nullopt},
      {U'𝚤', std::nullopt},
      {U'𝚨', std::nullopt},
      {U'a', std::nullopt},
  };
  for (const auto& [styled, plain] : cases) {
    // The cast prints the code point as a number, since C++20 deletes the output of char32_t to a
    // narrow stream.
    EXPECT_EQ(analysis::surface::plain_letter(styled), plain) << static_cast<std::uint32_t>(styled);
  }
}

TEST(SurfaceRules, IsEmojiLooksAtTheFirstCharacterOnly) {
  EXPECT_TRUE(analysis::surface::is_emoji("🎉 party"));
  EXPECT_TRUE(analysis::surface::is_emoji("☀️"));
  EXPECT_TRUE(analysis::surface::is_emoji("⌚"));
  EXPECT_TRUE(analysis::surface::is_emoji("⬛"));
  EXPECT_FALSE(analysis::surface::is_emoji("a🎉"));
  EXPECT_FALSE(analysis::surface::is_emoji(""));
  EXPECT_FALSE(analysis::surface::is_emoji("\xf0\x9f"));  // a cut-off emoji is an invalid byte
}

TEST(SurfaceRules, VagueLinksFindLinkTextsThatSayNothingAboutTheTarget) {
  struct Case {
    std::string_view source;
    std::vector<std::string> found;
  };
  // The range found leaves out blanks just inside the brackets but keeps runs of them between
  // words. Images, escaped brackets and brackets with no target after them give nothing, while
  // "[here](" counts although its target never closes.
  const Case cases[] = {
      {"[click here](page.md)", {"click here"}},
      {"[Read more…](u)", {"Read more…"}},
      {"[ Learn   MORE ][ref]", {"Learn   MORE"}},
      {"Read [this](a) and [the notes](b).", {"this"}},
      {"![click here](a.png)", {}},
      {"\\[click here](x)", {}},
      {"[click here] to start", {}},
      {"[click here]", {}},
      {"[click here", {}},
      {"[here](", {"here"}},
  };
  for (const auto& [source, found] : cases) {
    std::vector<std::string> texts;
    for (const auto range :
         analysis::surface::vague_links(source, 0, source.size(), analysis::surface::vague_link_texts())) {
      texts.emplace_back(source.substr(range.start, range.end - range.start));
    }
    EXPECT_EQ(texts, found) << source;
  }
}

TEST(SurfaceRules, TakenWordsAreSkippedAndReportedWordsTaken) {
  const Piece piece("WE ARE DONE the the");
  std::vector<std::uint8_t> taken(piece.words.size());
  taken[1] = 1;  // "ARE" belongs to an earlier finding: the capitals run breaks there
  analysis::Findings found;
  analysis::surface::capitals(piece.sentence(), taken, {found, {}});
  EXPECT_TRUE(found.empty());
  analysis::surface::doubled(piece.sentence(), taken, {found, {0, 19}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].range, (ByteRange{16, 19}));
  EXPECT_EQ(found[0].context, (ByteRange{0, 19}));
  // Word 4, the second "the", is now taken, while word 3, the first, stays free. The capitals rule
  // reported nothing and left its words unmarked.
  EXPECT_EQ(taken, (std::vector<std::uint8_t>{0, 1, 0, 0, 1}));
}

}  // namespace
