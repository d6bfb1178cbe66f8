// One typed character in the root view, from the key event to the painted frame, in documents of 1,000, 10,000
// and 100,000 words (targets: 8 ms at 10,000 words, 33 ms at 100,000): the keystroke's dispatch and edit, the
// Markdown parse, the analysis, the six decoration sets, then the frame's layout, prepaint and paint into the
// scene with the Qt text system. The scene painter's rasterisation of that scene into an image is measured apart
// (raster_ms), outside the timed figure. Typing a letter and deleting it alternate, so the document keeps its
// size; both are keystrokes the writer makes.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "bench/support/prose_corpus.h"
#include "bench/support/text_page.h"
#include "bench/support/writer_home.h"
#include "src/window/keldo_writer.h"
#include "ui/element/window_renderer.h"
#include "ui/keystroke.h"
#include "ui/qt/qt_text_system.h"
#include "ui/qt/scene_painter.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr ui::Size WINDOW{1000, 760};

ui::Keystroke key(std::string_view name) { return *ui::parse_keystroke(name); }

struct Writer {
  explicit Writer(int words) {
    bench_support::ensure_qt_app();
    window.set_viewport_size(WINDOW);
    root.emplace(KeldoWriter::create(window, cx.app(), {}));
    renderer.emplace(ui::WindowRenderer::for_view(window, text_system, *root));
    const std::string document = bench_support::corpus(words);
    // The caret after a word in the middle of a paragraph halfway down, shown on screen.
    const std::size_t paragraph = document.find("\n\n", document.size() / 2) + 2;
    const std::size_t caret = document.find(' ', paragraph + 20);
    root->read(cx.app()).editor.update(cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{0, 0}, document}}, window, c);
      e.set_selected_range({caret, caret}, c);
    });
    root->read(cx.app()).focus_editor(window, cx.app());
    cx.run_until_parked();
    renderer->draw();
    renderer->draw();
  }
  ~Writer() {
    renderer.reset();
    root.reset();
  }

  // One keystroke and the frame that shows it; the time of each phase is added up, and the whole returned. Kept
  // out of line so that a profile tells the keystrokes from the setting up.
  [[gnu::noinline]] Clock::duration press(const ui::Keystroke& keystroke) {
    const Clock::time_point start = Clock::now();
    window.dispatch_keystroke(keystroke);
    cx.run_until_parked();
    const Clock::time_point edited = Clock::now();
    renderer->draw();
    const Clock::time_point end = Clock::now();
    edit += edited - start;
    scene += end - edited;
    return end - start;
  }

  // The scene's pixels, as the window's paint event paints them.
  void rasterise() {
    const Clock::time_point start = Clock::now();
    image = painter.render(renderer->scene(), WINDOW, 1.0F, ui::Hsla{0, 0, 1, 1});
    benchmark::DoNotOptimize(image.constBits());
    raster += Clock::now() - start;
  }

  std::size_t length() { return root->read(cx.app()).editor.read(cx.app()).text.len(); }

  bench_support::WriterHome home;
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  std::shared_ptr<ui::QtTextSystem> text_system = std::make_shared<ui::QtTextSystem>();
  ui::ScenePainter painter{*text_system};
  std::optional<ui::Entity<KeldoWriter>> root;
  std::optional<ui::WindowRenderer> renderer;
  QImage image;
  // From the key event to the new decoration sets; the frame's layout, prepaint and paint; the scene's pixels.
  Clock::duration edit{}, scene{}, raster{};
};

void BM_Keystroke(benchmark::State& state) {
  Writer writer(static_cast<int>(state.range(0)));
  const std::size_t before = writer.length();
  const ui::Keystroke letter = key("x");
  const ui::Keystroke erase = key("backspace");
  writer.press(letter);
  if (writer.length() != before + 1) state.SkipWithError("the typed letter did not reach the document");
  writer.press(erase);
  Clock::duration longest{};
  writer.edit = writer.scene = writer.raster = {};
  std::size_t presses = 0;
  bool insert = true;
  for (auto _ : state) {
    longest = std::max(longest, writer.press(insert ? letter : erase));
    state.PauseTiming();
    writer.rasterise();
    state.ResumeTiming();
    insert = !insert;
    ++presses;
  }
  const KeldoWriter& view = writer.root->read(writer.cx.app());
  state.counters["words"] = static_cast<double>(view.counts.words);
  state.counters["findings"] = static_cast<double>(view.findings.size());
  state.counters["longest_ms"] = Ms(longest).count();
  const auto mean = [&](Clock::duration total) { return Ms(total).count() / static_cast<double>(presses); };
  state.counters["edit_ms"] = mean(writer.edit);
  state.counters["frame_ms"] = mean(writer.scene);
  state.counters["raster_ms"] = mean(writer.raster);
}
BENCHMARK(BM_Keystroke)->ArgName("words")->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
