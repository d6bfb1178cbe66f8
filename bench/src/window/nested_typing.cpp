// Documents whose nesting or length would make every keystroke read them whole, pasted into the empty root view
// from the clipboard and then typed in, each key to the frame's pixels: a staircase of block quotes (line i opens i
// levels, "> quote 1", ">> quote 2", …) of 1,000, 3,000 and 4,000 lines, the same staircase mixed with list items,
// code spans and emphasis, 3,000 quoted lines of 1,500 bytes (4.5 MB; the same line each time, or running prose),
// and one paragraph of 500 KB typed at its start (targets: the paste under 3 s of processor time, all threads
// counted; each key under 50 ms, ten under 0.5 s; the process's peak under 2 GB; and once all the text is selected
// and one word pasted over it, the resident memory two seconds later under 400 MB). The ten keys are letters typed
// at the end (at the start for the paragraph), each timed by the process's processor time. The anchor of each is
// the same paste and keys in plain prose of the same length and lines (for the paragraph, the same prose in
// paragraphs of about 600 bytes), measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "bench/support/process_memory.h"
#include "bench/support/prose_corpus.h"
#include "bench/support/typing_window.h"
#include "src/window/keldo_writer.h"
#include "ui/clipboard.h"
#include "ui/keystroke.h"

namespace {

constexpr ui::Size WINDOW{1000, 760};
constexpr int KEYS = 10;

enum Family { Staircase1000, Staircase3000, Staircase4000, MixedStaircase, QuotedLines, QuotedProse, LongParagraph };

std::string staircase(int lines, bool mixed) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    text.append(static_cast<std::size_t>(i), '>');
    const std::string n = std::to_string(i);
    if (!mixed) {
      text += " quote " + n + "\n";
      continue;
    }
    switch (i % 4) {
      case 0:
        text += " quote " + n + "\n";
        break;
      case 1:
        text += " - item " + n + "\n";
        break;
      case 2:
        text += " some `code " + n + "` here\n";
        break;
      default:
        text += " 1. *emphasis* and **strong** " + n + "\n";
        break;
    }
  }
  return text;
}

// Prose from the corpus, its paragraphs run together, of `bytes` bytes.
std::string prose(std::size_t bytes) {
  std::string text;
  for (int words = 2'000; text.size() < bytes; words *= 2) {
    text = bench_support::corpus(words);
    text.erase(0, text.find("\n\n") + 2);  // the first heading, which would make the paragraph a heading
  }
  text.resize(bytes);
  std::ranges::replace(text, '\n', ' ');
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  return text;
}

// `lines` quoted lines of prose of `bytes` each: the same line each time, or each line the next stretch of prose.
std::string quoted_lines(int lines, std::size_t bytes, bool varied) {
  const std::string words = prose(varied ? static_cast<std::size_t>(lines) * bytes : bytes);
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "> " + words.substr(varied ? static_cast<std::size_t>(i) * bytes : 0, bytes) + "\n";
  return text;
}

std::string document(Family family) {
  switch (family) {
    case Staircase1000:
      return staircase(1'000, false);
    case Staircase3000:
      return staircase(3'000, false);
    case Staircase4000:
      return staircase(4'000, false);
    case MixedStaircase:
      return staircase(3'000, true);
    case QuotedLines:
      return quoted_lines(3'000, 1'500, false);
    case QuotedProse:
      return quoted_lines(3'000, 1'500, true);
    case LongParagraph:
      return prose(500'000);
  }
  return {};
}

// Plain prose in as many lines, each as long as the document's line there; the long paragraph's is the same
// prose in paragraphs of about 600 bytes.
std::string anchor(Family family, const std::string& text) {
  std::string out = text;
  if (family == LongParagraph) {
    for (std::size_t at = out.find(' ', 600); at != std::string::npos; at = out.find(' ', at + 600)) out[at] = '\n';
    return out;
  }
  const std::string words = prose(std::max<std::size_t>(text.size(), 1));
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] != '\n') out[i] = words[i];
  return out;
}

struct Writer : bench_support::TypingWindow {
  Writer() : TypingWindow(WINDOW) {}

  // Selects the bytes from `start` to `end` and draws the frame that shows them: the process's processor time.
  double select(std::size_t start, std::size_t end) {
    const double cpu = bench_support::cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
    root->read(cx.app()).editor.update(cx.app(),
                                       [&](window::KeldoWriter::Editor& e, window::KeldoWriter::Editor::Cx& c) {
                                         e.set_selected_range({start, end}, c);
                                       });
    cx.run_until_parked();
    renderer->draw();
    rasterise();
    return bench_support::cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - cpu;
  }
};

// range(0): the family; range(1): 1 for the family's document, 0 for its anchor.
void BM_NestedTyping(benchmark::State& state) {
  const auto family = static_cast<Family>(state.range(0));
  std::string text = document(family);
  if (state.range(1) == 0) text = anchor(family, text);
  const ui::Keystroke paste = *ui::parse_keystroke("shift-insert");
  const ui::Keystroke letter = *ui::parse_keystroke("x");
  double paste_cpu = 0, to_start_cpu = 0, keys_cpu = 0, key_longest = 0;
  long peak_kb = 0, after_kb = 0;
  for (auto _ : state) {
    Writer writer;
    writer.cx.app().write_to_clipboard(ui::ClipboardItem::new_string(text));
    bench_support::reset_peak();
    paste_cpu = writer.press(paste).second;
    if (writer.length() != text.size()) state.SkipWithError("the paste did not reach the document");
    if (family == LongParagraph) to_start_cpu = writer.select(0, 0);
    keys_cpu = key_longest = 0;
    for (int i = 0; i < KEYS; ++i) {
      const double cpu = writer.press(letter).second;
      keys_cpu += cpu;
      key_longest = std::max(key_longest, cpu);
    }
    if (writer.length() != text.size() + KEYS) state.SkipWithError("the typed keys did not reach the document");
    peak_kb = bench_support::status_kb("VmHWM:");
    writer.select(0, writer.length());
    writer.cx.app().write_to_clipboard(ui::ClipboardItem::new_string("word"));
    writer.press(paste);
    if (writer.length() != 4) state.SkipWithError("the word did not replace the document");
    // Two seconds later, a frame drawn in between.
    writer.cx.advance_clock(std::chrono::seconds(1));
    writer.press(letter);
    writer.cx.advance_clock(std::chrono::seconds(1));
    writer.cx.run_until_parked();
    after_kb = bench_support::status_kb("VmRSS:");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["paste_cpu_ms"] = paste_cpu;
  if (family == LongParagraph) state.counters["to_start_cpu_ms"] = to_start_cpu;
  state.counters["keys_cpu_ms"] = keys_cpu;
  state.counters["key_longest_ms"] = key_longest;
  state.counters["peak_mb"] = static_cast<double>(peak_kb) / 1024;
  state.counters["after_mb"] = static_cast<double>(after_kb) / 1024;
}
BENCHMARK(BM_NestedTyping)
    ->ArgNames({"family", "nested"})
    ->ArgsProduct({{Staircase1000, Staircase3000, Staircase4000, MixedStaircase, QuotedLines, QuotedProse,
                    LongParagraph},
                   {1, 0}})
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
