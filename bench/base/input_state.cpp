// One typed character in the document editor's state: the edit of the rope, its undo record and the change event,
// in a 1 MB text with one caret and with 100 carets spread through it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/input/base/state.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using Editor = base::input::state::Editor;
using base::input::cursor::Selection;
using base::input::state::InputEvent;
using base::input::state::RangeEdit;

// The text is not reset between iterations: each pass adds one byte per caret and carries on from
// the undo history the pass before it left.
void BM_TypeOneCharacter(benchmark::State& state) {
  const auto carets = static_cast<std::size_t>(state.range(0));
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  auto input = Editor::create(window, cx.app());
  std::size_t events = 0;
  // The callback holds `events` by reference, so the counter is declared first and outlives the
  // subscription.
  auto recorder =
      cx.app().subscribe_to_events<InputEvent>(input.entity_id(), [&](const InputEvent&, ui::App&) { ++events; });

  std::string line = "The quick brown fox jumps over the lazy dog, and keeps on running far away.\n";
  std::string document;
  while (document.size() < (1u << 20)) document += line;
  input.update(cx.app(), [&](Editor& s, ui::Context<Editor>& c) {
    s.replace_text_in_ranges({RangeEdit{{0, 0}, document}}, window, c);
    // Drops the undo record of loading the document, so the timed edits do not start on top of a 1
    // MB insertion.
    s.history.clear();
    std::vector<Selection> list;
    // The 76-byte line repeats 13,798 times, giving 1,048,648 bytes. With 100 carets the stride is
    // 10,486 and the last caret sits at 1,038,114; with one caret it sits at 0. The text is ASCII,
    // so no caret can split a character.
    const std::size_t stride = document.size() / carets;
    for (std::size_t i = 0; i < carets; ++i) {
      const std::size_t at = i * stride;
      list.push_back(Selection{std::nullopt, s.selections.take_next_id(), at, at, false});
    }
    s.selections.replace_all(std::move(list));
  });

  for (auto _ : state) {
    input.update(cx.app(), [&](Editor& s, ui::Context<Editor>& c) {
      std::vector<RangeEdit> edits;
      edits.reserve(s.selections.size());
      // Ranges are read from the selections on each pass, so the edits follow the carets as the
      // last edit left them.
      for (const Selection& sel : s.selections.all()) edits.push_back(RangeEdit{{sel.start, sel.end}, "a"});
      s.replace_text_in_ranges(std::move(edits), window, c);
    });
  }
  benchmark::DoNotOptimize(events);
  // An item is one keystroke, not one insertion: with 100 carets it stands for 100 edits.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeOneCharacter)->Arg(1)->Arg(100);

}  // namespace
