#pragma once
// The rules that need the whole document (long paragraphs, AI-sounding words, repeated openings, too many
// hashtags) and the document's counts.

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// When several distinct AI-sounding words stand close enough together, reports each of them in place of any
// other finding on exactly that word. Answers how many findings it dropped.
std::size_t report_ai_words(Run& run);

// Three or more sentences in a row that open with the same words. The findings are the lines' own, line by line,
// up to `line_findings`, then the AI-sounding words in the text's order.
void report_repeated_openings(Run& run, std::size_t line_findings);

// Every hashtag after the third.
void report_hashtags(Run& run);

// The lines of `prose` that hold anything but white space.
std::uint64_t count_lines(std::string_view prose);

// The Unicode scalar values of a text; an invalid byte counts as one.
std::uint64_t count_characters(std::string_view text);

}  // namespace analysis
