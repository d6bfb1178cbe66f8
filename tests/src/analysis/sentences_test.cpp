#include "src/analysis/sentences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/document/syntax.h"

namespace {

using analysis::ByteRange;

std::vector<std::string> texts(std::string_view text, const std::vector<ByteRange>& ranges) {
  std::vector<std::string> out;
  for (const auto& range : ranges) out.emplace_back(text.substr(range.start, range.end - range.start));
  return out;
}

TEST(SentenceRanges, SplitsAtTerminatorsLineBreaksAndClosers) {
  struct Case {
    std::string_view text;
    std::vector<std::string> sentences;
  };
  const Case cases[] = {
      {"Mr. Smith arrived. He sat.", {"Mr. Smith arrived.", " He sat."}},
      {"The U.S. team won.", {"The U.S. team won."}},
      {"Use e.g. this.", {"Use e.g. this."}},
      {"J. R. Smith wrote.", {"J. R. Smith wrote."}},
      {"It costs 3.14 today. Fine.", {"It costs 3.14 today.", " Fine."}},
      {"Hello.World", {"Hello.World"}},
      {"She said “Stop.” Then she left.", {"She said “Stop.”", " Then she left."}},
      // The right single quotation mark is neither a closer nor white space.
      {"She said ‘Stop.’ Then she left.", {"She said ‘Stop.’ Then she left."}},
      {"Wait... What?!", {"Wait...", " What?!"}},
      {"Help, Dr! Now.", {"Help, Dr!", " Now."}},
      {"See Dr... Then.", {"See Dr...", " Then."}},
      // An abbreviation is compared whole: "(Mr" is none.
      {"Ask (Mr. Smith) now.", {"Ask (Mr.", " Smith) now."}},
      {"He said (yes.) Then left.", {"He said (yes.)", " Then left."}},
      {"no terminator at all", {"no terminator at all"}},
      {"- one\n- two\n\n# Head", {"- one", "- two", "# Head"}},
      {"One.\r\nTwo.", {"One.", "Two."}},
      {"", {}},
      {" \n\t\n", {}},
      {"...", {"..."}},
      {"End.", {"End."}},
  };
  for (const auto& [text, sentences] : cases) {
    EXPECT_EQ(texts(text, analysis::sentence_ranges(text)), sentences) << text;
  }
}

// A scan of an edited text from the start of a sentence well before the edit, stopped once a sentence starts after
// the edit where one of the old text started, then followed by the old sentences from there on, cuts the text as
// a scan of the whole of it: whether the edit ends, joins or starts a sentence, unmakes an abbreviation or closes a
// quote.
TEST(SentenceRanges, AScanResumedBeforeAnEditAndStoppedAtAnOldStartCutsAsTheWholeScan) {
  struct Case {
    std::string_view text;
    std::size_t at;
    std::size_t removed;
    std::string_view typed;
  };
  const Case cases[] = {
      {"Mr. Smith arrived. He sat. Then he left. Fine.", 19, 0, "x"},
      {"One. Two. Three. Four. Five.", 9, 0, "a"},    // "Two.a" no longer ends
      {"One. Two. Three. Four. Five.", 9, 1, ""},     // nor does "Two.Three."
      {"One. Two. Three. Four. Five.", 7, 0, ". "},   // a sentence more
      {"See Dr. Who. Then. Now. Later.", 5, 1, "x"},  // "Dx." ends a sentence
      {"She said \"Stop. Then. Now. Later.", 14, 0, "\""},
      {"A.\rB. C. D. E.", 1, 0, "!"},
      {"Short. ", 7, 0, "x"},
      {"No end at all here", 18, 0, "."},
      // A sentence as long as the text typed: before the edit, a start moved on is an old start too.
      {"Ab. Ab. Ab. Ab. Ab. Ab.", 13, 0, "Cd. "},
  };
  for (const auto& [text, at, removed, typed] : cases) {
    const std::vector<ByteRange> old = analysis::sentence_ranges(text);
    std::string edited(text);
    edited.replace(at, removed, typed);
    const std::size_t moved = typed.size() - removed;  // wraps when the text shrank
    std::size_t kept = 0;  // the sentences that start at least a character before the edit, less the last of them
    while (kept + 1 < old.size() && old[kept + 1].start + 4 <= at) ++kept;
    std::vector<ByteRange> cut(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(kept));
    std::vector<std::size_t> starts;
    for (const ByteRange range : old) starts.push_back(range.start);
    const std::size_t from = kept == 0 ? 0 : old[kept].start;
    const std::size_t stopped = analysis::sentence_ranges(edited, from, at + typed.size(), starts, moved, cut);
    for (const ByteRange range : old) {
      if (stopped < edited.size() && range.start >= stopped - moved)
        cut.push_back({range.start + moved, range.end + moved});
    }
    EXPECT_EQ(texts(edited, cut), texts(edited, analysis::sentence_ranges(edited))) << edited;
    EXPECT_EQ(cut, analysis::sentence_ranges(edited)) << edited;
  }
}

TEST(SentenceRanges, TableRowsAreCutIntoCellsAtTheirSyntaxPipes) {
  struct Case {
    std::string_view source;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {"| a | b |\n|---|---|\n| c | d |", {" a ", " b ", " c ", " d "}},
      // An escaped pipe is text in the prose view and does not cut.
      {"| a \\| b | c |\n|---|---|", {" a \\| b ", " c "}},
      {"no | table here", {"no | table here"}},
  };
  for (const auto& [source, cells] : cases) {
    const auto prose = document::parse(source).prose_view(source);
    const analysis::LineStarts lines(source);
    std::vector<ByteRange> found;
    for (const auto sentence : analysis::sentence_ranges(prose)) {
      for (const auto piece : analysis::pieces(source, prose, sentence, lines.of(sentence.start))) {
        found.push_back(piece);
      }
    }
    auto cell_texts = texts(prose, found);
    std::erase_if(cell_texts, [](const std::string& cell) { return cell.find_first_not_of(" -") == cell.npos; });
    EXPECT_EQ(cell_texts, cells) << source;
  }
}

TEST(Words, AreWordSegmentsWithALetterOrDigit) {
  const auto words = analysis::words_of("Don't use Wi-Fi at 3.5 GHz — ok?");
  std::vector<std::string_view> found;
  for (const auto& word : words) found.push_back(word.text);
  EXPECT_EQ(found, (std::vector<std::string_view>{"Don't", "use", "Wi", "Fi", "at", "3.5", "GHz", "ok"}));
  EXPECT_EQ(words[2].offset, 10u);
}

TEST(Words, LowercaseFormsMapEachCharacterAndTheTypographicApostrophe) {
  struct Case {
    std::string_view word;
    std::string_view lower;
  };
  const Case cases[] = {
      {"Don’t", "don't"}, {"ÉTÉ", "été"}, {"İ", "i\u0307"}, {"ΣΑΣ", "σασ"}, {"ABC\xff", "abc\xff"},
  };
  for (const auto& [word, lower] : cases) EXPECT_EQ(analysis::lowercase_word(word), lower) << word;
}

TEST(Capitalized, UppercasesTheFirstCharacterWithItsFullMapping) {
  EXPECT_EQ(analysis::capitalized("ßtraße"), "SStraße");
  EXPECT_EQ(analysis::capitalized("use"), "Use");
  EXPECT_EQ(analysis::capitalized(""), "");
}

TEST(LineStarts, FindsTheLineOfAnyOffset) {
  const analysis::LineStarts lines("ab\ncd\n\nef");
  EXPECT_EQ(lines.of(0), 0u);
  EXPECT_EQ(lines.of(2), 0u);  // the line feed belongs to its line
  EXPECT_EQ(lines.of(3), 3u);
  EXPECT_EQ(lines.of(6), 6u);
  EXPECT_EQ(lines.of(8), 7u);
  EXPECT_EQ(analysis::LineStarts("").of(0), 0u);
}

}  // namespace
