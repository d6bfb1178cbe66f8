// The UI thread's frames while a model downloads at full loopback speed (target: no frame over 16 ms): the main
// window over a document of 10,000 words with the settings panel open on the Editing model section and its list
// unfolded, drawn with the Qt text system in a 980 × 760 window. Every frame is one turn of the panel's refresh
// loop (which reads the download's record and the model files) and the whole window drawn, again and again until
// the 128 MB file is downloaded and verified. Its anchor: the same frames with no download running.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "base/init.h"
#include "base/input/state/state.h"
#include "bench/support/click.h"
#include "bench/support/prose_corpus.h"
#include "bench/support/text_page.h"
#include "bench/support/writer_home.h"
#include "src/models/local_models.h"
#include "src/models/local_models_download.h"
#include "src/settings_view/assets.h"
#include "src/settings_view/model_source.h"
#include "src/settings_view/settings_view.h"
#include "src/shell/app_actions.h"
#include "src/window/keldo_writer.h"
#include "tests/support/model_hub.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
using window::KeldoWriter;

constexpr std::size_t SIZE = 128u << 20;

std::string model_file() {
  std::string content(SIZE, '\0');
  std::mt19937_64 rng(5);
  for (std::size_t i = 0; i + 8 <= content.size(); i += 8) {
    const std::uint64_t r = rng();
    std::memcpy(content.data() + i, &r, 8);
  }
  return content;
}

struct Window {
  Window() {
    bench_support::ensure_qt_app();
    setenv("HOME", home.dir.c_str(), 1);
    digest = models::sha256_hex(hub.content());
    rows = {models::MODELS[0], models::MODELS[1], models::MODELS[2], models::MODELS[3]};
    rows[0].id = "bench-frames";
    rows[0].name = "Bench model";
    rows[0].file = "bench-frames.gguf";
    rows[0].sha256 = digest;
    rows[0].bytes = SIZE;
    settings_view::ModelSource source;
    source.rows = rows;
    source.hub = hub.address();
    cx.app().set_global(std::move(source));
    base::init(cx.app());
    cx.app().bind_keys(shell::key_table());
    cx.app().set_asset_source(std::make_shared<settings_view::Assets>());
    window.set_viewport_size({980, 760});
    root.emplace(KeldoWriter::create(window, cx.app(), qt->all_font_names()));
    root->read(cx.app()).editor.update(cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{0, 0}, bench_support::corpus(10000)}}, window, c);
    });
    cx.run_until_parked();
    renderer.emplace(ui::WindowRenderer::for_view(window, qt, *root));
    root->update(cx.app(), [&](KeldoWriter& view, KeldoWriter::Cx& c) {
      view.open_settings(settings_view::Section::EditingModel, window, c);
    });
    renderer->draw();
    bench_support::click(cx, window, *renderer, "model");
    renderer->draw();
    renderer->draw();
  }
  ~Window() {
    renderer.reset();
    root.reset();
  }

  // The row's own buttons, as the refresh loop's next turn shows them: the model the run before downloaded is
  // deleted first.
  void start_download() {
    frame();
    if (rows[0].installed()) {
      bench_support::click(cx, window, *renderer, "delete-bench-frames");
      renderer->draw();
    }
    bench_support::click(cx, window, *renderer, "download-bench-frames");
  }
  bool downloading() const {
    const auto record = models::download_of(rows[0]);
    return record && !record->finished;
  }
  // One turn of the refresh loop and the frame it asks for; how long the UI thread took.
  Clock::duration frame() {
    const Clock::time_point start = Clock::now();
    cx.advance_clock(std::chrono::milliseconds(300));
    cx.run_until_parked();
    renderer->draw();
    return Clock::now() - start;
  }

  test_support::ModelHub hub{model_file()};
  std::string digest;
  std::array<models::LocalModel, 4> rows;
  bench_support::WriterHome home;
  std::shared_ptr<ui::QtTextSystem> qt = std::make_shared<ui::QtTextSystem>();
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  std::optional<ui::Entity<KeldoWriter>> root;
  std::optional<ui::WindowRenderer> renderer;
};

struct Frames {
  Clock::duration longest{}, total{};
  std::size_t count = 0;
  void add(Clock::duration took) {
    longest = std::max(longest, took);
    total += took;
    ++count;
  }
  void report(benchmark::State& state) const {
    state.counters["longest_frame_ms"] = Ms(longest).count();
    state.counters["mean_frame_ms"] = count ? Ms(total).count() / static_cast<double>(count) : 0;
    state.counters["frames"] = static_cast<double>(count);
  }
};

// Each run downloads the whole file once, drawing frames until it is verified and in place.
void BM_EditingModelFramesWhileDownloading(benchmark::State& state) {
  Window w;
  Frames frames;
  std::size_t downloads = 0;
  for (auto _ : state) {
    w.start_download();
    while (w.downloading()) frames.add(w.frame());
    downloads += w.rows[0].installed();
  }
  frames.report(state);
  state.counters["downloads_verified"] = static_cast<double>(downloads);
  state.SetBytesProcessed(static_cast<int64_t>(downloads * SIZE));
}
BENCHMARK(BM_EditingModelFramesWhileDownloading)->Iterations(5)->Unit(benchmark::kMillisecond);

// The anchor: the same frames with nothing downloading.
void BM_EditingModelFramesIdle(benchmark::State& state) {
  Window w;
  Frames frames;
  for (auto _ : state) frames.add(w.frame());
  frames.report(state);
}
BENCHMARK(BM_EditingModelFramesIdle)->Unit(benchmark::kMillisecond);

}  // namespace
