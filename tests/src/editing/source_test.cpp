#include "src/editing/source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/editing/blocks.h"

namespace editing {
namespace {

using keldo_text::ByteRange;

std::vector<std::string> texts(std::string_view text, const std::vector<ByteRange>& ranges) {
  std::vector<std::string> out;
  for (const auto& range : ranges) out.emplace_back(text.substr(range.start, range.end - range.start));
  return out;
}

TEST(Blocks, AreRunsOfNonBlankLinesWithoutTheirLineEnds) {
  struct Case {
    std::string_view text;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {"", {}},
      {"\n \n\t\n", {}},
      {"One line", {"One line"}},
      {"First\nstill first.\n\nSecond.\n", {"First\nstill first.", "Second."}},
      {"A.\n   \nB.\n\t\nC.", {"A.", "B.", "C."}},  // lines of spaces or tabs separate blocks
      {"A.\r\n\r\nB.\r\n", {"A.", "B."}},           // carriage returns go with the line feeds
      {"\n\nTrailing spaces stay.  \n\n", {"Trailing spaces stay.  "}},
      {"A.\n\u00A0\u3000\nB.", {"A.", "B."}},  // Unicode white space is blank too
      {"  indented\nnext\n", {"  indented\nnext"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(texts(text, blocks(text)), expected) << text;
  const std::string_view text = "\n\nAb\n\nCd";
  EXPECT_EQ(blocks(text), (std::vector<ByteRange>{{2, 4}, {6, 8}}));
}

TEST(SourceReplacement, ARangeTakesTheSuggestionUnchanged) {
  const std::string document = "Hello world. Bye.";
  const Source source = Source::of(document, {6, 11});
  EXPECT_EQ(source.replacement(document, "  there "), "  there ");
  EXPECT_EQ(source.replacement(document, ""), "");
}

TEST(SourceReplacement, AnInsertionGetsTheSpacesItsNeighboursNeed) {
  struct Case {
    std::string document;
    std::size_t at;
    std::string replacement;
    std::string expected;
  };
  const Case cases[] = {
      {"I like tea.", 10, "and more", " and more"},  // after a word, before a full stop
      {"I like tea", 10, "and more", " and more"},   // at the end: nothing to space from
      {"()", 1, "green", "green"},                   // after "(", before ")"
      {"(tea)", 1, "green", "green "},               // after "(", before a word
      {"I like tea", 0, "Now", "Now "},              // at the start: a space only behind
      {"ab", 1, "x", " x "},                         // between two letters, each side needs one
      {"I like  tea", 7, "hot", "hot"},              // between spaces
      {"I like tea", 7, "", ""},                     // an empty suggestion stays empty
      {"He said \u201C\u201D.", 11, "no", "no"},     // after U+201C, before U+201D
      {"well\u2014done", 7, "very", "very "},        // after an em dash
      {"a-b", 2, "x", "x "},                         // after a hyphen-minus
      {"[a]", 1, "b", "b "},                         // after "["
      {"end", 3, " more", " more"},                  // the suggestion's own leading space counts
      {"tea!", 3, "s", " s"},                        // before "!"
      {"caf\u00E9 x", 5, "au lait", " au lait"},     // after a non-ASCII letter, before a space
      {"x\u00A0\u00A0y", 3, "z", "z"},               // between no-break spaces (Unicode white space)
  };
  for (const auto& [document, at, replacement, expected] : cases) {
    const Source source = Source::of(document, {at, at});
    EXPECT_EQ(source.replacement(document, replacement), expected) << document << " @" << at;
  }
}

TEST(SourceReplacement, AnyEditOfTheDocumentRefusesTheSuggestion) {
  const std::string document = "First paragraph.\n\nSecond paragraph.";
  const Source source = Source::of(document, {0, 16});
  const std::string message = "The text changed while this suggestion was open. Close it and request a new suggestion.";
  for (const std::string& changed : {document + " More.", "f" + document.substr(1), std::string()}) {
    EXPECT_EQ(source.replacement(changed, "Replaced."), std::unexpected(message)) << changed;
  }
  EXPECT_EQ(source.replacement(document, "Replaced."), "Replaced.");
  EXPECT_EQ(Source::of(document, {18, 18}).replacement(document + "!", "x"), std::unexpected(message));
}

}  // namespace
}  // namespace editing
