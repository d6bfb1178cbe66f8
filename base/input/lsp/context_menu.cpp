/*
 * Rebuilds the menu's elements from the editor's menu content at every render, keeping between
 * renders just the kind of list last seen, its revision and the selected index. Keys, clicks and
 * accessibility presses all end in `confirm`, which turns the chosen entry into byte-range edits
 * and hands them to the editor in one call. The stored index means something only for the list it
 * was made for, so `render` and `handle_action` call `sync` before using it, and the const
 * `highlighted` repeats that test instead.
 */
#include "base/input/lsp/context_menu.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/input/editor/lsp_state/positions.h"
#include "base/input/lsp/features.h"
#include "base/input/movement/movement.h"
#include "base/input/state/actions.h"
#include "base/input/state/state.h"
#include "base/theme/theme.h"
#include "ui/element/anchored.h"
#include "ui/element/div.h"
#include "ui/element/text.h"

namespace base::input::lsp {

namespace {

constexpr float MENU_WIDTH = 260;
constexpr float ENTRY_PADDING = 6;

std::size_t entry_count(const EditorState& editor, bool code_actions) {
  const ContextMenuContent& menu = editor.extras.context_menu;
  return code_actions ? menu.code_action_items.size() : menu.completion_items.size();
}

// The two lists count their revisions separately, so a revision identifies a list only together
// with the flag: completions at 3 and code actions at 3 are different lists.
std::uint64_t revision_of(const EditorState& editor, bool code_actions) {
  const ContextMenuContent& menu = editor.extras.context_menu;
  return code_actions ? menu.code_action_revision : menu.completion_revision;
}

void apply_completion(EditorState& editor, const CompletionItem& item, ui::Window& window,
                      ui::Context<EditorState>& cx) {
  ByteRange range;
  std::string text;
  if (item.text_edit) {
    range = range_to_bytes(editor.text, item.text_edit->range);
    text = item.text_edit->new_text;
  } else {
    const std::size_t caret = state::caret_position(editor);
    // With a start of 8 and the caret at 12, bytes 8 to 12 are replaced. Without a recorded start
    // the range is empty and the text is inserted at the caret; a caret moved back to 5 gives 5 to
    // 5, never a reversed range.
    const std::size_t start = std::min(editor.extras.context_menu.completion_start.value_or(caret), caret);
    range = {start, caret};
    text = item.insert_text.value_or(item.label);
  }
  // Only a range from the item's own edit can arrive reversed; the caret branch is already
  // ordered.
  if (range.end < range.start) std::swap(range.start, range.end);
  editor.replace_text_in_ranges({state::RangeEdit{range, std::move(text)}}, window, cx);
}

void apply_code_action(EditorState& editor, const CodeAction& action, ui::Window& window,
                       ui::Context<EditorState>& cx) {
  std::vector<state::RangeEdit> batch;
  for (const TextEdit& edit : action.edits) {
    // Every range is converted against the text before any edit is made, so the offsets in the
    // batch all refer to that same text.
    ByteRange range = range_to_bytes(editor.text, edit.range);
    if (range.end < range.start) std::swap(range.start, range.end);
    batch.push_back({range, edit.new_text});
  }
  // Ascending by start, and stable so that edits with equal starts, such as two insertions at byte
  // 10, keep the order the action gave them.
  std::stable_sort(batch.begin(), batch.end(),
                   [](const state::RangeEdit& a, const state::RangeEdit& b) { return a.range.start < b.range.start; });
  editor.replace_text_in_ranges(std::move(batch), window, cx);
}

}  // namespace

void ListMenu::sync(const EditorState& editor) {
  // Completions win when both menus are open.
  const bool code_actions = !editor.extras.context_menu.completion_menu_open;
  const std::uint64_t revision = revision_of(editor, code_actions);
  if (code_actions != code_actions_ || revision != revision_) {
    code_actions_ = code_actions;
    revision_ = revision;
    selected_ = 0;
  }
}

std::size_t ListMenu::highlighted(const EditorState& editor) const {
  const bool code_actions = !editor.extras.context_menu.completion_menu_open;
  // Being const, this cannot reset the stored index, so for a list not yet synced it answers 0,
  // the value `sync` would set.
  if (code_actions != code_actions_ || revision_of(editor, code_actions) != revision_) return 0;
  const std::size_t n = entry_count(editor, code_actions);
  // An index of 5 in a list of 3 gives 2. An empty list also gives 0, which is no valid entry
  // there, so callers check the count themselves.
  return n == 0 ? 0 : std::min(selected_, n - 1);
}

std::optional<ui::AnyElement> ListMenu::render(const EditorState& editor, const ui::Entity<EditorState>& entity,
                                               ui::Point anchor, ui::Window&, ui::App& app) {
  const ContextMenuContent& menu = editor.extras.context_menu;
  if (!menu.any_open()) return std::nullopt;
  sync(editor);
  const bool code_actions = code_actions_;
  const theme_tokens::ColorTokens& colors = theme::Theme::global(app).tokens.colors;

  std::vector<ui::AnyElement> entries;
  const std::size_t n = entry_count(editor, code_actions);
  const std::size_t current = highlighted(editor);
  for (std::size_t i = 0; i < n; ++i) {
    std::string label;
    if (code_actions) {
      label = menu.code_action_items[i].action.title;
    } else {
      const CompletionItem& item = menu.completion_items[i];
      label = item.detail ? item.label + "  " + *item.detail : item.label;
    }
    // A click, or the accessibility client's press, applies the entry.
    auto choose = [weak = entity.downgrade(), self = weak_from_this(), code_actions, i](ui::Window& window,
                                                                                        ui::App& app) {
      (void)weak.update(app, [&](EditorState& e, ui::Context<EditorState>& cx) {
        // The closure holds only weak handles, so a drawn entry keeps neither editor nor menu
        // alive. `lock` succeeds only if the `ListMenu` is owned by a `shared_ptr`; otherwise a
        // click does nothing. A press that comes after the menu has closed is dropped too.
        auto menu = self.lock();
        if (!menu || !e.extras.context_menu.any_open()) return;
        menu->confirm(e, code_actions, i, window, cx);
        // `confirm` leaves the menu open, so the click path closes it here; after Enter that is
        // left to the editor.
        state::hide_context_menu(e.extras, cx);
      });
    };
    // `label` is copied for the accessibility name before the last call of the chain moves it into
    // the text, so that order has to stay.
    entries.emplace_back(
        ui::div()
            .id(ui::ElementId("menu-entry", static_cast<std::int64_t>(i)))
            .a11y_role(ui::A11yRole::MenuItem)
            .a11y_name(label)
            .on_a11y_click(choose)
            .padding({ui::px(2), ui::px(ENTRY_PADDING), ui::px(2), ui::px(ENTRY_PADDING)})
            .rounded(ui::px(4))
            .cursor(ui::CursorStyle::PointingHand)
            .when(i == current, [&](ui::Div&& d) -> ui::Div&& { return std::move(d).bg(colors.selection); })
            .on_click([choose](const ui::ClickEvent&, ui::Window& window, ui::App& app) { choose(window, app); })
            .child(ui::text(std::move(label))));
  }
  return ui::AnyElement(ui::anchored().position(anchor).snap_to_window_with_margin(8).child(
      ui::div()
          .id(code_actions ? "code-action-menu" : "completion-menu")
          .a11y_role(ui::A11yRole::Menu)
          .flex_col()
          .w(ui::px(MENU_WIDTH))
          .p(ui::px(4))
          .bg(colors.panel)
          .border(ui::Edges<ui::Pixels>::all(1), colors.line)
          .rounded(ui::px(6))
          .text([&](ui::TextStyleRefinement& t) { t.color = colors.panel_text; })
          // A press inside the menu is the menu's, not the text's under it.
          .on_mouse_down(ui::MouseButton::Left,
                         [](const ui::MouseDownEvent&, ui::Window&, ui::App& app) { app.stop_propagation(); })
          .children(std::move(entries))));
}

// The index may come from an entry drawn for an earlier list, so one past the end is ignored
// without a sign.
void ListMenu::confirm(EditorState& editor, bool code_actions, std::size_t index, ui::Window& window,
                       ui::Context<EditorState>& cx) {
  const ContextMenuContent& menu = editor.extras.context_menu;
  if (code_actions) {
    if (index >= menu.code_action_items.size()) return;
    // Copied, not referenced: the list belongs to the editor that the edit is about to change, and
    // a reference would dangle if the edit replaced or emptied the list.
    const CodeAction action = menu.code_action_items[index].action;
    apply_code_action(editor, action, window, cx);
  } else {
    if (index >= menu.completion_items.size()) return;
    const CompletionItem item = menu.completion_items[index];
    apply_completion(editor, item, window, cx);
  }
}

bool ListMenu::handle_action(EditorState& editor, bool code_actions, const ui::Action& action, ui::Window& window,
                             ui::Context<EditorState>& cx) {
  sync(editor);
  const std::size_t n = entry_count(editor, code_actions);
  if (action.as<state::MoveUp>() != nullptr) {
    // Wraps at the top: with 3 entries, up from 0 goes to 2. The inner test keeps `n - 1` from
    // underflowing on an empty list.
    selected_ = selected_ == 0 ? (n == 0 ? 0 : n - 1) : selected_ - 1;
    cx.notify();
    return true;
  }
  if (action.as<state::MoveDown>() != nullptr) {
    // Wraps at the bottom: with 3 entries, down from 2 goes to 0, as does an index already beyond
    // the end.
    selected_ = n == 0 || selected_ + 1 >= n ? 0 : selected_ + 1;
    cx.notify();
    return true;
  }
  if (const state::Enter* enter = action.as<state::Enter>()) {
    // The secondary Enter is taken and does nothing, so it neither closes the menu nor breaks the line under it.
    if (!enter->secondary && n > 0) confirm(editor, code_actions, highlighted(editor), window, cx);
    // Enter counts as taken even when the list is empty, so it does not reach the text either.
    return true;
  }
  // Escape is only reported as taken; nothing changes here. Any other action is refused and left
  // to the caller.
  return action.as<state::Escape>() != nullptr;
}

}  // namespace base::input::lsp
