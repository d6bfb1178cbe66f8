#pragma once
// The rules that need the whole document (long paragraphs, AI-sounding words, repeated openings, too many
// hashtags) and the document's counts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/analysis/rule_state.h"
#include "src/analysis/sentence_pass.h"

namespace analysis {

// The automated readability index, rounded half away from zero, never below 0; 0 without words or sentences.
std::uint64_t reading_grade(std::uint64_t letters, std::uint64_t words, std::uint64_t sentences);

// The spaces, tabs and ">" that open the line of `source` that starts at `line_start` inside a block quote, which
// a new paragraph split off the line opens with too; empty outside one.
std::string_view quote_prefix(std::string_view source, std::size_t line_start);

// Counts a piece of `words` words whose first word is on the line that starts at `line` into its paragraph;
// true when that makes the paragraph too long for the first time, which marks it judged.
bool count_into_paragraph(Paragraph& paragraph, std::size_t line, std::size_t words, bool structural);

// Counts a piece into its paragraph and, the first time the paragraph grows too long (more than five pieces, or
// more than 150 words over at least two), reports it on the first free word of the piece. Findings from
// `first_finding` on are the piece's own.
void check_paragraph(Run& run, const Piece& piece, std::size_t first_finding, bool structural);

// What the AI-sounding words rule did: whether it reported the words, and how many findings it dropped for them.
struct AiWordsReport {
  bool reported = false;
  std::size_t dropped = 0;
};

// How many of a run's AI-sounding word records stand for each word of the set, kept as the records change.
class LemmaCounts {
 public:
  // Counts `records` in, or with `sign` -1 out again.
  void count(std::span<const AiWordRecord> records, std::size_t sign = 1);
  // How many words of the set the records stand for.
  std::size_t distinct() const { return counts_.size(); }

 private:
  std::unordered_map<std::string_view, std::size_t> counts_;
};

// Whether `records` AI-sounding word records, of `distinct` words of the set, in a text of `words` words stand close
// enough together to be reported.
bool ai_words_reported(std::size_t distinct, std::uint64_t words, std::size_t records);

// Whether a finding of `kind` standing at `range` is one of the word rules' on exactly one of `records` (in order
// of their starts), which gives way to the AI-sounding word while those are reported. A finding and the record of
// its word lie in one line, so whether it gives way is a matter of its line alone.
bool on_ai_word(Kind kind, ByteRange range, std::span<const AiWordRecord> records);

// When several distinct AI-sounding words (`distinct`, of the run's records) stand close enough together, reports
// each of them in place of any other finding on exactly that word. With `lines_sifted` the findings on those words
// are already left out of the lines' own.
AiWordsReport report_ai_words(Run& run, std::size_t distinct, bool lines_sifted = false);

// One of three or more openings alike in a row (by its place among the run's openings), and whether a finding of
// its piece overlaps it, which leaves it unreported.
struct RepeatedOpening {
  std::size_t index = 0;
  bool taken = false;
};

// How the openings of a run differ from those of the run before: the last run's `removed` from `from` on gave way
// to this run's `added`. The findings of every other opening's piece are the last run's, only moved.
struct OpeningsSplice {
  std::size_t from = 0;
  std::size_t removed = 0;
  std::size_t added = 0;
};

// Where the records of a list stand in the text, some held apart as findings are, so that the records after an
// edit move with the text untouched.
using RecordsMoved = FindingsMoved;

// Three or more sentences in a row that open with the same words. The findings are the lines' own, line by line,
// up to `line_findings`, then the AI-sounding words in the text's order; the openings stand where `moved` says.
// `repeated` holds the repeated openings the rule found in the last run; given `splice`, only those near it are
// looked at again (an opening's being repeated depends on the two on either side of it). `repeated` is left
// holding this run's.
void report_repeated_openings(Run& run, std::size_t line_findings, const RecordsMoved& moved,
                              std::vector<RepeatedOpening>& repeated, const OpeningsSplice* splice);

// Every hashtag after the third.
void report_hashtags(Run& run);

// The lines of `prose` that hold anything but white space.
std::uint64_t count_lines(std::string_view prose);

// The Unicode scalar values of a text; an invalid byte counts as one.
std::uint64_t count_characters(std::string_view text);

}  // namespace analysis
