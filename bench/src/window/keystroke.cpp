// One typed character in the root view, from the key event to the frame's pixels, in documents of 1,000, 10,000
// and 100,000 words, in one paragraph of 340 KB of prose (a paragraph is one line), at the start of the
// 100,000-word document, and in the 100,000-word document citing link references and footnotes defined at its end
// (targets, median: 2 ms at 10,000 words, 8 ms at 100,000, 16 ms in the long paragraph and at
// the start of the long document; the longest of the 200 keystrokes under 16 ms at 10,000 words): the keystroke's
// dispatch and edit, the Markdown parse, the analysis, the six decoration sets, the frame's layout, prepaint and paint
// into the scene with the Qt text system, and the scene painter's rasterisation into the window's pixels, kept from
// frame to frame as the window's backing store keeps them. The window repaints only what changed since the last frame;
// its anchor is the same keystrokes with the whole window repainted every frame. Typing a letter and deleting it
// alternate, so the document keeps its size; both are keystrokes the writer makes. The counters split the mean
// keystroke into its edit, scene and raster, and give the processor time of the keystroke's thread beside its time on
// the clock: on a loaded machine a keystroke that waited for a core shows as long on the clock only.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/state/state.h"
#include "bench/support/prose_corpus.h"
#include "bench/support/rasterised_window.h"
#include "bench/support/text_page.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "ui/element/window_renderer.h"
#include "ui/keystroke.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/window.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
using window::KeldoWriter;

constexpr ui::Size WINDOW{1000, 760};
constexpr std::size_t LONG_PARAGRAPH_BYTES = 340'000;

ui::Keystroke key(std::string_view name) { return *ui::parse_keystroke(name); }

// The documents typed in.
enum class Document { Words, LongParagraph, StartOfLong, WithDefinitions };

// The corpus of `words` words, one paragraph in forty citing a source by a link reference and a footnote, whose
// definitions follow at the end of the document, as a writer keeps them.
std::string with_definitions(int words) {
  std::string document = bench_support::corpus(words);
  std::string links = "\n";
  std::string notes;
  int paragraphs = 0;
  int cited = 0;
  for (std::size_t at = document.find("\n\n"); at != std::string::npos; at = document.find("\n\n", at + 2)) {
    if (++paragraphs % 40 != 0) continue;
    const std::string n = std::to_string(++cited);
    const std::string citation = " See [source " + n + "][Source " + n + "] and the note[^" + n + "].";
    document.insert(at, citation);
    at += citation.size();
    links += "[source " + n + "]: https://example.org/" + n + " \"Source " + n + "\"\n";
    notes += "\n[^" + n + "]: The note on source " + n + ".\n";
  }
  return document + links + notes;
}

// About `bytes` of the corpus' paragraphs run together into one paragraph, on one line.
std::string one_paragraph(std::size_t bytes) {
  const std::string corpus = bench_support::corpus(static_cast<int>(bytes / 4));
  std::string out;
  for (std::size_t at = 0; at < corpus.size() && out.size() < bytes;) {
    const std::size_t feed = std::min(corpus.find('\n', at), corpus.size());
    const std::string_view line(corpus.data() + at, feed - at);
    if (!line.empty() && !line.starts_with("#") && !line.starts_with("- ")) {
      if (!out.empty()) out += ' ';
      out += line;
    }
    at = feed + 1;
  }
  return out + "\n";
}

struct Writer : bench_support::RasterisedWindow {
  Writer(Document kind, int words) : RasterisedWindow(WINDOW) {
    std::string document;
    std::size_t caret = 0;
    if (kind == Document::LongParagraph) {
      // The caret after a word halfway through the paragraph, shown on screen.
      document = one_paragraph(LONG_PARAGRAPH_BYTES);
      caret = document.find(' ', document.size() / 2);
    } else {
      document = kind == Document::WithDefinitions ? with_definitions(words) : bench_support::corpus(words);
      // The caret after a word in the middle of a paragraph halfway down, or of the first paragraph.
      const std::size_t paragraph = document.find("\n\n", kind == Document::StartOfLong ? 0 : document.size() / 2) + 2;
      caret = document.find(' ', paragraph + 20);
    }
    set_document(document, caret, caret);
    root->read(cx.app()).focus_editor(window, cx.app());
    cx.run_until_parked();
    renderer->draw();
    renderer->draw();
    rasterise();
  }

  // One keystroke and the frame that shows it, to its pixels; the time of each phase is added up, and the whole
  // returned. Kept out of line so that a profile tells the keystrokes from the setting up.
  [[gnu::noinline]] Clock::duration press(const ui::Keystroke& keystroke) {
    const double cpu_start = bench_support::cpu_ms(CLOCK_THREAD_CPUTIME_ID);
    const Clock::time_point start = Clock::now();
    window.dispatch_keystroke(keystroke);
    cx.run_until_parked();
    const Clock::time_point edited = Clock::now();
    renderer->draw();
    const Clock::time_point drawn = Clock::now();
    for (const QRect& r : rasterise())
      repainted += static_cast<double>(r.width()) * r.height() / (WINDOW.width * WINDOW.height);
    const Clock::time_point end = Clock::now();
    edit += edited - start;
    scene += drawn - edited;
    raster += end - drawn;
    cpu.push_back(bench_support::cpu_ms(CLOCK_THREAD_CPUTIME_ID) - cpu_start);
    return end - start;
  }

  std::size_t length() { return root->read(cx.app()).editor.read(cx.app()).text.len(); }

  // From the key event to the new decoration sets; the frame's layout, prepaint and paint; the scene's pixels.
  Clock::duration edit{}, scene{}, raster{};
  // The share of the window repainted, added up over the frames.
  double repainted = 0;
  // The processor time of each keystroke on this thread.
  std::vector<double> cpu;
};

// Types in the document of `kind`; range(1): 1 to repaint only what changed, 0 to repaint the whole window.
void type_in(benchmark::State& state, Document kind, int words) {
  Writer writer(kind, words);
  writer.damaged = state.range(1) != 0;
  const std::size_t before = writer.length();
  const ui::Keystroke letter = key("x");
  const ui::Keystroke erase = key("backspace");
  writer.press(letter);
  if (writer.length() != before + 1) state.SkipWithError("the typed letter did not reach the document");
  writer.press(erase);
  if (writer.length() != before) state.SkipWithError("the erasing key did not reach the document");
  writer.edit = writer.scene = writer.raster = {};
  writer.repainted = 0;
  writer.cpu.clear();
  std::vector<double> times;
  bool insert = true;
  for (auto _ : state) {
    times.push_back(Ms(writer.press(insert ? letter : erase)).count());
    insert = !insert;
  }
  const KeldoWriter& view = writer.root->read(writer.cx.app());
  state.counters["words"] = static_cast<double>(view.marks().counts.words);
  state.counters["findings"] = static_cast<double>(view.marks().finding_count());
  std::ranges::sort(times);
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["longest_ms"] = times.back();
  std::ranges::sort(writer.cpu);
  state.counters["cpu_median_ms"] = writer.cpu[writer.cpu.size() / 2];
  state.counters["cpu_longest_ms"] = writer.cpu.back();
  const auto mean = [&](Clock::duration total) { return Ms(total).count() / static_cast<double>(times.size()); };
  state.counters["edit_ms"] = mean(writer.edit);
  state.counters["frame_ms"] = mean(writer.scene);
  state.counters["raster_ms"] = mean(writer.raster);
  state.counters["repainted"] = writer.repainted / static_cast<double>(times.size());
}

// range(0): the document's words.
void BM_Keystroke(benchmark::State& state) { type_in(state, Document::Words, static_cast<int>(state.range(0))); }
BENCHMARK(BM_Keystroke)
    ->ArgNames({"words", "damaged"})
    ->ArgsProduct({{1'000, 10'000, 100'000}, {0, 1}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// One paragraph of 340 KB of prose, typed in halfway through.
void BM_KeystrokeLongParagraph(benchmark::State& state) { type_in(state, Document::LongParagraph, 0); }
BENCHMARK(BM_KeystrokeLongParagraph)
    ->ArgNames({"bytes", "damaged"})
    ->ArgsProduct({{static_cast<std::int64_t>(LONG_PARAGRAPH_BYTES)}, {0, 1}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The 100,000-word document typed in at its start: everything after the edit moves.
void BM_KeystrokeAtStart(benchmark::State& state) {
  type_in(state, Document::StartOfLong, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_KeystrokeAtStart)
    ->ArgNames({"words", "damaged"})
    ->ArgsProduct({{100'000}, {0, 1}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The 100,000-word document with link references and footnotes, typed in halfway through: its definitions reach
// references anywhere, yet a keystroke that changes no label reads again only what it reaches.
void BM_KeystrokeWithDefinitions(benchmark::State& state) {
  type_in(state, Document::WithDefinitions, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_KeystrokeWithDefinitions)
    ->ArgNames({"words", "damaged"})
    ->ArgsProduct({{100'000}, {0, 1}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
