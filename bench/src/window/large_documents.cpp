// Documents of 0.1, 1, 3 and 10 MB shaped like a program's manual (prose with key names and inline tags, HTML
// blocks, tables, indented and fenced examples, lists, and a long quoted paragraph of one word), pasted into the
// empty root view and typed in: the paste from its key to the first frame's pixels (paste_ms on the clock,
// paste_cpu_ms of the process; the UI loop runs the turn the key queued before the frame, as the program's does,
// while the background work waits), the paste's processor time once all its
// work has settled (settled_cpu_ms, every thread; rows out of view keep their estimates), ten
// letters typed at the end, ten in the quoted paragraph and ten at the start, each from the key to the frame's pixels
// (key_mean_ms and key_longest_ms, processor time of the process), the spelling pass after a pause (spelling_ui_ms: the
// processor time of the UI thread from the pause to the marks, the real spell checker answering on its own thread), and
// the process's peak memory against the text's size (peak_per_byte). Targets: the mean key at 10 MB at most 1.5 times
// the one at 0.1 MB and at most 5 ms; the spelling pass at most 4 ms of the UI thread at 10 MB; the paste's first frame
// within 0.5 s of a 10 MB paste, and its processor time at most 1.5 s at 3 MB and 3 s at 10 MB; the peak at most 40
// bytes per byte of text. The anchor is the same document of 0.1 MB, measured in the same run: its key is the one the
// others are held to.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>

#include "bench/support/manual_document.h"
#include "bench/support/process_memory.h"
#include "bench/support/typing_window.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "ui/channel.h"
#include "ui/clipboard.h"
#include "ui/keystroke.h"

namespace {

constexpr ui::Size WINDOW{1000, 760};
constexpr int KEYS = 10;
constexpr auto ANSWER_LIMIT = std::chrono::seconds(60);

// The spell checker of the bridge, answering on the UI thread as the program has it, with a count of the answers
// the root view was handed.
struct CountedChecker {
  explicit CountedChecker(ui::App& app) : app_(app) {
    spelling::answer_on_main_thread(app.foreground_executor().dispatcher());
    app.default_global<text_change::SpellChecker>().check = [this](const ui::ForegroundExecutor& executor,
                                                                   std::vector<spelling::Part> parts) {
      auto [sender, receiver] = ui::unbounded_channel<spelling::CheckResult>(executor);
      app_.foreground_executor()
          .spawn([this, answers = spelling::check(executor, std::move(parts)),
                  sender = std::move(sender)]() mutable -> ui::Task<void> {
            std::optional<spelling::CheckResult> answer = co_await answers.next();
            if (answer) sender.send(std::move(*answer));
            ++answered;
          })
          .detach();
      return std::move(receiver);
    };
  }
  ~CountedChecker() { spelling::answer_on_main_thread(nullptr); }
  CountedChecker(const CountedChecker&) = delete;
  CountedChecker& operator=(const CountedChecker&) = delete;

  int answered = 0;

 private:
  ui::App& app_;
};

struct Writer : bench_support::TypingWindow {
  // A big change's reading runs on a thread of its own, as on the program's thread pool, while the keys and frames
  // go on; its end is handed back through the UI loop.
  Writer() : TypingWindow(WINDOW) {
    cx.app().default_global<window::ReadingRunner>().run = [](ui::App& app, std::function<void()> work) {
      auto [sender, receiver] = ui::unbounded_channel<bool>(app.foreground_executor());
      std::thread([work = std::move(work), sender = std::move(sender)]() mutable {
        work();
        sender.send(true);
      }).detach();
      return app.foreground_executor().spawn(
          [receiver = std::move(receiver)]() mutable -> ui::Task<void> { (void)co_await receiver.next(); });
    };
  }

  void place_caret(std::size_t at) {
    root->read(cx.app()).editor.update(cx.app(),
                                       [&](window::KeldoWriter::Editor& e, window::KeldoWriter::Editor::Cx& c) {
                                         e.set_selected_range({at, at}, c);
                                       });
    cx.run_until_parked();
    renderer->draw();
    rasterise();
  }

  // The key to its frame's pixels, the frame drawn after one turn of the UI loop: what the frame leaves to later
  // runs after it. The time on the clock and the process's processor time, in milliseconds.
  std::pair<double, double> press_to_first_frame(const ui::Keystroke& keystroke) {
    using Ms = std::chrono::duration<double, std::milli>;
    const double cpu_start = bench_support::cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    window.dispatch_keystroke(keystroke);
    cx.run_foreground_turn();
    renderer->draw();
    rasterise();
    return {Ms(std::chrono::steady_clock::now() - start).count(),
            bench_support::cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - cpu_start};
  }

  // The pause after the last key, until the root view has the checker's answer: the UI thread's processor time.
  // False when no answer came.
  std::optional<double> spelling_pass(int& answered) {
    const int before = answered;
    const double cpu = bench_support::cpu_ms(CLOCK_THREAD_CPUTIME_ID);
    cx.advance_clock(text_change::SPELLING_DELAY);
    const auto limit = std::chrono::steady_clock::now() + ANSWER_LIMIT;
    // The analysis of a big paste may come back after the spelling's answer.
    const auto waiting = [&] { return answered == before || root->read(cx.app()).marks().away(); };
    while (waiting()) {
      if (std::chrono::steady_clock::now() > limit) return std::nullopt;
      cx.run_until_parked();
      if (waiting()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    cx.run_until_parked();
    renderer->draw();
    rasterise();
    return bench_support::cpu_ms(CLOCK_THREAD_CPUTIME_ID) - cpu;
  }
};

// range(0): the document's size in KB.
void BM_LargeDocument(benchmark::State& state) {
  const std::string text = bench_support::manual_document(static_cast<std::size_t>(state.range(0)) * 1'000);
  const std::size_t quoted = text.find("\n> word") + 3;
  const ui::Keystroke paste = *ui::parse_keystroke("shift-insert");
  const ui::Keystroke letter = *ui::parse_keystroke("x");
  double paste_ms = 0, paste_cpu = 0, settled_cpu = 0, keys_cpu = 0, key_longest = 0, spelling_ui = 0;
  long peak_kb = 0;
  for (auto _ : state) {
    Writer writer;
    CountedChecker checker(writer.cx.app());
    writer.cx.app().write_to_clipboard(ui::ClipboardItem::new_string(text));
    bench_support::reset_peak();
    const long base_kb = bench_support::status_kb("VmRSS:");
    const double settle_start = bench_support::cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
    std::tie(paste_ms, paste_cpu) = writer.press_to_first_frame(paste);
    if (writer.length() != text.size()) state.SkipWithError("the paste did not reach the document");
    // Whatever the paste left to finish: the spelling of the whole text among it.
    if (!writer.spelling_pass(checker.answered)) state.SkipWithError("the spell checker did not answer");
    settled_cpu = bench_support::cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - settle_start;
    keys_cpu = key_longest = 0;
    std::size_t typed = 0;
    // At the end, in the quoted paragraph, then at the start: no key moves the places typed at after it.
    for (const std::size_t at : {writer.length(), quoted, std::size_t{0}}) {
      writer.place_caret(at);
      for (int i = 0; i < KEYS; ++i) {
        const double cpu = writer.press(letter).second;
        keys_cpu += cpu;
        key_longest = std::max(key_longest, cpu);
      }
      typed += KEYS;
    }
    if (writer.length() != text.size() + typed) state.SkipWithError("the typed keys did not reach the document");
    const std::optional<double> pass = writer.spelling_pass(checker.answered);
    if (!pass) state.SkipWithError("the spell checker did not answer after the keys");
    spelling_ui = pass.value_or(0);
    peak_kb = bench_support::status_kb("VmHWM:") - base_kb;
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["paste_ms"] = paste_ms;
  state.counters["paste_cpu_ms"] = paste_cpu;
  state.counters["settled_cpu_ms"] = settled_cpu;
  state.counters["key_mean_ms"] = keys_cpu / (3 * KEYS);
  state.counters["key_longest_ms"] = key_longest;
  state.counters["spelling_ui_ms"] = spelling_ui;
  state.counters["peak_per_byte"] = static_cast<double>(peak_kb) * 1024 / static_cast<double>(text.size());
}
BENCHMARK(BM_LargeDocument)
    ->ArgName("kb")
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(3'000)
    ->Arg(10'000)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
