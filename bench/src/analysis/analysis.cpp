// One run of the rule engine, as after every keystroke, on prose documents of 1,000, 10,000 and 100,000 words,
// and how its cost grows between them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/prose_corpus.h"
#include "src/analysis/analysis.h"
#include "src/document/syntax.h"

namespace {

using bench_support::corpus;

void analyze(benchmark::State& state) {
  const std::string text = corpus(static_cast<int>(state.range(0)));
  const std::string prose = syntax::parse(text).prose_view(text);
  const std::vector<std::string> terms = {"GitHub", "Wi-Fi", "Keldo Writer"};
  analysis::analyze(text, prose, terms);  // builds the word tables once
  analysis::Analysis last;
  for (auto _ : state) {
    auto result = analysis::analyze(text, prose, terms);
    benchmark::DoNotOptimize(result.findings.data());
    last = std::move(result);
  }
  state.counters["words"] = static_cast<double>(last.words);
  state.counters["findings"] = static_cast<double>(last.findings.size());
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(analyze)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
