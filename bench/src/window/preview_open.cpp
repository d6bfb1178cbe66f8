// Opening the preview on a document that is one paragraph of 682 KB, from the keystroke to the painted frame
// with the Qt text system (target: under 300 ms): left-to-right only, with one Arabic or one Hebrew line, and
// right-to-left with Latin in it; and each frame after, while it stays open (as scrolling draws them). The anchor is
// QTextLayout laying out the preview's text of that paragraph into lines of the preview's column by itself.
//
// Then a table of 2,000 columns and four rows (targets: opened within 500 ms; a frame where only the hover changed
// within 16 ms, ten pointer moves within 500 ms together): opening the preview on it, and the pointer moving on and
// off the footer over it, each move with the frame it asks for (the footer shows and hides). Their anchor is the
// whole window's repaint: the scene of the open preview painted into all of the window's pixels, as a frame that
// keeps nothing from the last paints it.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/support/long_paragraph.h"
#include "bench/support/rasterised_window.h"
#include "bench/support/text_page.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/input_events.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using window::KeldoWriter;

constexpr std::size_t PARAGRAPH_BYTES = 682 * 1024;
constexpr ui::Size WINDOW{1200, 800};

struct Writer : bench_support::RasterisedWindow {
  explicit Writer(const std::string& document) : RasterisedWindow(WINDOW) {
    set_document(document, 0, 0);
    root->read(cx.app()).focus_editor(window, cx.app());
    cx.run_until_parked();
    renderer->draw();
    renderer->draw();
  }
  void toggle() {
    root->update(cx.app(), [&](KeldoWriter& view, KeldoWriter::Cx& c) { view.toggle_preview(window, c); });
    cx.run_until_parked();
    renderer->draw();
  }
  bool open() { return root->read(cx.app()).preview.document.has_value(); }
};

// Opens the preview on the writer's document at every turn, timed to its painted frame.
void time_openings(benchmark::State& state, Writer& writer) {
  for (auto _ : state) {
    writer.toggle();
    state.PauseTiming();
    if (!writer.open()) state.SkipWithError("the preview did not open");
    // Closed again, and two frames without it, so the next opening shapes its text afresh.
    writer.toggle();
    writer.renderer->draw();
    state.ResumeTiming();
  }
}

void BM_OpenPreview(benchmark::State& state) {
  Writer writer(bench_support::long_paragraph(PARAGRAPH_BYTES, static_cast<bench_support::Script>(state.range(0))));
  time_openings(state, writer);
}

void BM_FrameOfOpenPreview(benchmark::State& state) {
  Writer writer(bench_support::long_paragraph(PARAGRAPH_BYTES, static_cast<bench_support::Script>(state.range(0))));
  writer.toggle();
  for (auto _ : state) {
    writer.root->update(writer.cx.app(), [](KeldoWriter&, KeldoWriter::Cx& c) { c.notify(); });
    writer.renderer->draw();
  }
}

void BM_QTextLayoutAnchor(benchmark::State& state) {
  bench_support::ensure_qt_app();
  const QString text = QString::fromStdString(
      bench_support::preview_text(PARAGRAPH_BYTES, static_cast<bench_support::Script>(state.range(0))));
  // The preview's body text: 19 pixels in a column of 924.
  for (auto _ : state) benchmark::DoNotOptimize(bench_support::qt_lay_out(text, 19, 924));
}

// A table of `columns` columns: its header and three rows, every cell a short word and its number.
std::string wide_table(int columns) {
  std::string header = "|", rule = "|", rows;
  for (int c = 0; c < columns; ++c) {
    header += " col" + std::to_string(c) + " |";
    rule += " --- |";
  }
  for (int r = 0; r < 3; ++r) {
    rows += "|";
    for (int c = 0; c < columns; ++c) rows += " r" + std::to_string(r) + "c" + std::to_string(c) + " |";
    rows += "\n";
  }
  return header + "\n" + rule + "\n" + rows;
}

void BM_OpenPreviewOfWideTable(benchmark::State& state) {
  Writer writer(wide_table(static_cast<int>(state.range(0))));
  time_openings(state, writer);
}

// Ten moves of the pointer, from the middle of the preview onto the footer and back, each with the frame it asks for.
void BM_PointerOverPreviewOfWideTable(benchmark::State& state) {
  Writer writer(wide_table(static_cast<int>(state.range(0))));
  writer.toggle();
  const ui::Point over_text{WINDOW.width / 2, WINDOW.height / 2};
  const ui::Point over_footer{WINDOW.width / 2, WINDOW.height - 20};
  double frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      writer.cx.simulate_event(writer.window,
                               ui::MouseMoveEvent{i % 2 == 0 ? over_footer : over_text, std::nullopt, {}});
      writer.cx.run_until_parked();
      if (writer.renderer->draw_if_needed()) ++frames;
    }
  }
  state.counters["frames_per_move"] = frames / 10 / static_cast<double>(state.iterations());
}

// The anchor: the whole window of the open preview painted into its pixels.
void BM_WholeWindowRepaintAnchor(benchmark::State& state) {
  Writer writer(wide_table(static_cast<int>(state.range(0))));
  writer.toggle();
  writer.damaged = false;
  for (auto _ : state) writer.rasterise();
}

// 0 left-to-right, 1 with an Arabic line, 2 with a Hebrew line, 3 right-to-left.
BENCHMARK(BM_OpenPreview)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfOpenPreview)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextLayoutAnchor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
// The table's columns.
BENCHMARK(BM_OpenPreviewOfWideTable)->ArgName("columns")->Arg(500)->Arg(2'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointerOverPreviewOfWideTable)->ArgName("columns")->Arg(500)->Arg(2'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeWindowRepaintAnchor)->ArgName("columns")->Arg(2'000)->Unit(benchmark::kMillisecond);

}  // namespace
