/*
 * Cuts prose into sentences, table-row sentences into cells, and a piece into words with their
 * lowercase forms and hashes, all as byte offsets or views into the caller's text. The sentence
 * pass takes the ranges from the sentence scan, finds the line each starts on, splits the sentence
 * there if that line is a table row, then trims, splits and lowers each piece. Several steps come
 * in two forms: one fills a buffer the caller reuses, the other returns a fresh value by calling
 * the first.
 */
#include "src/analysis/sentences.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "lib/unicode/case_map.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "lib/unicode/word.h"

namespace analysis {
namespace {

// Words after which a single "." does not end a sentence, compared in ASCII lower case.
constexpr std::string_view ABBREVIATIONS[] = {
    "mr",  "ms",  "mrs", "dr",  "u.s",  "col", "sgt", "lt",   "adm",  "maj", "sen",  "rep", "jan", "feb", "apr", "mar",
    "jun", "jul", "aug", "sep", "sept", "oct", "nov", "dec",  "pvt",  "cpl", "capt", "gen", "ave", "st",  "inc", "ft",
    "gov", "jr",  "sr",  "ltd", "rev",  "m",   "mme", "prof", "pres", "hon", "etc",  "vs",  "e.g", "i.e", "a.m", "p.m",
};

constexpr std::string_view RIGHT_DOUBLE_QUOTE = "\u201D";

bool is_terminator(char c) { return c == '.' || c == '!' || c == '?'; }

// The length of the closing mark at `at` that stays with the sentence before it, or 0.
std::size_t closer_length(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == '"' || c == '\'' || c == ')' || c == ']') return 1;
  // The curly quote takes three bytes in UTF-8, so callers must advance by the returned length,
  // not by one.
  return text.substr(at).starts_with(RIGHT_DOUBLE_QUOTE) ? RIGHT_DOUBLE_QUOTE.size() : 0;
}

bool white_space_at(std::string_view text, std::size_t at) {
  return unicode::is_white_space(unicode::decode(text, at).code_point);
}

// The last white-space-separated word of text[from, to).
std::string_view last_word(std::string_view text, std::size_t from, std::size_t to) {
  // White space before `to` is passed first, so a dot set apart from its word still finds that
  // word. Neither loop goes below `from`, and the result is empty if the stretch is blank.
  std::size_t end = to;
  while (end > from) {
    const auto before = unicode::decode_before(text, end);
    if (!unicode::is_white_space(before.code_point)) break;
    end -= before.length;
  }
  std::size_t start = end;
  while (start > from) {
    const auto before = unicode::decode_before(text, start);
    if (unicode::is_white_space(before.code_point)) break;
    start -= before.length;
  }
  return text.substr(start, end - start);
}

// A single capital counts as an initial, so "J. Smith" stays in one sentence, while a lone
// lower-case letter must be in the list. The word comes without its final dot but keeps inner
// ones: "U.S." arrives as "U.S" and matches "u.s".
bool is_abbreviation_or_initial(std::string_view word) {
  if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') return true;
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::any_of(ABBREVIATIONS, [&](std::string_view abbreviation) {
    return abbreviation.size() == word.size() &&
           std::ranges::equal(word, abbreviation, [&](char c, char a) { return lower(c) == a; });
  });
}

// Empty text counts as blank, which is how empty sentences and cells get dropped.
bool blank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = unicode::decode(text, at);
    if (!unicode::is_white_space(decoded.code_point)) return false;
    at += decoded.length;
  }
  return true;
}

std::string_view slice(std::string_view text, ByteRange range) {
  return text.substr(range.start, range.end - range.start);
}

}  // namespace

std::vector<ByteRange> sentence_ranges(std::string_view text) {
  std::vector<ByteRange> ranges;
  // No start can reach `text.size() + 1`, so the check against known starts never succeeds and the
  // scan runs to the end.
  sentence_ranges(text, 0, text.size() + 1, {}, 0, ranges);
  return ranges;
}

// Appends to `ranges` without clearing it, and returns where the scan stopped: a known start,
// whose own sentence is not added, or the end of the text. `known` must be sorted ascending for
// the binary search, and `after` must be no less than `known_offset`, or the subtraction below
// would wrap.
std::size_t sentence_ranges(std::string_view text, std::size_t from, std::size_t after,
                            std::span<const std::size_t> known, std::size_t known_offset,
                            std::vector<ByteRange>& ranges) {
  std::size_t start = from;
  const auto push = [&](std::size_t end) {
    if (start < end && !blank(text.substr(start, end - start))) ranges.push_back({start, end});
  };
  // Whether the sentence that starts at `start` is one of the known starts: the scan from there on is the same.
  auto next_known = known.begin();
  const auto is_known = [&] {
    if (start < after) return false;
    // Moves the start back into the offsets of `known`: with `known_offset` 5, a start at 25
    // matches a known 20.
    const std::size_t was = start - known_offset;
    // Starts only grow, so each search can resume where the last one stopped.
    next_known = std::lower_bound(next_known, known.end(), was);
    return next_known != known.end() && *next_known == was;
  };
  // Only line breaks and terminators matter, and neither byte occurs inside a multi-byte character.
  static constexpr auto MARKS = [] {
    std::array<bool, 256> marks{};
    for (const unsigned char mark : {'\n', '\r', '.', '!', '?'}) marks[mark] = true;
    return marks;
  }();
  const auto next_mark = [text](std::size_t at) {
    while (at < text.size() && !MARKS[static_cast<unsigned char>(text[at])]) ++at;
    return at;
  };
  for (std::size_t at = next_mark(from); at < text.size(); at = next_mark(at)) {
    const char c = text[at];
    if (c == '\n' || c == '\r') {
      // A line break ends a sentence whatever comes before it and belongs to neither side. In
      // "\r\n" the second byte closes an empty stretch, which `push` drops.
      push(at);
      start = ++at;
      if (is_known()) return start;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && is_terminator(text[end])) ++end;
    // Settled before the closing marks are passed, so they don't affect it. Runs such as "..." or
    // "?!" skip the abbreviation check.
    const bool lone_dot = c == '.' && end == at + 1;
    while (end < text.size()) {
      const auto closer = closer_length(text, end);
      if (closer == 0) break;
      end += closer;
    }
    // The dot in "3.14" is followed by a digit and ends nothing; the one in "Dr. Smith" is
    // followed by a space but held back by the abbreviation check.
    const bool ends = (end == text.size() || white_space_at(text, end)) &&
                      !(lone_dot && is_abbreviation_or_initial(last_word(text, start, at)));
    if (ends) {
      push(end);
      // The white space after the terminator therefore opens the next range; `trimmed` can take it
      // off later.
      start = end;
      if (is_known()) return start;
    }
    at = end;
  }
  // Takes what is left without an end mark, including a text that closes with an abbreviation such
  // as "etc."
  push(text.size());
  return text.size();
}

std::vector<ByteRange> pieces(std::string_view source, std::string_view prose, ByteRange sentence,
                              std::size_t line_start) {
  std::vector<ByteRange> cells;
  pieces(source, prose, sentence, line_start, cells);
  return cells;
}

bool table_row(std::string_view source, std::size_t line_start) {
  std::size_t first = line_start;
  // An indentation of spaces and tabs (thousands in a deeply nested list) is passed without decoding.
  while (first < source.size() && (source[first] == ' ' || source[first] == '\t')) ++first;
  // Stopping at the line feed matters, as it is white space too: a blank line would otherwise be
  // judged by the line below it.
  while (first < source.size() && source[first] != '\n') {
    const auto decoded = unicode::decode(source, first);
    if (!unicode::is_white_space(decoded.code_point)) break;
    first += decoded.length;
  }
  return first < source.size() && source[first] == '|';
}

void pieces(std::string_view source, std::string_view prose, ByteRange sentence, std::size_t line_start,
            std::vector<ByteRange>& cells) {
  cells.clear();
  if (!table_row(source, line_start)) {
    cells.push_back(sentence);
    return;
  }
  std::size_t start = sentence.start;
  const auto push = [&](std::size_t end) {
    const ByteRange cell{start, end};
    if (!blank(slice(prose, cell))) cells.push_back(cell);
  };
  for (std::size_t at = sentence.start; at < sentence.end; ++at) {
    // Both views are read at the same offsets, so they must line up byte for byte. A pipe divides
    // cells only where the prose view has a space in its place. If all three are blanked in "| a |
    // b |", the cells are [1, 4) and [5, 8), and the empty stretches at both ends are dropped.
    if (source[at] == '|' && prose[at] == ' ') {
      push(at);
      start = at + 1;
    }
  }
  push(sentence.end);
}

std::vector<surface::Word> words_of(std::string_view text) {
  std::vector<surface::Word> words;
  words.reserve(text.size() / 5 + 1);  // about one word in every five or six bytes of prose
  words_of(text, words);
  return words;
}

// Each word is a view into `text`, with its offset counted from the start of `text`, so the text
// must outlive the list.
void words_of(std::string_view text, std::vector<surface::Word>& words) {
  words.clear();
  unicode::for_each_word(text, [text, &words](const unicode::WordSegment& segment) {
    words.push_back({segment.start, text.substr(segment.start, segment.end - segment.start)});
  });
}

std::string lowercase_word(std::string_view word) {
  std::string lower;
  lowercase_word(word, lower);
  return lower;
}

std::uint64_t word_hash(std::string_view word) {
  auto hash = WORD_HASH_START;
  for (const char c : word) hash = word_hash_step(hash, c);
  return hash;
}

// Returns the hash of the lowered word, equal to `word_hash(lower)`, so a lookup need not read the
// word again. The old content of `lower` is replaced but its memory is reused.
std::uint64_t lowercase_word(std::string_view word, std::string& lower) {
  // Most words are ASCII: lowered and hashed byte by byte in one pass, which starts over below at the first other
  // byte.
  lower.resize(word.size());
  auto hash = WORD_HASH_START;
  std::size_t ascii = 0;
  for (; ascii < word.size() && static_cast<unsigned char>(word[ascii]) < 0x80; ++ascii) {
    const char c = word[ascii];
    const char low = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    lower[ascii] = low;
    hash = word_hash_step(hash, low);
  }
  if (ascii == word.size()) return hash;
  // The bytes and hash so far are dropped, since a lowered character may differ in length from the
  // original; the hash is taken again from the finished word.
  lower.clear();
  lower.reserve(word.size());
  for (std::size_t at = 0; at < word.size();) {
    const char c = word[at];
    if (static_cast<unsigned char>(c) < 0x80) {
      lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      ++at;
      continue;
    }
    const auto decoded = unicode::decode(word, at);
    // The curly apostrophe becomes a straight one, so both spellings of "don't" give the same word
    // and hash.
    if (decoded.code_point == U'\u2019') {
      lower += '\'';
    } else if (decoded.code_point == unicode::REPLACEMENT_CHARACTER && decoded.length == 1) {
      lower += c;  // an invalid byte stays as it is
    } else {
      unicode::append_lowercase(lower, decoded.code_point);
    }
    at += decoded.length;
  }
  return word_hash(lower);
}

std::string capitalized(std::string_view text) {
  if (text.empty()) return {};
  const auto first = unicode::decode(text, 0);
  std::string result;
  // Length 1 marks an invalid byte, which is kept; a real U+FFFD in the text takes three bytes.
  if (first.code_point == unicode::REPLACEMENT_CHARACTER && first.length == 1) {
    result += text[0];
  } else {
    unicode::append_uppercase(result, first.code_point);
  }
  result.append(text.substr(first.length));
  return result;
}

// A range of nothing but white space comes back empty, with its start moved up to its end.
ByteRange trimmed(std::string_view text, ByteRange range) {
  while (range.start < range.end) {
    const auto decoded = unicode::decode(text, range.start);
    if (!unicode::is_white_space(decoded.code_point)) break;
    range.start += decoded.length;
  }
  while (range.end > range.start) {
    const auto decoded = unicode::decode_before(text, range.end);
    if (!unicode::is_white_space(decoded.code_point)) break;
    range.end -= decoded.length;
  }
  return range;
}

bool starts_with_capital(std::string_view text) {
  const auto first = unicode::decode(text, 0);
  return first.length > 0 && unicode::is_uppercase(first.code_point);
}

// The line feeds are looked up on the first call and kept for later ones. An offset on a line feed
// belongs to the line it ends: in "ab\ncd", offset 2 gives 0 and offset 3 gives 3.
std::size_t LineStarts::of(std::size_t offset) const {
  if (!found_ && !text_.empty()) {
    const std::string_view text = text_;
    for (const char* at = text.data(); const void* found = std::memchr(at, '\n', text.data() + text.size() - at);) {
      const auto* line_feed = static_cast<const char*>(found);
      line_feeds_.push_back(static_cast<std::size_t>(line_feed - text.data()));
      at = line_feed + 1;
    }
  }
  found_ = true;
  const auto after = std::ranges::lower_bound(line_feeds_, offset);
  return after == line_feeds_.begin() ? 0 : *std::prev(after) + 1;
}

}  // namespace analysis
