// One typed character in a document of 10,000 words, from the edit to the editor's new decoration sets: the edit
// itself, the Markdown parse, the whole analysis and the replacement of the six sets, as the root view runs them.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/input/state/state.h"
#include "bench/support/findings_document.h"
#include "bench/support/writer_home.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/window.h"

namespace {

using window::KeldoWriter;

struct Bench {
  Bench() {
    root.emplace(KeldoWriter::create(window, cx.app(), {}));
    root->read(cx.app()).editor.update(cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{0, 0}, bench_support::findings_document()}}, window, c);
    });
    cx.run_until_parked();
    caret = root->read(cx.app()).editor.read(cx.app()).text.len() / 2;
  }

  // Types one character; the change is analysed and decorated when the update ends.
  void type(std::string_view c) {
    root->read(cx.app()).editor.update(cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& ecx) {
      e.replace_text_in_ranges({{{caret, caret}, std::string(c)}}, window, ecx);
    });
  }

  bench_support::WriterHome home;
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  std::optional<ui::Entity<KeldoWriter>> root;
  std::size_t caret = 0;
};

void BM_KeystrokeToDecorations(benchmark::State& state) {
  Bench bench;
  bool insert = true;
  for (auto _ : state) {
    // Alternating a letter and its deletion keeps the document the same size.
    if (insert) {
      bench.type("x");
    } else {
      bench.root->read(bench.cx.app())
          .editor.update(bench.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
            e.replace_text_in_ranges({{{bench.caret, bench.caret + 1}, ""}}, bench.window, c);
          });
    }
    insert = !insert;
    benchmark::DoNotOptimize(bench.root->read(bench.cx.app()).marks().counts.words);
  }
  state.counters["words"] = static_cast<double>(bench.root->read(bench.cx.app()).marks().counts.words);
  state.counters["findings"] = static_cast<double>(bench.root->read(bench.cx.app()).marks().finding_count());
}
BENCHMARK(BM_KeystrokeToDecorations)->Unit(benchmark::kMillisecond);

}  // namespace
