// A whole frame through the element tree: a root view rebuilds a window-sized tree of about 2,000 text elements
// in wrapping rows, which is laid out, prepainted and painted with the Qt text system; cold (a fresh text system,
// every line shaped) and warm (the previous frame's shaped lines reused).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>
#include "bench/support/text_page.h"

#include "ui/element/div.h"
#include "ui/element/text.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using bench_support::ROWS;
using bench_support::RUNS_PER_ROW;
using bench_support::sample_words;

struct Page {
  std::vector<std::string> words;
  ui::AnyElement render(ui::Window&, ui::Context<Page>&) {
    std::vector<ui::AnyElement> rows;
    for (int r = 0; r < ROWS; ++r) {
      std::vector<ui::AnyElement> cells;
      for (int k = 0; k < RUNS_PER_ROW; ++k)
        cells.emplace_back(ui::text(words[static_cast<std::size_t>(r * RUNS_PER_ROW + k)]));
      rows.emplace_back(ui::div()
                            .id(ui::ElementId("row", r))
                            .flex_wrap()
                            .gap(ui::px(6))
                            .p(ui::px(4))
                            .border({0, 0, 1, 0}, ui::rgb(0xDDDDDD))
                            .bg(ui::rgb(0xF5F5F5))
                            .children(std::move(cells)));
    }
    return ui::AnyElement(ui::div().flex_col().size_full().overflow_y_scroll(scroll).children(std::move(rows)));
  }
  ui::ScrollHandle scroll;
};

struct Setup {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window([](ui::Window& w, ui::App&) { w.set_viewport_size({1280, 800}); });
  ui::Entity<Page> page = cx.app().new_entity<Page>([](ui::Context<Page>&) { return Page{sample_words(), {}}; });
  std::shared_ptr<ui::QtTextSystem> text_system = std::make_shared<ui::QtTextSystem>();
};

void BM_ElementFrameCold(benchmark::State& state) {
  bench_support::ensure_qt_app();
  Setup setup;
  for (auto _ : state) {
    auto renderer = ui::WindowRenderer::for_view(setup.window, setup.text_system, setup.page);
    benchmark::DoNotOptimize(renderer.draw().entries().size());
  }
  state.counters["runs"] = ROWS * RUNS_PER_ROW;
}
BENCHMARK(BM_ElementFrameCold)->Unit(benchmark::kMillisecond);

void BM_ElementFrameWarm(benchmark::State& state) {
  bench_support::ensure_qt_app();
  Setup setup;
  auto renderer = ui::WindowRenderer::for_view(setup.window, setup.text_system, setup.page);
  renderer.draw();
  for (auto _ : state) benchmark::DoNotOptimize(renderer.draw().entries().size());
  state.counters["runs"] = ROWS * RUNS_PER_ROW;
}
BENCHMARK(BM_ElementFrameWarm)->Unit(benchmark::kMillisecond);

}  // namespace
