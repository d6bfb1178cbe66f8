// Edits and conversions on the rope at 1 MB and 10 MB: each should cost the logarithm of the text's size, so the
// time per operation should barely move between the two sizes.

#include "lib/rope/rope.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Prose-like lines of about 60 bytes with some multi-byte characters.
const rope::Rope& text_of_megabytes(std::int64_t megabytes) {
  // Building 10 MB is slow, so each size is built once and kept for the whole run. Adding to a
  // std::map does not move its elements, so references returned earlier stay valid.
  static std::map<std::int64_t, rope::Rope> texts;
  auto found = texts.find(megabytes);
  if (found != texts.end()) return found->second;
  const std::size_t size = static_cast<std::size_t>(megabytes) << 20;
  std::string source;
  // The loop overshoots by at most 8 bytes: from one byte short it can add the 8-byte "quietly "
  // and a newline. The spare 64 therefore rule out a reallocation.
  source.reserve(size + 64);
  const char* words[] = {"the ",   "caf\xC3\xA9 ",      "writer ", "\xE4\xB8\xAD\xE6\x96\x87 ",
                         "edits ", "\xF0\x9F\x98\x80 ", "quietly "};
  for (std::size_t i = 0; source.size() < size; ++i) {
    source += words[i % 7];
    // Seven words against nine per line have no common factor, so line starts shift through the
    // vocabulary and the pattern repeats only after 63 words.
    if (i % 9 == 8) source += '\n';
  }
  return texts.emplace(megabytes, rope::Rope(source)).first->second;
}

std::vector<std::size_t> random_positions(std::size_t bound) {
  // The fixed seed gives every run the same places. They are raw byte offsets below `bound`, which
  // must not be zero, and may fall inside a multi-byte character.
  std::mt19937_64 random(42);
  std::vector<std::size_t> positions(4096);
  for (std::size_t& p : positions) p = random() % bound;
  return positions;
}

void BM_InsertAndDeleteOneCharacter(benchmark::State& state) {
  // Edits go to a copy, as the cached text is shared with the other benchmarks.
  rope::Rope text = text_of_megabytes(state.range(0));
  auto positions = random_positions(text.len());
  std::size_t i = 0;
  for (auto _ : state) {
    std::size_t at = positions[i % positions.size()];
    // Even passes insert and odd passes delete at another random place, so a pass does not simply
    // undo the one before. The 4096 positions are an even number, so a slot keeps its role on
    // every lap.
    if (i % 2 == 0) {
      text.replace(at, at, "x");
    } else {
      text.replace(at, at + 1, "");
    }
    ++i;
  }
  benchmark::DoNotOptimize(text.len());
}
// The fixed count makes both sizes take the same 100,000 edits, about 24 laps of the positions, so
// neither rope is changed more often than the other.
BENCHMARK(BM_InsertAndDeleteOneCharacter)->Arg(1)->Arg(10)->Iterations(100000);

// `convert` is a template parameter, so the compiler can inline it. Whatever it does to bring a
// position into range is timed too.
template <class Convert>
void run_conversion(benchmark::State& state, Convert convert) {
  const rope::Rope& text = text_of_megabytes(state.range(0));
  auto positions = random_positions(text.len());
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(convert(text, positions[i++ % positions.size()]));
}

void BM_OffsetToPoint(benchmark::State& state) {
  run_conversion(state, [](const rope::Rope& t, std::size_t at) { return t.offset_to_point(at); });
}
void BM_PointToOffset(benchmark::State& state) {
  run_conversion(state, [](const rope::Rope& t, std::size_t at) {
    // Folds a byte offset into a valid row: in a text of 18,000 lines, offset 500,000 becomes row
    // 14,000. The column stays at 20.
    return t.point_to_offset(rope::Point{at % t.line_count(), 20});
  });
}
void BM_OffsetToUtf16(benchmark::State& state) {
  run_conversion(state, [](const rope::Rope& t, std::size_t at) { return t.offset_to_utf16(at); });
}
void BM_Utf16ToOffset(benchmark::State& state) {
  // The text has fewer UTF-16 units than bytes (the emoji takes 4 bytes but 2 units), so a byte
  // offset can lie past the end and is wrapped.
  run_conversion(state, [](const rope::Rope& t, std::size_t at) { return t.utf16_to_offset(at % t.len_utf16()); });
}
void BM_OffsetToChar(benchmark::State& state) {
  run_conversion(state, [](const rope::Rope& t, std::size_t at) { return t.offset_to_char(at); });
}
void BM_CharToOffset(benchmark::State& state) {
  run_conversion(state, [](const rope::Rope& t, std::size_t at) { return t.char_to_offset(at % t.len_chars()); });
}
BENCHMARK(BM_OffsetToPoint)->Arg(1)->Arg(10);
BENCHMARK(BM_PointToOffset)->Arg(1)->Arg(10);
BENCHMARK(BM_OffsetToUtf16)->Arg(1)->Arg(10);
BENCHMARK(BM_Utf16ToOffset)->Arg(1)->Arg(10);
BENCHMARK(BM_OffsetToChar)->Arg(1)->Arg(10);
BENCHMARK(BM_CharToOffset)->Arg(1)->Arg(10);

// Each pass times both the copy and its destruction, since the snapshot dies at the end of the
// loop body.
void BM_SnapshotCopy(benchmark::State& state) {
  const rope::Rope& text = text_of_megabytes(state.range(0));
  for (auto _ : state) {
    rope::Rope snapshot = text;
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_SnapshotCopy)->Arg(1)->Arg(10);

}  // namespace
