// The word changes between a request's text and a model's answer, which the suggestion panel recomputes on every
// streamed update: a 2,000-word passage (target: under 5 ms) and a whole 10,000-word document (target: under the
// 100 ms deadline, without reaching it), each with about 5 % of its words changed.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "src/editing/changes.h"
#include "src/editing/request.h"

namespace {

const std::vector<std::string> VOCABULARY{
    "the",     "writer", "keeps",  "a",       "draft",    "of",    "every", "chapter", "and",      "reads",
    "it",      "aloud",  "before", "sharing", "café",     "naïve", "it’s",  "don't",   "3.5",      "Wi-Fi",
    "“quoted", "words”", "résumé", "Straße",  "deadline", "is",    "near",  "so",      "we",       "work",
    "late",    "reader", "page",   "story",   "plan",     "week",  "clear", "short",   "sentence", "idea",
};

// The separator after the i-th word: commas, full stops and paragraph breaks.
std::string_view separator(std::size_t i) {
  return i % 90 == 89 ? ".\n\n" : i % 13 == 12 ? ", " : i % 17 == 16 ? ". " : " ";
}

// A text of `count` words and an answer with about 5 % of its words replaced, dropped or followed by another.
std::pair<std::string, std::string> edited(std::size_t count) {
  std::mt19937 random(static_cast<uint32_t>(count));
  std::uniform_int_distribution<std::size_t> pick(0, VOCABULARY.size() - 1);
  std::string before, after;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& word = VOCABULARY[pick(random)];
    before.append(word).append(separator(i));
    switch (random() % 60) {
      case 0:
      case 1:
        after.append("revised");
        break;
      case 2:
        break;
      case 3:
        after.append(word).append(" also");
        break;
      default:
        after.append(word);
    }
    after.append(separator(i));
  }
  return {before, after};
}

void BM_ChangesForRequest(benchmark::State& state) {
  const auto [before, after] = edited(static_cast<std::size_t>(state.range(0)));
  const edit_request::Request request(edit_request::EditKind::Proofread, before, nlohmann::ordered_json::object(),
                                      nullptr, {});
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

// The worst case: an answer that shares almost nothing in order with the text. The deadline bounds it.
void BM_ChangesForAnUnrelatedAnswer(benchmark::State& state) {
  const std::string before = edited(10000).first, after = edited(10001).first;
  const edit_request::Request request(edit_request::EditKind::Proofread, before, nlohmann::ordered_json::object(),
                                      nullptr, {});
  for (auto _ : state) benchmark::DoNotOptimize(rewrite::Changes::for_request(request, after));
}
BENCHMARK(BM_ChangesForAnUnrelatedAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
