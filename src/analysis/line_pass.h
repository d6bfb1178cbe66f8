#pragma once
// The analysis of one line of the document on its own. Every rule of a piece reads no further than the piece's
// line (a sentence never crosses a line feed, and what a rule reads before the line's start or after its end is a
// line feed or the text's edge, which the rules take alike), so a line's findings and records, counted from its
// start, depend only on its text, its prose and the terms. The document rules then run over all lines' records.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/text/shared_ends.h"
#include "src/analysis/result.h"
#include "src/analysis/sentence_pass.h"

namespace analysis {

struct PieceIndex;

// What one piece of a line added to the line's analysis, in the order the pieces were read: so that an edit of a
// long line reads again only the pieces it reaches.
struct PieceRecord {
  ByteRange range;  // from the line's start
  std::uint32_t findings = 0;
  std::uint32_t hashtags = 0;
  std::uint32_t ai_words = 0;
  std::uint32_t openings = 0;
  std::uint64_t words = 0;
  std::uint64_t sentences = 0;
  std::uint64_t letters = 0;
  std::uint32_t paragraph_words = 0;        // its words as its paragraph counts them; none when it was skipped
  bool judged = false;                      // whether its paragraph was judged too long once it was read
  std::shared_ptr<const PieceIndex> index;  // of a long piece: how to read it again in part
};

// How many items of each list of a line's analysis.
struct ItemCounts {
  std::size_t findings = 0;
  std::size_t hashtags = 0;
  std::size_t ai_words = 0;
  std::size_t openings = 0;
};

// What every piece of a line reads of the line's opening, whatever its place: whether the line is a heading, list
// item, table row or starts with an emoji, and its quote markers (of a deep quote only the first, and how many).
struct LineOpening {
  bool structural = false;
  bool table_row = false;
  std::string quote_prefix;
  std::size_t quote_length = 0;
  bool operator==(const LineOpening&) const = default;
};

// What the sentence pass found on one line, in offsets from the line's start.
struct LineAnalysis {
  Findings findings;
  HashtagRecords hashtags;
  AiWordRecords ai_words;
  OpeningRecords openings;
  std::uint64_t words = 0;
  std::uint64_t sentences = 0;
  std::uint64_t letters = 0;
  std::uint64_t characters = 0;  // without the line feed that ends the line
  std::uint64_t lines = 0;       // the lines of its prose that hold anything but white space
  std::vector<PieceRecord> pieces;
  LineOpening opening;
};

// Of a line read again after an edit: the items at the start of each list that are those of the last reading, and
// the items at the end that are those of the last reading moved with the text. Whoever holds copies of the last
// reading's items need only replace the ones between. Told apart from the line's analysis, which a document keeps
// for each of its lines.
struct SameItems {
  ItemCounts front;
  ItemCounts back;
};

// The lists a line is read into, kept empty from line to line: a line's own lists are then made at their size
// once it is read, rather than grown by doubling, which would hold up to twice its items for as long as the line
// is kept (a document of megabytes keeps hundreds of thousands of findings in its lines).
struct LineLists {
  Findings findings;
  HashtagRecords hashtags;
  AiWordRecords ai_words;
  OpeningRecords openings;
  std::vector<PieceRecord> pieces;
};

// What one reader of lines keeps from line to line: the facts of the words it has met and the buffers of the
// piece it read last. A reader serves one thread at a time.
struct LineReader {
  WordFactsCache word_facts;
  PieceBuffers buffers;
  LineLists lists;
  // The memory of the findings of the pieces read again in the line read again last, for the next line read again.
  Findings spare_findings;
};

// Runs the sentence pass over every piece of a line: `source` and `prose` hold no line feed at the same offset.
LineAnalysis analyze_line(std::string_view source, std::string_view prose, std::span<const PreparedTerm> terms,
                          LineReader& reader);

// The same for a line that `edit` (in offsets from the line's start) made of the line `was` was read from: the
// pieces away from the edit keep what they found (those after it moved with the text), the others are read again.
// Equals `analyze_line` on the same line; `shared` learns what it shares with `was`.
LineAnalysis reanalyze_line(LineAnalysis was, const keldo_text::TextEdit& edit, std::string_view source,
                            std::string_view prose, std::span<const PreparedTerm> terms, LineReader& reader,
                            SameItems& shared);

// One line to read, and where its analysis goes; with `was`, the line's last analysis before `edit`.
struct LineToRead {
  std::string_view source;
  std::string_view prose;
  LineAnalysis* analysis;
  LineAnalysis* was = nullptr;
  keldo_text::TextEdit edit;
  SameItems* same = nullptr;  // with `was`: learns what the line shares with it
};

// Reads every line into its place. Lines of enough bytes between them are read on several threads, each with a
// reader of its own (`readers` grows to one per thread); a line's analysis depends on nothing but the line, so the
// results are those of reading the lines in order.
void read_lines(std::span<const LineToRead> lines, std::span<const PreparedTerm> terms,
                std::vector<LineReader>& readers);

// The bytes of lines to read that are worth one more thread: waking a helper on a busy machine costs tens of
// microseconds, a few percent of reading 8 KB, while reads of 1 or 2 KB a thread came out slower than reading
// inline. Tests lower it so that every read of several lines is split.
inline std::atomic<std::size_t> bytes_per_reading_thread{8192};

// Calls `each(start, end)` for every line of a document in order: the lines are cut at the line feeds that both
// the text and its prose view (of the same length) hold.
template <class Each>
void for_each_line(std::string_view source, std::string_view prose, Each&& each) {
  std::size_t start = 0;
  for (std::size_t at = source.find('\n'); at != std::string_view::npos; at = source.find('\n', at + 1)) {
    if (prose[at] != '\n') continue;
    each(start, at);
    start = at + 1;
  }
  each(start, source.size());
}

// The start of the line (as `for_each_line` cuts them) that holds `at`, and the start of the line after it (the
// text's size for the last line). Every finding and record of the analysis lies within one line.
std::size_t line_start_at(std::string_view source, std::string_view prose, std::size_t at);
std::size_t next_line_start(std::string_view source, std::string_view prose, std::size_t at);

// Adds copies of the findings (unless `with_findings` is false) and records (unless `with_records` is false) of the
// line that starts at `start` to a document run, moved to the line's place.
void add_line_items(Run& document, const LineAnalysis& line, std::size_t start, bool with_findings, bool with_records);

// What the lines of a document count together. A line that does not end the document also counts its line feed
// among the characters, which `add_to` adds.
struct LineCounts {
  std::uint64_t words = 0;
  std::uint64_t sentences = 0;
  std::uint64_t letters = 0;
  std::uint64_t characters = 0;
  std::uint64_t lines = 0;
  // Counts a line in, or with `sign` -1 out again.
  void count(const LineAnalysis& line, std::uint64_t sign = 1);
  // Adds the counts of a document of `line_count` lines to its result.
  void add_to(Counters& result, std::size_t line_count) const;
};

// Moves records (hashtags, AI-sounding words, openings) `offset` bytes on, as findings.
template <class Record>
void move_records(std::span<Record> records, std::size_t offset) {
  for (Record& record : records) {
    record.range.start += offset;
    record.range.end += offset;
    record.context.start += offset;
    record.context.end += offset;
  }
}

// Moves findings `offset` bytes on (offsets wrap: a move back is a move by the offset's complement).
void move_findings(std::span<Finding> findings, std::size_t offset);

}  // namespace analysis
