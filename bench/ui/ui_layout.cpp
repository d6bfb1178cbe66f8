// Lays out and paints a window-sized tree of about 2,000 text runs with the Qt text system: cold (every line
// shaped afresh) and warm (the shaped lines of the previous frame reused); and the rasterising of that frame's
// scene with QPainter.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>
#include "bench/support/text_page.h"

#include "ui/layout/layout_engine.h"
#include "ui/qt/qt_text_system.h"
#include "ui/qt/scene_painter.h"
#include "ui/scene/scene.h"
#include "ui/text/text_system.h"

namespace {

using bench_support::ROWS;
using bench_support::RUNS_PER_ROW;
using bench_support::sample_words;
// Both are fixed, so a line's shaped width depends on its word alone, and two frames over the same
// words ask for the same lines.
constexpr ui::Pixels FONT_SIZE = 14;
constexpr ui::Pixels LINE_HEIGHT = 20;

// Styles the whole text as a single run. The length counts bytes, not characters, so a word with
// an accented UTF-8 letter has a run longer than its letter count.
std::vector<ui::TextRun> runs_for(const std::string& text) {
  ui::TextRun run;
  run.len = text.size();
  run.font = ui::Font::named(ui::SYSTEM_UI_FONT_FAMILY);
  run.color = ui::black();
  return {run};
}

// One frame: a column of wrapping rows of words, each word a measured leaf; then everything painted.
void frame(ui::TextSystem& text, const std::vector<std::string>& words, ui::Scene& scene) {
  // The engine lives for one frame, so the layout tree is built and computed again in warm frames
  // too. What can carry over between frames is held by `text`.
  ui::LayoutEngine engine;
  std::vector<ui::LayoutId> rows;
  // Each shaped line waits here beside its layout id, because its position is known only once the
  // whole tree is computed.
  std::vector<std::pair<ui::LayoutId, ui::ShapedLine>> leaves;
  leaves.reserve(words.size());
  ui::Style row_style;
  row_style.flex_wrap = ui::FlexWrap::Wrap;
  row_style.column_gap = ui::px(6);
  row_style.padding = ui::Edges<ui::Length>::all(ui::px(4));
  row_style.border_widths.bottom = 1;
  for (int r = 0; r < ROWS; ++r) {
    std::vector<ui::LayoutId> children;
    for (int k = 0; k < RUNS_PER_ROW; ++k) {
      // The words are one flat list, row after row: with 10 runs a row, row 2 and run 3 would read
      // word 23. The list must hold at least ROWS * RUNS_PER_ROW words, as the index is not
      // checked.
      const std::string& word = words[static_cast<std::size_t>(r * RUNS_PER_ROW + k)];
      ui::ShapedLine line = text.shape_line(word, FONT_SIZE, runs_for(word));
      // Read before the line is moved into `leaves` below. The measuring function keeps only this
      // number and so does not depend on the line's lifetime.
      ui::Pixels width = line.width();
      children.push_back(engine.request_measured_layout(ui::Style{}, [width](ui::KnownSize, ui::AvailableSize) {
        return ui::Size{width, LINE_HEIGHT};
      }));
      leaves.emplace_back(children.back(), std::move(line));
    }
    rows.push_back(engine.request_layout(row_style, children));
  }
  ui::Style root_style;
  root_style.flex_direction = ui::FlexDirection::Column;
  root_style.width = ui::px(1280);
  root_style.height = ui::px(800);
  root_style.overflow_y = ui::Overflow::Scroll;
  ui::LayoutId root = engine.request_layout(root_style, rows);
  // The bounds read below come from this pass, so it must run after the last request and before
  // any painting.
  engine.compute_layout(root, {ui::AvailableSpace::definite(1280), ui::AvailableSpace::definite(800)});

  // The callers hand in the same scene each time; without this, the entries of earlier frames
  // would pile up.
  scene.clear();
  // Row backgrounds go in ahead of all the text. No row is skipped for lying outside the window.
  for (ui::LayoutId row : rows) {
    scene.insert(
        ui::Quad{engine.layout_bounds(row), ui::rgb(0xF5F5F5), row_style.border_widths, ui::rgb(0xDDDDDD), {}});
  }
  for (const auto& [id, line] : leaves) line.paint(scene, engine.layout_bounds(id).origin, LINE_HEIGHT);
  text.finish_frame();
}

// A new TextSystem in each iteration starts without shaped lines, and its construction and
// destruction are timed too. The platform object is made once and outlives them, so whatever it
// holds itself stays warm.
void BM_LayoutAndPaintCold(benchmark::State& state) {
  bench_support::ensure_qt_app();
  auto platform = std::make_shared<ui::QtTextSystem>();
  std::vector<std::string> words = sample_words();
  ui::Scene scene;
  for (auto _ : state) {
    ui::TextSystem text(platform);
    frame(text, words, scene);
    benchmark::DoNotOptimize(scene.entries().size());
  }
  state.counters["runs"] = static_cast<double>(words.size());
}
BENCHMARK(BM_LayoutAndPaintCold)->Unit(benchmark::kMillisecond);

void BM_LayoutAndPaintWarm(benchmark::State& state) {
  bench_support::ensure_qt_app();
  ui::TextSystem text(std::make_shared<ui::QtTextSystem>());
  std::vector<std::string> words = sample_words();
  ui::Scene scene;
  // This untimed frame does the first shaping, so that the first timed one already has a previous
  // frame to draw on.
  frame(text, words, scene);
  for (auto _ : state) {
    frame(text, words, scene);
    benchmark::DoNotOptimize(scene.entries().size());
  }
  state.counters["runs"] = static_cast<double>(words.size());
}
BENCHMARK(BM_LayoutAndPaintWarm)->Unit(benchmark::kMillisecond);

// Layout and shaping happen once, before the loop; an iteration times the painter and the making
// of its image. The painter works on the same platform object that shaped the text.
void BM_RasterizeFrame(benchmark::State& state) {
  bench_support::ensure_qt_app();
  auto platform = std::make_shared<ui::QtTextSystem>();
  ui::TextSystem text(platform);
  ui::Scene scene;
  frame(text, sample_words(), scene);
  ui::ScenePainter painter(*platform);
  for (auto _ : state) {
    QImage image = painter.render(scene, {1280, 800}, 1, ui::white());
    // constBits gives the pixels without detaching the image, so no copy is added to the measured
    // time.
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["primitives"] = static_cast<double>(scene.entries().size());
}
BENCHMARK(BM_RasterizeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
