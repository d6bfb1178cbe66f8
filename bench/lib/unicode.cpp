// Segmentation and case mapping over prose of realistic size: the writing analysis runs these on every keystroke.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "lib/unicode/case_map.h"
#include "lib/unicode/grapheme.h"
#include "lib/unicode/line_break.h"
#include "lib/unicode/word.h"

namespace {

// Prose of `words` words: mostly English, some accented words, typographic quotes, numbers and the odd emoji.
std::string prose(std::size_t words) {
  // The opening and closing quotes sit in separate entries picked independently, so quotations in
  // the text need not balance.
  static const char* const vocabulary[] = {
      "the",     "writer", "keeps",  "a",       "draft", "of",       "every", "chapter", "and", "reads",
      "it",      "aloud",  "before", "sharing", "café",  "naïve",    "it’s",  "don't",   "3.5", "Wi-Fi",
      "“quoted", "words”", "résumé", "Straße",  "🎉",     "deadline", "is",    "near",    "so",  "we",
  };
  // A fixed seed keeps the text the same from run to run with a given standard library, so timings
  // compare like with like.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(vocabulary) - 1);
  std::string text;
  for (std::size_t i = 0; i < words; ++i) {
    text += vocabulary[pick(random)];
    // The first matching test wins. Word 79 ends a paragraph; word 186 satisfies both the comma
    // and the full stop tests and gets the comma.
    text += i % 80 == 79 ? ".\n\n" : i % 11 == 10 ? ", " : i % 17 == 16 ? ". " : " ";
  }
  return text;
}

// The loop walks every segment, including spaces and punctuation, and only the tally is limited to
// words. The time is therefore that of segmenting the whole text.
void BM_WordSegments(benchmark::State& state) {
  const std::string text = prose(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t words = 0;
    for (const unicode::WordSegment& s : unicode::WordSegments(text)) words += s.kind == unicode::WordKind::Word;
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WordSegments)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_Graphemes(benchmark::State& state) {
  const std::string text = prose(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t clusters = 0;
    // Adds up the bytes the clusters span rather than counting them, which makes the loop use both
    // bounds of each segment.
    for (const unicode::Segment& g : unicode::Graphemes(text)) clusters += g.end - g.start;
    benchmark::DoNotOptimize(clusters);
  }
  // Throughput is in UTF-8 bytes, so an accented letter or emoji weighs more than an ASCII one.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Graphemes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Soft wrap asks for the opportunities of one line (here a paragraph of 80 words) at a time.
void BM_LineBreaksOfOneParagraph(benchmark::State& state) {
  // Word indices stop at 78, one short of the index that would add a full stop and blank line, so
  // the text stays one paragraph without a newline.
  const std::string paragraph = prose(79);
  for (auto _ : state) benchmark::DoNotOptimize(unicode::line_breaks(paragraph));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * paragraph.size()));
}
BENCHMARK(BM_LineBreaksOfOneParagraph)->Unit(benchmark::kMicrosecond);

void BM_LowercaseEachWord(benchmark::State& state) {
  const std::string text = prose(10000);
  // Segmenting happens once, before the loop, to leave only the case mapping in the timing. The
  // segments are offsets into `text`, which must stay unchanged while they are used.
  const std::vector<unicode::WordSegment> segments = unicode::word_segments(text);
  for (auto _ : state) {
    for (const unicode::WordSegment& s : segments) {
      if (s.kind == unicode::WordKind::Word) {
        // Taking the substring of a view avoids copying each word, which would add string
        // construction to the measurement.
        benchmark::DoNotOptimize(unicode::lowercase_chars(std::string_view(text).substr(s.start, s.end - s.start)));
      }
    }
  }
}
BENCHMARK(BM_LowercaseEachWord)->Unit(benchmark::kMicrosecond);

}  // namespace
