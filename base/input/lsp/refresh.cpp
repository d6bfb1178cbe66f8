// The debounced refresh of the document colours and semantic tokens after every change.

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "base/input/lsp/features.h"
#include "base/input/lsp/providers.h"
#include "base/input/state/state.h"

namespace base::input::state {

namespace {

// A burst of typing asks each provider once.
constexpr std::chrono::milliseconds REFRESH_DELAY{100};

// The coroutine owns a copy of the text, so it asks about the text as it was at this call,
// whatever is typed later. It holds the editor only weakly, so a waiting refresh does not keep a
// closed editor alive.
ui::Task<void> refresh_document_colors(const rope::Rope& text, std::shared_ptr<lsp::DocumentColorProvider> provider,
                                       ui::Window& window, EditorCx& cx) {
  return cx.spawn_in(
      window,
      [text, provider = std::move(provider)](ui::WeakEntity<Editor> weak,
                                             ui::AsyncWindowContext acx) -> ui::Task<void> {
        // The wait comes before the request, so a task dropped during it never reaches the
        // provider. Changes at 0, 40 and 80 ms lead to one request, at about 180 ms.
        co_await acx.app.timer(REFRESH_DELAY);
        std::optional<ui::Task<lsp::Result<std::vector<lsp::ColorInformation>>>> request;
        // The provider needs the window and the app, which are reachable only inside update. If
        // update fails there is no request to await, so the coroutine ends before the optional is
        // read.
        if (!acx.update([&](ui::Window& w, ui::App& app) { request.emplace(provider->document_colors(text, w, app)); }))
          co_return;
        const lsp::Result<std::vector<lsp::ColorInformation>> result = co_await std::move(*request);
        // An error or an oversized list leaves the editor's present colours in place; a list over
        // the limit is dropped whole, not cut.
        if (!result || result->size() > lsp::MAX_DOCUMENT_COLORS) co_return;
        lsp::DocumentColorList colors = lsp::to_document_colors(*result);
        (void)weak.update(acx.app, [&](Editor& e, EditorCx& c) {
          // An equal list returns before notify, so an edit that changes no colour causes no extra
          // redraw.
          if (e.extras.lsp.document_colors == colors) return;
          e.extras.lsp.document_colors = std::move(colors);
          c.notify();
        });
      });
}

// Takes the same path as refresh_document_colors: wait, ask, convert, then store only on a
// difference.
ui::Task<void> refresh_semantic_tokens(const rope::Rope& text, std::shared_ptr<lsp::SemanticTokensProvider> provider,
                                       ui::Window& window, EditorCx& cx) {
  // The legend is taken when the refresh starts, not when its answer comes.
  lsp::SemanticTokensLegend legend = provider->legend();
  return cx.spawn_in(window,
                     [text, provider = std::move(provider), legend = std::move(legend)](
                         ui::WeakEntity<Editor> weak, ui::AsyncWindowContext acx) -> ui::Task<void> {
                       co_await acx.app.timer(REFRESH_DELAY);
                       std::optional<ui::Task<lsp::Result<lsp::SemanticTokens>>> request;
                       if (!acx.update([&](ui::Window& w, ui::App& app) {
                             // The range covers the whole captured text, so the answer can replace
                             // the stored token list outright.
                             request.emplace(provider->semantic_tokens(text, ByteRange{0, text.len()}, w, app));
                           }))
                         co_return;
                       const lsp::Result<lsp::SemanticTokens> result = co_await std::move(*request);
                       if (!result) co_return;
                       // Decoding uses the captured legend, and an answer that failed has already
                       // left the old tokens standing.
                       lsp::SemanticTokenList tokens = lsp::decode_semantic_tokens(*result, legend);
                       (void)weak.update(acx.app, [&](Editor& e, EditorCx& c) {
                         if (e.extras.lsp.semantic_tokens == tokens) return;
                         e.extras.lsp.semantic_tokens = std::move(tokens);
                         c.notify();
                       });
                     });
}

}  // namespace

// Call this after each change with the new text. Storing a new task drops the one already in that
// slot, which is what turns a burst of changes into one request. The two features have separate
// slots, so neither cancels the other, and a feature without a provider keeps its slot and its
// stored list as they are.
void refresh_language_features(Editor& editor, const rope::Rope& text, ui::Window& window, EditorCx& cx) {
  lsp::Lsp& hub = editor.extras.lsp;
  if (hub.document_color_provider) {
    hub.document_colors_task = refresh_document_colors(text, hub.document_color_provider, window, cx);
  }
  if (hub.semantic_tokens_provider) {
    hub.semantic_tokens_task = refresh_semantic_tokens(text, hub.semantic_tokens_provider, window, cx);
  }
}

}  // namespace base::input::state

namespace base::input::lsp::hooks {

template <class State, class Window, class Cx>
void refresh_language_features(State& editor, Window& window, Cx& cx) {
  state::refresh_language_features(editor, editor.text, window, cx);
}

// The template's body is in this source file only, so callers elsewhere link against this explicit
// instantiation. Another editor type would need its own line here.
template void refresh_language_features(state::Editor&, ui::Window&, state::EditorCx&);

}  // namespace base::input::lsp::hooks
