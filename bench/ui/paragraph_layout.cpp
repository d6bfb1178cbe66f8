// One paragraph of 682 KB measured as the preview measures it (shaped once, then wrapped to a 924-pixel column)
// with the Qt text system, cold: left-to-right only, with one Arabic or one Hebrew line, and right-to-left with
// Latin in it. The anchor is QTextLayout laying out the same paragraph into lines of that width by itself.
// Target: under 300 ms for every kind.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/long_paragraph.h"
#include "bench/support/text_page.h"
#include "ui/qt/qt_text_system.h"
#include "ui/text/paragraph.h"
#include "ui/text/text_system.h"

namespace {

constexpr std::size_t PARAGRAPH_BYTES = 682 * 1024;
constexpr ui::Pixels FONT_SIZE = 19;
constexpr ui::Pixels LINE_HEIGHT = 33;
constexpr ui::Pixels COLUMN = 924;

void BM_MeasureParagraph(benchmark::State& state) {
  bench_support::ensure_qt_app();
  const std::string text =
      bench_support::preview_text(PARAGRAPH_BYTES, static_cast<bench_support::Script>(state.range(0)));
  ui::TextRun run;
  run.len = text.size();
  run.font = ui::Font::named(ui::SYSTEM_UI_FONT_FAMILY);
  const ui::TextRun runs[] = {run};
  for (auto _ : state) {
    ui::TextSystem system(std::make_shared<ui::QtTextSystem>());
    const ui::Size size = ui::measure_paragraph(system, text, runs, {FONT_SIZE, LINE_HEIGHT, ui::WhiteSpace::Normal},
                                                {}, {ui::AvailableSpace::definite(COLUMN), {}});
    benchmark::DoNotOptimize(size);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_QTextLayoutAnchor(benchmark::State& state) {
  bench_support::ensure_qt_app();
  const QString text = QString::fromStdString(
      bench_support::preview_text(PARAGRAPH_BYTES, static_cast<bench_support::Script>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(bench_support::qt_lay_out(text, static_cast<int>(FONT_SIZE), COLUMN));
}

// 0 left-to-right, 1 with an Arabic line, 2 with a Hebrew line, 3 right-to-left.
BENCHMARK(BM_MeasureParagraph)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextLayoutAnchor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
