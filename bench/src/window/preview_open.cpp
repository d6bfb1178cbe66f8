// Opening the preview on a document that is one paragraph of 682 KB, from the keystroke to the painted frame
// with the Qt text system (target: under 300 ms): left-to-right only, with one Arabic or one Hebrew line, and
// right-to-left with Latin in it; and each frame after, while it stays open (as scrolling draws them). The anchor is
// QTextLayout laying out the preview's text of that paragraph into lines of the preview's column by itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/support/long_paragraph.h"
#include "bench/support/root_window.h"
#include "bench/support/text_page.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using window::KeldoWriter;

constexpr std::size_t PARAGRAPH_BYTES = 682 * 1024;
constexpr ui::Size WINDOW{1200, 800};

struct Writer : bench_support::RootWindow {
  explicit Writer(const std::string& document) : RootWindow(WINDOW) {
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

void BM_OpenPreview(benchmark::State& state) {
  Writer writer(bench_support::long_paragraph(PARAGRAPH_BYTES, static_cast<bench_support::Script>(state.range(0))));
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

// 0 left-to-right, 1 with an Arabic line, 2 with a Hebrew line, 3 right-to-left.
BENCHMARK(BM_OpenPreview)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfOpenPreview)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextLayoutAnchor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
