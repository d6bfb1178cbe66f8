// The writing check's own work on a document of 10,000 words (target: under 5 ms beside the model's time):
// parsing and blanking the document, cutting and batching its prose, building each batch's request, and reading
// and placing a scripted reply of six issues per batch.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/prose_corpus.h"
#include "src/document/syntax.h"
#include "src/models/cancellation.h"
#include "src/review/check.h"

namespace {

// The occurrence of the match of `quote` at `at` among the non-overlapping matches in `text`, or 0.
uint64_t occurrence_at(std::string_view text, std::string_view quote, std::size_t at) {
  uint64_t count = 0;
  for (std::size_t from = 0;;) {
    const std::size_t found = text.find(quote, from);
    if (found == std::string_view::npos || found > at) return 0;
    ++count;
    if (found == at) return count;
    from = found + quote.size();
  }
}

// Six issues spread over the batch's pieces, each quoting two or three words of its prose.
std::string reply_for(const review::Batch& batch, std::string_view prose) {
  constexpr int ISSUES = 6;
  constexpr const char* CATEGORIES[] = {"grammar", "mechanics", "clarity", "word-choice"};
  nlohmann::json issues = nlohmann::json::array();
  for (int i = 0; issues.size() < ISSUES && i < 4 * ISSUES; ++i) {
    const review::Piece& piece = batch[static_cast<std::size_t>(i) % batch.size()];
    const std::string_view text = prose.substr(piece.range.start, piece.range.end - piece.range.start);
    std::size_t at = text.size() * static_cast<std::size_t>(i % ISSUES + 1) / (ISSUES + 2);
    while (at < text.size() && (at == 0 || text[at - 1] != ' ' || !std::isalpha(static_cast<unsigned char>(text[at]))))
      ++at;
    const std::size_t end = text.find(' ', at + 8);
    if (at >= text.size() || end == std::string_view::npos) continue;
    const std::string_view quote = text.substr(at, end - at);
    const uint64_t occurrence = occurrence_at(text, quote, at);
    if (occurrence == 0) continue;
    issues.push_back({{"blockId", std::to_string(piece.range.start)},
                      {"quote", quote},
                      {"occurrence", occurrence},
                      {"category", CATEGORIES[i % 4]},
                      {"reason", "A clearer wording reads better here."}});
  }
  return nlohmann::json{{"issues", issues}}.dump();
}

void writing_check(benchmark::State& state) {
  const std::string text = bench_support::corpus(static_cast<int>(state.range(0)));
  const std::string prose = document::parse(text).prose_view(text);
  std::vector<std::string> replies;
  for (const auto& batch : review::batches(text, prose)) replies.push_back(reply_for(batch, prose));
  std::size_t next = 0;
  const review::Ask scripted = [&](const editing::Request&, const models::Cancellation&) {
    return std::expected<std::string, std::string>(replies[next++ % replies.size()]);
  };
  const review::Snapshot snapshot{text, {"GitHub", "Wi-Fi", "Keldo Writer"}, nullptr};
  std::size_t found = 0;
  for (auto _ : state) {
    next = 0;
    models::Cancellation cancellation;
    auto issues = review::check(snapshot, cancellation, scripted);
    if (!issues) {
      state.SkipWithError(issues.error().c_str());
      return;
    }
    found = issues->size();
    benchmark::DoNotOptimize(issues);
  }
  state.counters["batches"] = static_cast<double>(replies.size());
  state.counters["issues"] = static_cast<double>(found);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(writing_check)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
