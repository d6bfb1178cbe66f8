// Texts of awkward shapes pasted into the empty root view, from the key to the frame's pixels, then typed in: one
// paragraph of 200,000 words, one letter under 50,000 combining marks, 340 KB of prose as one paragraph, and long
// runs of brackets, backticks, links, HTML tags and table pipes (target: each drawn within 500 ms of processor
// time, typing in it at the goals of bench_keystroke). The paste's processor time is the whole process's, helper
// threads included. The anchors, measured in the same run: QTextLayout laying out the pasted text by itself at
// the editor's width, and the keystrokes with the whole window repainted every frame.
#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bench/support/long_paragraph.h"
#include "bench/support/prose_corpus.h"
#include "bench/support/typing_window.h"
#include "src/window/keldo_writer.h"
#include "ui/clipboard.h"
#include "ui/keystroke.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr ui::Size WINDOW{1000, 760};
// The editor's text width in that window, about: the anchor lays the text out at it.
constexpr qreal TEXT_WIDTH = 700;
constexpr int KEYS = 40;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The generated document's paragraphs, headings and lists run together into one paragraph of about `bytes`.
std::string prose_paragraph(std::size_t bytes) {
  std::string text;
  for (int words = 60'000; text.size() < bytes; words += 10'000) text = bench_support::corpus(words);
  text.resize(bytes);
  std::ranges::replace(text, '\n', ' ');
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  return text;
}

enum Shape { Words, Marks, Prose, Brackets, Backticks, Links, Tags, Pipes };

std::string pasted(Shape shape) {
  switch (shape) {
    case Words:
      return repeated("word ", 200'000);
    case Marks:
      return "a" + repeated("\u0301", 50'000);
    case Prose:
      return prose_paragraph(340'000);
    case Brackets:
      return repeated("[", 50'000) + "x" + repeated("]", 50'000) + repeated("(", 50'000);
    case Backticks:
      return repeated("`a", 50'000) + repeated("``", 25'000);
    case Links:
      return repeated("[a link](https://example.com/page) and ", 5'000);
    case Tags:
      return repeated("<span class=\"x\">text</span> ", 5'000);
    case Pipes:
      return "| a | b |\n| - | - |\n" + repeated("| cell ", 20'000) + "|";
  }
  return {};
}

struct Writer : bench_support::TypingWindow {
  Writer() : TypingWindow(WINDOW) {}
};

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// range(0): the shape pasted; range(1): 1 to repaint only what changed, 0 to repaint the whole window.
void BM_Paste(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const std::string text = pasted(shape);
  const ui::Keystroke paste = *ui::parse_keystroke("shift-insert");
  const ui::Keystroke letter = *ui::parse_keystroke("x");
  const ui::Keystroke erase = *ui::parse_keystroke("backspace");
  std::vector<double> paste_ms, paste_cpu, key_ms, key_cpu, qt_ms;
  for (auto _ : state) {
    state.PauseTiming();
    Writer writer;
    writer.damaged = state.range(1) != 0;
    writer.cx.app().write_to_clipboard(ui::ClipboardItem::new_string(text));
    state.ResumeTiming();
    const auto [pasted_ms, pasted_cpu] = writer.press(paste);
    state.PauseTiming();
    if (writer.length() != text.size()) state.SkipWithError("the paste did not reach the document");
    paste_ms.push_back(pasted_ms);
    paste_cpu.push_back(pasted_cpu);
    for (int i = 0; i < KEYS; ++i) {
      const auto [ms, cpu] = writer.press(i % 2 == 0 ? letter : erase);
      key_ms.push_back(ms);
      key_cpu.push_back(cpu);
    }
    if (writer.length() != text.size()) state.SkipWithError("the typed keys did not reach the document");
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(bench_support::qt_lay_out(QString::fromStdString(text), 16, TEXT_WIDTH));
    qt_ms.push_back(Ms(Clock::now() - start).count());
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["paste_ms"] = median(paste_ms);
  state.counters["paste_cpu_ms"] = median(paste_cpu);
  state.counters["key_median_ms"] = median(key_ms);
  state.counters["key_cpu_median_ms"] = median(key_cpu);
  state.counters["key_longest_ms"] = *std::ranges::max_element(key_ms);
  state.counters["qt_layout_ms"] = median(qt_ms);
}
BENCHMARK(BM_Paste)
    ->ArgNames({"shape", "damaged"})
    ->ArgsProduct({{Words, Marks, Prose, Brackets, Backticks, Links, Tags, Pipes}, {1}})
    ->Args({Prose, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
