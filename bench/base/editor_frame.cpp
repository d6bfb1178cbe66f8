// Frames of the document editor in a 980 × 760 window over 1 MB of prose, laid out and painted with the Qt text
// system: one typed character followed by its frame (prepaint and paint), cold (a fresh text system, every visible
// line shaped) and warm (the previous frame's shaped lines reused), and a full scroll from the top to the bottom
// in page steps. The warm frame is measured once more with a semantic token on every word of every line, in two
// alternating styles, against the warm frame without them as its anchor.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/input/editor/highlighting.h"
#include "base/input/editor/lsp_state/positions.h"
#include "bench/support/text_page.h"
#include "tests/base/element/input_fixture.h"
#include "ui/qt/qt_text_system.h"

namespace {

using Fixture = base::input::element::testing::InputFixture<base::input::kind::EditorMode>;

// About 1 MB of paragraphs of a few hundred bytes each.
std::string prose() {
  const std::vector<std::string> words = bench_support::sample_words();
  std::string text;
  std::size_t i = 0;
  while (text.size() < (1u << 20)) {
    for (int w = 0; w < 60; ++w) text += words[i++ % words.size()] + (w % 12 == 11 ? ". " : " ");
    text += "\n";
  }
  return text;
}

struct Editor {
  Editor() : f((bench_support::ensure_qt_app(), ui::Size{980, 760}), std::make_shared<ui::QtTextSystem>()) {
    f.set_text(prose());
    f.focus();
    caret = f.state().text.len() / 2;
    f.select(caret, caret);
    f.settle();
  }
  void type() {
    f.update([&](auto& s, auto& cx) {
      s.replace_text_in_ranges({base::input::state::RangeEdit{{caret, caret}, "x"}}, f.window, cx);
    });
    ++caret;
  }
  Fixture f;
  std::size_t caret = 0;
};

void BM_TypedCharacterFrameWarm(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) {
    state.PauseTiming();
    editor.type();
    state.ResumeTiming();
    editor.f.renderer.draw();
  }
}
BENCHMARK(BM_TypedCharacterFrameWarm)->Unit(benchmark::kMillisecond);

// Two token types in two colours.
struct TwoColours : base::input::highlighting::HighlightStyleResolver {
  std::optional<ui::HighlightStyle> style(std::string_view name) const override {
    ui::HighlightStyle s;
    s.color = name == "a" ? ui::rgb(0x2040C0) : ui::rgb(0x208040);
    return s;
  }
};

void BM_TypedCharacterFrameWarmWithSemanticTokens(benchmark::State& state) {
  Editor editor;
  editor.f.update([](auto& s, auto&) {
    namespace lsp = base::input::lsp;
    const std::string text = s.text.to_string();
    std::size_t start = 0;
    bool first = true;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != ' ' && text[i] != '\n') continue;
      if (i > start) {
        s.extras.lsp.semantic_tokens.emplace_back(
            lsp::Range{lsp::offset_to_position(s.text, start), lsp::offset_to_position(s.text, i)},
            base::SharedString(first ? "a" : "b"));
        first = !first;
      }
      start = i + 1;
    }
    s.editor_style.highlight_styles = std::make_shared<const TwoColours>();
  });
  editor.f.settle();
  state.counters["tokens"] = static_cast<double>(editor.f.state().extras.lsp.semantic_tokens.size());
  for (auto _ : state) {
    state.PauseTiming();
    editor.type();
    state.ResumeTiming();
    editor.f.renderer.draw();
  }
}
BENCHMARK(BM_TypedCharacterFrameWarmWithSemanticTokens)->Unit(benchmark::kMillisecond);

void BM_TypedCharacterFrameCold(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) {
    state.PauseTiming();
    editor.type();
    ui::WindowRenderer fresh =
        ui::WindowRenderer::for_view(editor.f.window, std::make_shared<ui::QtTextSystem>(), editor.f.root);
    state.ResumeTiming();
    fresh.draw();
  }
}
BENCHMARK(BM_TypedCharacterFrameCold)->Unit(benchmark::kMillisecond);

void BM_ScrollTopToBottomInPages(benchmark::State& state) {
  Editor editor;
  std::size_t pages = 0;
  for (auto _ : state) {
    pages = 0;
    float y = 0;
    const float bottom = -editor.f.state().content_size.height;
    while (y > bottom) {
      editor.f.update([&](auto& s, auto& cx) {
        s.scroll_handle.set_offset({0, y});
        cx.notify();
      });
      editor.f.renderer.draw();
      y -= 760;
      ++pages;
    }
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ScrollTopToBottomInPages)->Unit(benchmark::kMillisecond);

}  // namespace
