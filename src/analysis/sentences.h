#pragma once
// How the analysis reads text: sentence ranges, table rows cut into cells, words and their lowercase forms.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/analysis/result.h"
#include "src/analysis/surface.h"

namespace analysis {

// The sentences of a text in order: never overlapping, never white space only, not trimmed (a sentence after
// ". " starts with the space). A line break always ends a sentence; ".", "!" and "?" runs end one when white
// space or the end follows, except after an abbreviation or an initial.
std::vector<ByteRange> sentence_ranges(std::string_view text);
// The same from `from`, where a sentence starts (or the text's start), appended to `ranges`: stops at the first
// sentence start at or after `after` that, less `known_offset` (offsets wrap), is one of `known` (in order), and
// answers it, or the text's size. Whether a sentence ends is decided by the text from its start and at most a
// character after the end, so a text that holds the bytes of another from a start of the other's on cuts the rest
// as the other does: a scan of an edited text from before the edit may stop once it meets a start of the old text
// after the edit.
std::size_t sentence_ranges(std::string_view text, std::size_t from, std::size_t after,
                            std::span<const std::size_t> known, std::size_t known_offset,
                            std::vector<ByteRange>& ranges);

// Whether the line of `source` that starts at `line_start` is a table row: its first character but white space is
// a pipe.
bool table_row(std::string_view source, std::size_t line_start);

// The pieces of one sentence range of `prose`: the range itself, or, when the line of `source` that starts at
// `line_start` and holds the sentence is a table row, its cells (cut at the pipes that the prose view blanks),
// blank cells dropped.
std::vector<ByteRange> pieces(std::string_view source, std::string_view prose, ByteRange sentence,
                              std::size_t line_start);
// The same into `cells`, whose memory is reused.
void pieces(std::string_view source, std::string_view prose, ByteRange sentence, std::size_t line_start,
            std::vector<ByteRange>& cells);

// The words of a text: the word segments that hold a letter or digit ("don't" is one word, "Wi-Fi" two).
std::vector<surface::Word> words_of(std::string_view text);
// The same into `words`, whose memory is reused.
void words_of(std::string_view text, std::vector<surface::Word>& words);

// A word as the rules compare it: ’ becomes ', every other character takes its full lowercase mapping.
std::string lowercase_word(std::string_view word);
// The same into `lower`, whose memory is reused; returns the word's `word_hash`, worked out in the same pass over
// the bytes for the words that are all ASCII.
std::uint64_t lowercase_word(std::string_view word, std::string& lower);

// The hash the word facts are kept under: FNV-1a, a few steps a byte, since words are short.
constexpr std::uint64_t WORD_HASH_START = 0xcbf29ce484222325;
constexpr std::uint64_t word_hash_step(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
}
std::uint64_t word_hash(std::string_view word);

// `text` with its first character replaced by its full uppercase mapping ("ßtraße" → "SStraße").
std::string capitalized(std::string_view text);

// `range` of `text` without the white space at either end.
ByteRange trimmed(std::string_view text, ByteRange range);

// The starts of the lines of a text, to find the line that holds an offset in logarithmic time. The line feeds are
// found when first asked: a run over a whole document that reads no piece never asks.
class LineStarts {
 public:
  explicit LineStarts(std::string_view text) : text_(text) {}
  // One past the last line feed before `offset`, or 0.
  std::size_t of(std::size_t offset) const;

 private:
  std::string_view text_;
  mutable bool found_ = false;
  mutable std::vector<std::size_t> line_feeds_;
};

// Whether two short texts, such as words, hold the same bytes: compared in place, since for a few bytes a library
// call costs more than the comparison.
inline bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k] != b[k]) return false;
  }
  return true;
}

// Whether `word` is one of the words of `list`.
inline bool is_listed(std::string_view word, std::span<const std::string_view> list) {
  return std::ranges::find(list, word) != list.end();
}

// Whether a gap between two words is a plain separation: not empty, spaces and tabs only.
inline bool only_spaces_and_tabs(std::string_view text) {
  return !text.empty() && text.find_first_not_of(" \t") == std::string_view::npos;
}

// Whether a text starts with an upper-case character (Unicode Uppercase).
bool starts_with_capital(std::string_view text);

}  // namespace analysis
