// Frames of the main window with the settings panel open over a document of 10,000 words, laid out and painted
// with the Qt text system in a 980 × 760 window: warm frames (the previous frame's shaped lines reused) of the
// Look section, of the Writing checks section with a term list, and of the Look section with the text font's
// list open on every family the font database has and on 500 families (at most 200 listed); and the window
// without the panel.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/init.h"
#include "base/input/state/state.h"
#include "bench/support/click.h"
#include "bench/support/findings_document.h"
#include "bench/support/text_page.h"
#include "bench/support/writer_home.h"
#include "src/settings_view/assets.h"
#include "src/settings_view/settings_view.h"
#include "src/shell/app_actions.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/window.h"

namespace {

using window::KeldoWriter;

struct Window {
  // `families` in place of the font database's own, when given.
  explicit Window(std::optional<std::vector<std::string>> families = std::nullopt) {
    bench_support::ensure_qt_app();
    base::init(cx.app());
    cx.app().bind_keys(shell::key_table());
    cx.app().set_asset_source(std::make_shared<settings_view::Assets>());
    window.set_viewport_size({980, 760});
    root.emplace(KeldoWriter::create(window, cx.app(), families ? *families : qt->all_font_names()));
    root->read(cx.app()).editor.update(cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{0, 0}, bench_support::findings_document()}}, window, c);
    });
    cx.run_until_parked();
    renderer.emplace(ui::WindowRenderer::for_view(window, qt, *root));
    renderer->draw();
  }
  ~Window() {
    renderer.reset();
    root.reset();
  }

  void open(settings_view::Section section) {
    root->update(cx.app(), [&](KeldoWriter& view, KeldoWriter::Cx& c) { view.open_settings(section, window, c); });
    cx.run_until_parked();
    settle();
  }
  // A click on the control `id` of the last frame, then the frames it asks for.
  void click(const ui::ElementId& id) {
    bench_support::click(cx, window, *renderer, id);
    settle();
  }
  void settle() {
    renderer->draw();
    renderer->draw();
  }

  bench_support::WriterHome home{
      R"({"onboarding_complete": true, "terms": ["GitHub", "Keldo Writer", "iOS", "macOS", "Wi-Fi"]})"};
  std::shared_ptr<ui::QtTextSystem> qt = std::make_shared<ui::QtTextSystem>();
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  std::optional<ui::Entity<KeldoWriter>> root;
  std::optional<ui::WindowRenderer> renderer;
};

void frames(benchmark::State& state, Window& w) {
  for (auto _ : state) benchmark::DoNotOptimize(w.renderer->draw());
  state.counters["words"] = static_cast<double>(w.root->read(w.cx.app()).marks().counts.words);
}

// The same window with no panel open, for comparison.
void BM_DocumentFrameWarm(benchmark::State& state) {
  Window w;
  frames(state, w);
}
BENCHMARK(BM_DocumentFrameWarm)->Unit(benchmark::kMillisecond);

void BM_SettingsLookFrameWarm(benchmark::State& state) {
  Window w;
  w.open(settings_view::Section::Look);
  frames(state, w);
}
BENCHMARK(BM_SettingsLookFrameWarm)->Unit(benchmark::kMillisecond);

void BM_SettingsWritingChecksFrameWarm(benchmark::State& state) {
  Window w;
  w.open(settings_view::Section::WritingChecks);
  frames(state, w);
}
BENCHMARK(BM_SettingsWritingChecksFrameWarm)->Unit(benchmark::kMillisecond);

void BM_SettingsFontListFrameWarm(benchmark::State& state) {
  Window w;
  w.open(settings_view::Section::Look);
  w.click("font-text");
  frames(state, w);
  state.counters["families"] = static_cast<double>(w.qt->all_font_names().size());
}
BENCHMARK(BM_SettingsFontListFrameWarm)->Unit(benchmark::kMillisecond);

// A machine with 500 families: the list is rebuilt, sorted and cut to 200 entries on every frame.
void BM_SettingsFontListOf500FamiliesFrameWarm(benchmark::State& state) {
  bench_support::ensure_qt_app();
  const std::vector<std::string> installed = ui::QtTextSystem().all_font_names();
  std::vector<std::string> families;
  for (int i = 0; i < 500; ++i) families.push_back(installed[i % installed.size()] + " " + std::to_string(i));
  Window w(families);
  w.open(settings_view::Section::Look);
  w.click("font-text");
  frames(state, w);
}
BENCHMARK(BM_SettingsFontListOf500FamiliesFrameWarm)->Unit(benchmark::kMillisecond);

}  // namespace
