// One typed character in the document editor, in a 1 MB text with one caret and with 100 carets spread through
// it: through the state's own edit (the rope, its undo record and the change event), and through the operating
// system's text-input client, which adds what typing costs on top of the edit.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/state/state.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using Editor = base::input::state::Editor;
using base::input::cursor::Selection;
using base::input::state::InputEvent;
using base::input::state::RangeEdit;

// A document editor holding 1 MB of prose with `carets` carets spread evenly through it, counting change events.
struct TypingFixture {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  ui::Entity<Editor> input = Editor::create(window, cx.app());
  std::size_t events = 0;
  ui::Subscription recorder =
      cx.app().subscribe_to_events<InputEvent>(input.entity_id(), [this](const InputEvent&, ui::App&) { ++events; });

  explicit TypingFixture(std::size_t carets) {
    const std::string line = "The quick brown fox jumps over the lazy dog, and keeps on running far away.\n";
    std::string document;
    while (document.size() < (1u << 20)) document += line;
    input.update(cx.app(), [&](Editor& s, ui::Context<Editor>& c) {
      s.set_value(document, window, c);
      std::vector<Selection> list;
      const std::size_t stride = document.size() / carets;
      for (std::size_t i = 0; i < carets; ++i) {
        const std::size_t at = i * stride;
        list.push_back(Selection{std::nullopt, s.selections.take_next_id(), at, at, false});
      }
      s.selections.replace_all(std::move(list));
    });
  }
};

void BM_TypeOneCharacter(benchmark::State& state) {
  TypingFixture f(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    f.input.update(f.cx.app(), [&](Editor& s, ui::Context<Editor>& c) {
      std::vector<RangeEdit> edits;
      edits.reserve(s.selections.size());
      for (const Selection& sel : s.selections.all()) edits.push_back(RangeEdit{{sel.start, sel.end}, "a"});
      s.replace_text_in_ranges(std::move(edits), f.window, c);
    });
  }
  benchmark::DoNotOptimize(f.events);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeOneCharacter)->Arg(1)->Arg(100);

void BM_TypeThroughTheClient(benchmark::State& state) {
  TypingFixture f(static_cast<std::size_t>(state.range(0)));
  base::input::state::TextInputClient<base::input::kind::EditorMode> client(f.input, ui::Bounds{});
  for (auto _ : state) client.replace_text_in_range(std::nullopt, "a", f.window, f.cx.app());
  benchmark::DoNotOptimize(f.events);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeThroughTheClient)->Arg(1)->Arg(100);

}  // namespace
