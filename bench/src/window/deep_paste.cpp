// Pasting a text of deep or odd Markdown into an empty document, from the edit to the drawn frame (the text change,
// the Markdown reading, the analysis, the marks and the frame with the Qt text system; target: under 500 ms of
// processor time, all threads counted, and under 1 s for the 4 MB list), and opening the preview on it. The texts:
// block quotes, emphasis and lists nested thousands of levels deep (a list on one line, and one of an item a line),
// and long runs of brackets, backticks, links, HTML tags and table pipes. The counter peak_mb is the most memory the
// process held while the paste was read, beyond what it held before. The anchors are the same paste of plain prose
// of the same length: 20 KB for the short texts, 4 MB for the list of an item a line.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/support/process_memory.h"
#include "bench/support/root_window.h"
#include "src/window/keldo_writer.h"
#include "ui/element/window_renderer.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using window::KeldoWriter;

constexpr ui::Size WINDOW{1000, 760};

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string pasted(int which) {
  switch (which) {
    case 0:  // 3,000 nested block quotes (3 KB)
      return repeat(">", 3000) + " x";
    case 1:  // 20,000 nested block quotes
      return repeat(">", 20000) + " x";
    case 2:  // 2,500 nested emphasis pairs
      return repeat("*word ", 2500) + "x" + repeat(" word*", 2500);
    case 3:  // a list nested 2,000 levels
      return repeat("- ", 2000) + "x";
    case 4:  // brackets: 20,000 open, then as many closed
      return repeat("[", 20000) + "x" + repeat("]", 20000);
    case 5:  // backtick runs of every length that never close
      return repeat("`a``", 10000);
    case 6:  // 5,000 links in one paragraph
      return repeat("[link](https://example.com/a) ", 5000);
    case 7:  // 10,000 inline HTML tags
      return repeat("<span>a</span> ", 10000);
    case 8:  // a table of 2,000 columns and 20 rows
      return repeat("| a ", 2000) + "|\n" + repeat("|---", 2000) + "|\n" + repeat(repeat("| b ", 2000) + "|\n", 20);
    case 9:  // the anchor: plain prose of 20 KB
      return repeat("Plain words in a plain sentence. ", 620);
    case 10: {  // a list nested 2,000 levels, an item a line, each indented under the one before (4 MB)
      std::string text;
      for (std::size_t level = 0; level < 2000; ++level) text.append(2 * level, ' ') += "- item\n";
      return text;
    }
    case 11:  // its anchor: plain prose of 4 MB in lines of the same length
      return repeat(repeat("Plain words in a plain sentence. ", 60) + "\n", 2000);
    default:
      return {};
  }
}

struct Writer : bench_support::RootWindow {
  Writer() : RootWindow(WINDOW) {
    root->read(cx.app()).focus_editor(window, cx.app());
    cx.run_until_parked();
    renderer->draw();
  }
  void replace_all(std::string_view text) {
    root->read(cx.app()).editor.update(cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{0, e.text.len()}, std::string(text)}}, window, c);
    });
    cx.run_until_parked();
    renderer->draw();
  }
  void toggle_preview() {
    root->update(cx.app(), [&](KeldoWriter& view, KeldoWriter::Cx& c) { view.toggle_preview(window, c); });
    cx.run_until_parked();
    renderer->draw();
  }
};

void BM_Paste(benchmark::State& state) {
  const std::string text = pasted(static_cast<int>(state.range(0)));
  Writer writer;
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    writer.replace_all("");
    const long before = bench_support::status_kb("VmRSS:");
    bench_support::reset_peak();
    state.ResumeTiming();
    writer.replace_all(text);
    state.PauseTiming();
    peak = std::max(peak, bench_support::status_kb("VmHWM:") - before);
    state.ResumeTiming();
  }
  state.counters["peak_mb"] = static_cast<double>(peak) / 1024;
  state.counters["kb"] = static_cast<double>(text.size()) / 1024;
}

void BM_OpenPreview(benchmark::State& state) {
  Writer writer;
  writer.replace_all(pasted(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    writer.toggle_preview();
    state.PauseTiming();
    if (!writer.root->read(writer.cx.app()).preview) state.SkipWithError("the preview did not open");
    writer.toggle_preview();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Paste)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_OpenPreview)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

}  // namespace
