// Checking a whole document through the spell checker's C interface, as the spelling pass does 300 ms after the
// writer stops typing.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <random>
#include <string>

#include "bridge/spelling.h"

namespace {

// Prose of `words` words with the odd misspelling, accented word and curly apostrophe.
std::string prose(std::size_t words) {
    // Two of the 30 entries, "teh" and "recieve", are misspelt, so about one word in fifteen gives
    // the checker something to report.
    static const char* const vocabulary[] = {
        "the",    "writer",  "keeps", "a",        "draft",  "of",   "every", "chapter", "and",  "reads",
        "it",     "aloud",   "before", "sharing", "naive",  "it’s", "don't", "teh",     "recieve", "deadline",
        "is",     "near",    "so",    "we",       "café",   "3.5",  "Wi-Fi", "quickly", "their", "paragraph",
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(vocabulary) - 1);
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        text += vocabulary[pick(random)];
        // The tests run in order: word 879 meets both the paragraph and the comma test and ends
        // the paragraph.
        text += i % 80 == 79 ? ".\n\n" : i % 11 == 10 ? ", " : i % 17 == 16 ? ". " : " ";
    }
    return text;
}

// Turns the callback interface into a blocking call. It lives on the stack of `check`, which must
// not return until the callback has finished with it.
struct Waiter {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    std::size_t answer_bytes = 0;

    // Static, so it converts to a plain function pointer; the object arrives through `context`
    // instead.
    static void completion(void* context, char* answer) {
        auto* self = static_cast<Waiter*>(context);
        std::lock_guard lock(self->mutex);
        self->answered = true;
        // The length is taken before the buffer is released. `answer` must be a null-terminated
        // string from malloc, and the callback owns it.
        self->answer_bytes = std::string(answer).size();
        std::free(answer);
        // Notifying under the lock keeps the waiter from returning and destroying the condition
        // variable while it is still in use here.
        self->done.notify_one();
    }
};

std::size_t check(const std::string& text) {
    Waiter waiter;
    keldo_spelling_check(text.c_str(), &waiter, Waiter::completion);
    // Locked only after the request, so a callback made during the call itself cannot deadlock. If
    // the answer is already in, the predicate ends the wait at once.
    std::unique_lock lock(waiter.mutex);
    waiter.done.wait(lock, [&] { return waiter.answered; });
    return waiter.answer_bytes;
}

void BM_CheckDocument(benchmark::State& state) {
    const std::string text = prose(static_cast<std::size_t>(state.range(0)));
    check("warm up");  // loads the dictionary outside the measurement
    for (auto _ : state) benchmark::DoNotOptimize(check(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Wall time is used because this thread sleeps while it waits, and its CPU time would miss work
// done on another thread.
BENCHMARK(BM_CheckDocument)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Guesses(benchmark::State& state) {
    check("warm up");
    // The caller owns the returned suggestions, so each pass frees them, and that cost is part of
    // the timing.
    for (auto _ : state) std::free(keldo_spelling_suggestions("recieve"));
}
BENCHMARK(BM_Guesses)->Unit(benchmark::kMillisecond);

}  // namespace
