// The display map at 1 MB and 10 MB of prose: re-wrapping after one edit in the middle, and looking up the wrap
// row of an offset. Both must be logarithmic in the text: the time per operation should barely move between sizes.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/input/editor/display_map/display_map.h"
#include "base/input/editor/display_map/text_system_measurement.h"
#include "lib/rope/rope.h"
#include "ui/text/monospace_text_system.h"

namespace {

namespace text_wrapper = base::input::display_map::text_wrapper;
using base::input::display_map::DisplayMap;

// Paragraphs of a few hundred bytes, each its own line, that wrap at 640 px into several rows.
std::string prose(std::size_t megabytes) {
  const std::string paragraph =
      "The quick brown fox jumps over the lazy dog while the writer keeps typing into a long paragraph that wraps "
      "across several rows of the editor, with commas, full stops and the occasional longer word such as "
      "incomprehensibilities to break inside.\n";
  std::string text;
  text.reserve(megabytes << 20);
  while (text.size() < (megabytes << 20)) text += paragraph;
  return text;
}

struct Fixture {
  explicit Fixture(std::size_t megabytes)
      : text(prose(megabytes)),
        text_system(8),
        measurement(text_system),
        map(text_wrapper::TextWrapper(ui::Font{}, 16, 640)) {
    map.wrapper().initialize(text, measurement);
    map.refresh_folds();
  }
  rope::Rope text;
  ui::MonospaceTextSystem text_system;  // 8 px a grapheme: the wrap logic is measured, not a font's shaping
  text_wrapper::TextSystemMeasurement measurement;
  DisplayMap map;
};

Fixture& fixture(std::size_t megabytes) {
  static Fixture one(1);
  static Fixture ten(10);
  return megabytes == 1 ? one : ten;
}

// One character typed in the middle of the text and deleted again: two edits, each re-wrapping its line.
void BM_RewrapAfterEditInTheMiddle(benchmark::State& state) {
  Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
  const std::size_t middle = f.text.clip_offset(f.text.len() / 2, rope::Bias::Left);
  for (auto _ : state) {
    f.text.replace(middle, middle, "x");
    f.map.on_text_changed(f.text, {middle, middle}, 1, f.measurement);
    f.text.replace(middle, middle + 1, "");
    f.map.on_text_changed(f.text, {middle, middle + 1}, 0, f.measurement);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["rows"] = static_cast<double>(f.map.display_row_count());
}
BENCHMARK(BM_RewrapAfterEditInTheMiddle)->Arg(1)->Arg(10);

void BM_OffsetToWrapRow(benchmark::State& state) {
  Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
  std::size_t offset = 0;
  for (auto _ : state) {
    offset = (offset + 7919 * 613) % f.text.len();
    benchmark::DoNotOptimize(f.map.wrapper().offset_to_display_point_with_affinity(offset, false));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OffsetToWrapRow)->Arg(1)->Arg(10);

}  // namespace
