// Building the request of an editing-menu action on a whole document of 10,000 words (target: under 1 ms): the
// input object, its size check as compact JSON and the document's digest; then writing the model's user message
// from it, and the writing-feedback request that splits the document into paragraphs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/prose_corpus.h"
#include "src/editing/request.h"

namespace {

const std::vector<std::string> TERMS = {"GitHub", "Wi-Fi", "Keldo Writer"};

void whole_document_request(benchmark::State& state, editing::EditKind kind) {
  const std::string text = bench_support::corpus(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto built = editing::Request::for_action(text, 0, 0, kind, "", nullptr, TERMS);
    if (!built) state.SkipWithError(built.error().c_str());
    benchmark::DoNotOptimize(built);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

void polish_request(benchmark::State& state) { whole_document_request(state, editing::EditKind::Polish); }
BENCHMARK(polish_request)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void writing_feedback_request(benchmark::State& state) {
  whole_document_request(state, editing::EditKind::WritingFeedback);
}
BENCHMARK(writing_feedback_request)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void polish_prompt(benchmark::State& state) {
  const std::string text = bench_support::corpus(static_cast<int>(state.range(0)));
  const auto built = editing::Request::for_action(text, 0, 0, editing::EditKind::Polish, "", nullptr, TERMS);
  if (!built) {
    state.SkipWithError(built.error().c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(built->first.prompt());
}
BENCHMARK(polish_prompt)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
