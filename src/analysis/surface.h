#pragma once
// The sentence view every sentence rule reads, and the surface rules: what a sentence looks like rather than which
// words it uses (rows of "!" and "?", emoji runs, styled Unicode letters, shouted capitals, a word written twice,
// bracketed template text, vague link texts and two stock contrast formulas).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/analysis/result.h"

namespace analysis::surface {

// One word of a piece: its offset relative to the piece and its slice of the prose view.
struct Word {
  std::size_t offset = 0;
  std::string_view text;
  std::size_t end() const { return offset + text.size(); }
  bool operator==(const Word&) const = default;
};

// The read-only view of one piece (a sentence, or a cell of a table row) handed to every sentence rule.
struct Sentence {
  std::string_view source;             // the whole document text
  std::string_view text;               // the piece's slice of the prose view
  std::span<const Word> words;         // offsets relative to `text`
  std::span<const std::string> lower;  // the lowercase words, index for index
  std::size_t start = 0;               // the piece's offset in the document

  // The prose between word i − 1 and word i (markup there reads as spaces); empty for an index without a
  // word before it.
  std::string_view gap(std::size_t i) const;
  // Whether the document and the prose view hold the same bytes over `range` (document offsets): such a range
  // holds no Markdown markup, so a fix may replace it. A range off a character boundary of either text, or
  // outside the piece, is not plain.
  bool plain(analysis::ByteRange range) const;
  // The document range of word i.
  analysis::ByteRange range_of(std::size_t i) const;
};

// Where a rule reports: straight into the list of findings, each given its piece's context. A piece of many words
// may hold hundreds of thousands of findings, and each is made once, in its place.
class Report {
 public:
  Report(analysis::Findings& findings, analysis::ByteRange context) : findings_(findings), context_(context) {}
  // Adds a finding with `fix` as the choice offered first (or none), and returns it.
  analysis::Finding& operator()(analysis::Kind kind, analysis::ByteRange range,
                                std::optional<analysis::Fix>&& fix = std::nullopt) const;

 private:
  analysis::Findings& findings_;
  analysis::ByteRange context_;
};

// One byte per word of the piece; bit 0 set means an earlier rule has claimed the word.
using TakenMarks = std::span<std::uint8_t>;

// Runs of "!" and "?" with two or more of either; the fix keeps one mark of each kind.
void punctuation(const Sentence& sentence, const Report& report);
// The ranges of link texts in source[start, end) that say nothing about the target ("click here"), trimmed of
// white space. Reads the document text, since the prose view blanks link syntax.
std::vector<analysis::ByteRange> vague_links(std::string_view source, std::size_t start, std::size_t end,
                                             std::span<const std::string_view> table);
// The link texts that say nothing about where a link leads, lower case.
std::span<const std::string_view> vague_link_texts();
// Bracketed template words left in place ("[Your name]").
void placeholders(const Sentence& sentence, const Report& report);
// Three or more emoji in a row; the fix keeps the first.
void emoji(const Sentence& sentence, const Report& report);
// Letters and digits borrowed from the mathematical, fullwidth and circled forms; the fix spells them plainly.
void styled(const Sentence& sentence, const Report& report);
// The second of two equal adjacent words; the fix removes it with the gap before it.
void doubled(const Sentence& sentence, TakenMarks taken, const Report& report);
// Runs of words written all in capitals; the fix writes them in lower case.
void capitals(const Sentence& sentence, TakenMarks taken, const Report& report);
// "no X, no Y, just Z" and "not just X, it's Y".
void contrast(const Sentence& sentence, TakenMarks taken, const Report& report);
// Whether the lowercase words i and i + 1 open "not just X, it's Y", whose turn may come anywhere after them.
bool opens_turned_contrast(std::span<const std::string> lower, std::size_t i);

// The plain ASCII form of a styled letter or digit.
std::optional<char> plain_letter(char32_t c);
// Whether the first character of `text` is an emoji.
bool is_emoji(std::string_view text);

}  // namespace analysis::surface
