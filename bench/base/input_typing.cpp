// One character typed through the operating system's text-input client of the document editor: the edit, its
// undo record and the change event, in a 1 MB text with one caret and with 100 carets spread through it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/input/base/text_input_client.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using Editor = base::input::state::Editor;
using base::input::cursor::Selection;
using base::input::state::InputEvent;

void BM_TypeThroughTheClient(benchmark::State& state) {
  const auto carets = static_cast<std::size_t>(state.range(0));
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  auto input = Editor::create(window, cx.app());
  std::size_t events = 0;
  auto recorder =
      cx.app().subscribe_to_events<InputEvent>(input.entity_id(), [&](const InputEvent&, ui::App&) { ++events; });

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

  base::input::state::TextInputClient<base::input::kind::EditorMode> client(input, ui::Bounds{});
  for (auto _ : state) client.replace_text_in_range(std::nullopt, "a", window, cx.app());
  benchmark::DoNotOptimize(events);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeThroughTheClient)->Arg(1)->Arg(100);

}  // namespace
