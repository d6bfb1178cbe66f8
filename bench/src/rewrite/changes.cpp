// The word changes between a request's text and a model's answer, which the suggestion panel recomputes on every
// streamed update: a 2,000-word passage (target: under 5 ms) and a whole 10,000-word document (target: under the
// 100 ms deadline, without reaching it), each with about 5 % of its words changed.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "bench/support/prose_corpus.h"
#include "lib/unicode/word.h"
#include "src/editing/request.h"
#include "src/rewrite/changes.h"

namespace {

// A document of `words` words and an answer with about 5 % of its words replaced, dropped or followed by another.
std::pair<std::string, std::string> edited(int words, uint32_t seed) {
  const std::string before = bench_support::corpus(words);
  std::mt19937 random(seed);
  std::string after;
  for (const unicode::WordSegment& s : unicode::WordSegments(before)) {
    const std::string_view piece = std::string_view(before).substr(s.start, s.end - s.start);
    switch (s.kind == unicode::WordKind::Word ? random() % 60 : 59) {
      case 0:
      case 1:
        after += "revised";
        break;
      case 2:
        break;
      case 3:
        after.append(piece).append(" also");
        break;
      default:
        after += piece;
    }
  }
  return {before, after};
}

editing::Request proofread(std::string_view text) {
  return {editing::EditKind::Proofread, text, nlohmann::ordered_json::object(), nullptr, {}};
}

void BM_ChangesForRequest(benchmark::State& state) {
  const auto [before, after] = edited(static_cast<int>(state.range(0)), 1);
  const editing::Request request = proofread(before);
  // A search that had reached the deadline would mark more than one without any.
  const rewrite::Changes unhurried = rewrite::word_changes(before, after, std::chrono::hours(1));
  bool reached_deadline = false;
  for (auto _ : state) {
    rewrite::Changes changes = rewrite::Changes::for_request(request, after);
    reached_deadline = reached_deadline || changes != unhurried;
    benchmark::DoNotOptimize(changes);
  }
  state.counters["changes"] = static_cast<double>(unhurried.old.size() + unhurried.new_.size());
  state.counters["reached_deadline"] = reached_deadline;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (before.size() + after.size())));
}
BENCHMARK(BM_ChangesForRequest)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The worst case: an answer that shares little in order with the text. The deadline bounds it.
void BM_ChangesForAnUnrelatedAnswer(benchmark::State& state) {
  const std::string before = bench_support::corpus(10000);
  std::string after = before;
  std::shuffle(after.begin(), after.end(), std::mt19937(5));
  const editing::Request request = proofread(before);
  for (auto _ : state) benchmark::DoNotOptimize(rewrite::Changes::for_request(request, after));
}
BENCHMARK(BM_ChangesForAnUnrelatedAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
