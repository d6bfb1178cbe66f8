#include "lib/unicode/line_break.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "lib/unicode/utf8.h"

namespace unicode {

void PrintTo(const LineBreak& b, std::ostream* out) { *out << b.offset << (b.mandatory ? "!" : ""); }

namespace {

struct Case {
  std::string text;
  std::vector<LineBreak> breaks;
};

TEST(LineBreaks, FindOpportunitiesAndMandatoryBreaks) {
  const std::vector<Case> cases = {
      {"", {}},
      {"word", {{4, true}}},
      {"two words", {{4, false}, {9, true}}},
      {"a  b", {{3, false}, {4, true}}},  // spaces stay at the end of the line
      {"a\nb\r\nc", {{2, true}, {5, true}, {6, true}}},
      {"well-known", {{5, false}, {10, true}}},
      {"(x) 3.14, $5", {{4, false}, {10, false}, {12, true}}},
      {"no\u00A0break", {{9, true}}},
      {"\u4E2D\u6587\u3002", {{3, false}, {9, true}}},  // between ideographs; never before the full stop
      {"caf\u00E9 \U0001F600!", {{6, false}, {11, true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(line_breaks(c.text), c.breaks) << c.text;
}

TEST(LineBreaks, LandOnCharacterStartsOfInvalidText) {
  const std::string text = "ab \xFF\xE2\x82 c\xF0\x9F\x98 d\xC3";
  const std::vector<LineBreak> breaks = line_breaks(text);
  ASSERT_FALSE(breaks.empty());
  EXPECT_EQ(breaks.back(), (LineBreak{text.size(), true}));
  for (const LineBreak& b : breaks) EXPECT_TRUE(starts_char(text, b.offset)) << b.offset;
}

TEST(LineBreaks, WorkOnSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  // One char per thread: std::vector<bool> packs its elements into shared words, so writing two of them from two
  // threads would race.
  std::vector<char> same(4, 0);
  for (std::size_t t = 0; t < same.size(); ++t) {
    threads.emplace_back([&same, t] {
      bool all = true;
      for (int i = 0; i < 500; ++i)
        all = all && line_breaks("one two") == std::vector<LineBreak>{{4, false}, {7, true}};
      same[t] = all ? 1 : 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(same, std::vector<char>(4, 1));
}

// Pieces whose opportunities hang on what comes before or after them: spaces before closing punctuation, brackets
// and quotes with spaces inside, combining marks, numbers with signs, hyphens, joiners, Hebrew, CJK and Thai.
const std::vector<std::string> PIECES = {"word",
                                         "x",
                                         " ",
                                         "  ",
                                         "(",
                                         ")",
                                         "[",
                                         "\"",
                                         "\u201C",
                                         "\u201D",
                                         "«",
                                         "!",
                                         "?",
                                         ".",
                                         ",",
                                         "-",
                                         "—",
                                         "\u0301",
                                         "12",
                                         "$",
                                         "%",
                                         "/",
                                         "|",
                                         "\u00A0",
                                         "\u2060",
                                         "\u200D",
                                         "\u05D0\u05D1",
                                         "\u4E2D\u6587",
                                         "\u0E20\u0E32\u0E29\u0E32",
                                         "`",
                                         "<a>",
                                         "\n",
                                         "\u200B",
                                         "\U0001F600"};

std::string random_text(std::mt19937& random, int pieces) {
  std::string text;
  for (int i = 0; i < pieces; ++i) text += PIECES[random() % PIECES.size()];
  return text;
}

// The last of the walked opportunities before `at`, or at it when `inclusive`; 0 when there is none.
std::size_t walked_before(const std::vector<LineBreak>& walked, std::size_t at, bool inclusive) {
  std::size_t found = 0;
  for (const LineBreak& b : walked) {
    if (b.offset < at || (inclusive && b.offset == at)) found = b.offset;
  }
  return found;
}

TEST(LineBreaks, FoundWhereAskedAsAWalkFromTheStartFindsThem) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_text(random, 1 + static_cast<int>(random() % 40));
    const std::vector<LineBreak> walked = line_breaks(text);
    LineBreakCursor cursor(text);
    // From the end backwards and then at random, as a re-wrap asks.
    std::vector<std::size_t> offsets;
    for (std::size_t at = text.size() + 1; at-- > 0;) offsets.push_back(at);
    for (int i = 0; i < 20; ++i) offsets.push_back(random() % (text.size() + 1));
    for (std::size_t at : offsets) {
      if (!starts_char(text, at)) continue;
      ASSERT_EQ(cursor.at_or_before(at), walked_before(walked, at, true)) << "at " << at << " of \"" << text << "\"";
    }
  }
}

TEST(LineBreaks, FoundAnywhereInALongTextAsAWalkFromTheStartFindsThem) {
  // Texts longer than a cursor walks before it starts afresh nearer the asked offset, asked in a random order.
  std::mt19937 random(5);
  for (int round = 0; round < 12; ++round) {
    const std::string text = random_text(random, 3000);
    const std::vector<LineBreak> walked = line_breaks(text);
    LineBreakCursor cursor(text);
    for (int i = 0; i < 600; ++i) {
      std::size_t at = random() % (text.size() + 1);
      while (!starts_char(text, at)) --at;
      if (i % 3 == 2) {
        const auto next = std::ranges::find_if(walked, [at](const LineBreak& b) { return b.offset > at; });
        ASSERT_EQ(cursor.after(at), next == walked.end() ? text.size() : next->offset)
            << "after " << at << " of round " << round;
        continue;
      }
      const bool inclusive = i % 3 == 0;
      ASSERT_EQ(inclusive ? cursor.at_or_before(at) : cursor.before(at), walked_before(walked, at, inclusive))
          << (inclusive ? "at or before " : "before ") << at << " of round " << round;
    }
  }
}

TEST(LineBreaks, AfterAnOffsetInALineEndingInLettersAsAWalkFromTheStartFindsThem) {
  // A text that ends in a long run of letters and backticks has its last opportunity at its end; what stands before
  // the run decides the opportunities up to it.
  const std::string run = "`a`b``Zq" + std::string(6000, 'x') + "``";
  for (const std::string prefix : {"", "word ", "(", "\u200B", "\u0301", "12", "a-", "\"x", "\u4E00", "\u200D"}) {
    const std::string text = prefix + run;
    const std::vector<LineBreak> walked = line_breaks(text);
    LineBreakCursor cursor(text);
    for (std::size_t at = text.size(); at-- > 0;) {
      if (!starts_char(text, at)) continue;
      const auto next = std::ranges::find_if(walked, [at](const LineBreak& b) { return b.offset > at; });
      ASSERT_EQ(cursor.after(at), next->offset) << "after " << at << " behind \"" << prefix << "\"";
      ASSERT_EQ(cursor.at_or_before(at), walked_before(walked, at, true)) << "at " << at << " behind \"" << prefix;
      ASSERT_EQ(cursor.before(at), walked_before(walked, at, false)) << "before " << at << " behind \"" << prefix;
    }
  }
}

}  // namespace
}  // namespace unicode
