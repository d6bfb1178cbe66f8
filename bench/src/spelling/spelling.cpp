// The spelling check through the spell checker's C interface, as the spelling pass runs it 300 ms after the writer
// stops typing: of a document unlike the last one checked, and of one that differs from it by one typed letter.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "bridge/spelling.h"
#include "src/spelling/spelling.h"

namespace {

// A document of `words` words: a short paragraph with two misspellings, an accented word and a curly apostrophe,
// written again and again.
std::string document(std::size_t words) {
  static const std::string paragraph =
      "The writer keeps a draft of every chapter and reads it aloud before sharing it. "
      "It’s naive to think teh first version is the last, so we recieve notes at the café and revise.\n\n";
  static const std::size_t paragraph_words = 34;
  std::string text;
  for (std::size_t written = 0; written < words; written += paragraph_words) text += paragraph;
  return text;
}

struct Waiter {
  std::string answer;
  std::mutex mutex;
  std::condition_variable done;
  bool answered = false;

  static void completion(void* context, char* answer) {
    auto* self = static_cast<Waiter*>(context);
    std::lock_guard lock(self->mutex);
    self->answered = true;
    self->answer = answer;
    std::free(answer);
    self->done.notify_one();
  }
};

std::string answer_of(const std::string& text) {
  Waiter waiter;
  keldo_spelling_check(text.c_str(), &waiter, Waiter::completion);
  std::unique_lock lock(waiter.mutex);
  waiter.done.wait(lock, [&] { return waiter.answered; });
  return std::move(waiter.answer);
}

std::size_t check(const std::string& text) { return answer_of(text).size(); }

void BM_CheckDocument(benchmark::State& state) {
  std::string text = document(static_cast<std::size_t>(state.range(0)));
  check("warm up");  // loads the dictionary outside the measurement
  for (auto _ : state) {
    // Another first and last letter each time: no line is left as the last check saw it.
    text.front() = text.front() == 'T' ? 'A' : 'T';
    text.back() = text.back() == '\n' ? 'x' : '\n';
    benchmark::DoNotOptimize(check(text));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckDocument)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A letter typed in the middle of the document (and taken back the next time), then the pause.
void BM_OneKeyThenPause(benchmark::State& state) {
  std::string text = document(static_cast<std::size_t>(state.range(0)));
  check("warm up");
  check(text);
  const std::size_t middle = text.size() / 2;
  for (auto _ : state) {
    if (text[middle] == 'q') {
      text.erase(middle, 1);
    } else {
      text.insert(middle, 1, 'q');
    }
    benchmark::DoNotOptimize(check(text));
  }
}
BENCHMARK(BM_OneKeyThenPause)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The UI thread's share of one pause: blanking the writer's terms in the whole text, then reading the answer and
// keeping the ranges that may be marked.
void BM_PauseOnTheUiThread(benchmark::State& state) {
  const std::string text = document(static_cast<std::size_t>(state.range(0)));
  const std::vector<std::string> terms = {"Keldo", "draft"};
  const std::string answer = answer_of(text);
  for (auto _ : state) {
    const std::string checked = spelling::exclude_terms(text, text, terms);
    auto misspellings = spelling::imp::read_answer(answer);
    benchmark::DoNotOptimize(spelling::ranges(text, checked, std::move(*misspellings)));
  }
}
BENCHMARK(BM_PauseOnTheUiThread)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_Guesses(benchmark::State& state) {
  check("warm up");
  for (auto _ : state) std::free(keldo_spelling_suggestions("recieve"));
}
BENCHMARK(BM_Guesses)->Unit(benchmark::kMillisecond);

}  // namespace
