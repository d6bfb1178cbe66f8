// The editor's text model around the rope: recording typed text into the undo history, moving decorations
// through an edit, finding the decorations of the visible lines, and protocol-position conversions at 1 MB and
// 10 MB (logarithmic: the time per conversion should barely move between the two sizes).

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/input/editor/decorations.h"
#include "base/input/model/rope_ext.h"
#include "base/input/model/undo_manager.h"

namespace {

using base::input::ByteRange;
namespace undo = base::input::undo_manager;
namespace decorations = base::input::decorations;
namespace rope_ext = base::input::rope_ext;

// Typing one character at a time at the end of the text: every keystroke coalesces into one growing change.
void BM_TypingIntoHistory(benchmark::State& state) {
  const auto keys = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    undo::UndoManager history;
    for (std::size_t i = 0; i < keys; ++i) {
      history.record_transaction(base::input::change::Change::make({i, i}, "", {i, i + 1}, "a"),
                                 undo::ChangeKind::Typing);
    }
    benchmark::DoNotOptimize(history.undo_stack().size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys));
}
BENCHMARK(BM_TypingIntoHistory)->Arg(1000)->Arg(100000);

struct Mark {
  ByteRange range;
};

// Decorations spread evenly over a 10 MB text, one every `10 MB / count` bytes, each 8 bytes long.
decorations::DecorationCollections<Mark> spread_marks(std::size_t count) {
  const std::size_t step = (std::size_t{10} << 20) / count;
  std::vector<Mark> marks;
  for (std::size_t i = 0; i < count; ++i) marks.push_back({{i * step, i * step + 8}});
  decorations::DecorationCollections<Mark> collections;
  collections.create(std::move(marks));
  return collections;
}

// One keystroke in the middle of the text: the decorations after it move by whole subtrees of their index, so the
// cost grows with the logarithm of the count.
void BM_DecorationsAdjustForEdit(benchmark::State& state) {
  auto collections = spread_marks(static_cast<std::size_t>(state.range(0)));
  std::size_t at = std::size_t{5} << 20;
  for (auto _ : state) {
    collections.adjust_for_edit({at, at}, 1);
    ++at;
  }
}
BENCHMARK(BM_DecorationsAdjustForEdit)->Arg(1000)->Arg(100000);

// The decorations of about one screen of text (4 KB): logarithmic in the count plus what is found.
void BM_DecorationsIntersecting(benchmark::State& state) {
  const auto collections = spread_marks(static_cast<std::size_t>(state.range(0)));
  std::mt19937_64 random(1);
  std::uniform_int_distribution<std::size_t> start(0, (std::size_t{10} << 20) - 4096);
  for (auto _ : state) {
    const std::size_t a = start(random);
    const ByteRange screen{a, a + 4096};
    benchmark::DoNotOptimize(collections.intersecting(std::span(&screen, 1)).size());
  }
}
BENCHMARK(BM_DecorationsIntersecting)->Arg(1000)->Arg(100000);

const rope::Rope& prose_of_megabytes(std::int64_t megabytes) {
  static std::map<std::int64_t, rope::Rope> texts;
  if (auto found = texts.find(megabytes); found != texts.end()) return found->second;
  const std::size_t size = static_cast<std::size_t>(megabytes) << 20;
  const char* words[] = {"the ", "caf\xC3\xA9 ", "writer ", "\xF0\x9F\x98\x80 ", "edits "};
  std::string source;
  for (std::size_t i = 0; source.size() < size; ++i) {
    source += words[i % 5];
    if (i % 11 == 10) source += '\n';
  }
  return texts.emplace(megabytes, rope::Rope(source)).first->second;
}

// A protocol position to a byte offset and back, at random places.
void BM_ProtocolPositionRoundTrip(benchmark::State& state) {
  const rope::Rope& text = prose_of_megabytes(state.range(0));
  std::mt19937_64 random(2);
  std::uniform_int_distribution<std::size_t> offset(0, text.len());
  for (auto _ : state) {
    const rope_ext::Position position = rope_ext::offset_to_position(text, offset(random));
    benchmark::DoNotOptimize(rope_ext::position_to_offset(text, position));
  }
}
BENCHMARK(BM_ProtocolPositionRoundTrip)->Arg(1)->Arg(10);

// UTF-16 range conversions at the text-input boundary.
void BM_Utf16RangeRoundTrip(benchmark::State& state) {
  const rope::Rope& text = prose_of_megabytes(state.range(0));
  std::mt19937_64 random(3);
  std::uniform_int_distribution<std::size_t> offset(0, text.len());
  for (auto _ : state) {
    const std::size_t a = text.clip_offset(offset(random), rope::Bias::Left);
    const base::input::Utf16Range units = rope_ext::range_to_utf16(text, {a, a});
    benchmark::DoNotOptimize(rope_ext::range_from_utf16(text, units));
  }
}
BENCHMARK(BM_Utf16RangeRoundTrip)->Arg(1)->Arg(10);

}  // namespace
