// The code-action menu's request: every provider asked in order, their actions gathered into one list.

#include <optional>
#include <utility>
#include <vector>

#include "base/input/lsp/features.h"
#include "base/input/lsp/providers.h"
#include "base/input/state/state.h"

namespace base::input::state {

void on_action_toggle_code_actions(Editor& editor, ui::Window& window, EditorCx& cx) {
  // A copy of the list, so the task keeps the providers alive and asks the same ones whatever
  // happens to the editor's list meanwhile.
  std::vector<std::shared_ptr<lsp::CodeActionProvider>> providers = editor.extras.lsp.code_action_providers;
  const cursor::Selection& active = editor.selections.active();
  const ByteRange range{active.start, active.end};
  // Completion requests use this slot too, so the newest menu request replaces whichever kind was
  // there.
  editor.extras.menu_request_task =
      cx.spawn_in(window,
                  [providers = std::move(providers), range, entity = cx.weak_entity()](
                      ui::WeakEntity<Editor> weak, ui::AsyncWindowContext acx) -> ui::Task<void> {
                    std::vector<std::pair<SharedString, ui::Task<lsp::Result<std::vector<lsp::CodeAction>>>>> requests;
                    const auto asked = acx.update([&](ui::Window& w, ui::App& app) {
                      const std::optional<ui::Entity<Editor>> editor = entity.upgrade();
                      if (!editor) return;
                      // Every provider is asked before the first answer is awaited, so a slow one
                      // doesn't hold up asking the rest. Answers are still read in provider order:
                      // two actions from the first and one from the second are listed in that
                      // order.
                      for (const auto& provider : providers) {
                        auto request = provider->code_actions(*editor, range, w, app);
                        requests.emplace_back(provider->id(), std::move(request));
                      }
                    });
                    // Ends here when the window is gone. If only the editor is gone, no request
                    // was made and the weak update below does nothing.
                    if (!asked) co_return;
                    lsp::CodeActionMenuState items;
                    for (auto& [id, request] : requests) {
                      lsp::Result<std::vector<lsp::CodeAction>> actions = co_await std::move(request);
                      // A failed provider is skipped; the others still count.
                      if (!actions) continue;
                      // The provider's id travels with each action, so the list still tells where
                      // an action came from.
                      for (lsp::CodeAction& action : *actions) items.push_back({id, std::move(action)});
                    }
                    // An empty result closes the menu without a focus check, so it needs no
                    // window.
                    if (items.empty()) {
                      (void)weak.update(acx.app, [&](Editor& e, EditorCx& c) { clear_code_actions(e, c); });
                    } else {
                      (void)weak.update_in(acx.app, acx.window, [&](Editor& e, ui::Window& w, EditorCx& c) {
                        apply_code_actions(e, std::move(items), w, c);
                      });
                    }
                  });
}

void clear_code_actions(Editor& editor, EditorCx& cx) {
  lsp::ContextMenuContent& menu = editor.extras.context_menu;
  menu.code_action_menu_open = false;
  menu.code_action_items.clear();
  // Raised with every change of the list, here and in `apply_code_actions`, so a reader that kept
  // the last number can tell the items changed.
  ++menu.code_action_revision;
  cx.notify();
}

void apply_code_actions(Editor& editor, lsp::CodeActionMenuState items, ui::Window& window, EditorCx& cx) {
  // The answer may come after focus has moved elsewhere; it is then dropped and the menu left as
  // it was.
  if (!editor.focus_handle.is_focused(window)) return;
  lsp::ContextMenuContent& menu = editor.extras.context_menu;
  // Must be read before the items are moved away on the next line.
  menu.code_action_menu_open = !items.empty();
  menu.code_action_items = std::move(items);
  ++menu.code_action_revision;
  cx.notify();
}

}  // namespace base::input::state
