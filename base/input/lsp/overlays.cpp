/*
 * Collects the floating elements for one editor from its current state and last layout. The hover
 * popover is built here from the stored hover text, while the menu is built by the installed
 * handler and only given its anchor point. Each is appended only when both its data and a place to
 * put it exist, so the returned list can be empty. The popover is pushed first and the menu
 * second, and that order has to stay for the menu to come out on top.
 */
#include "base/input/lsp/overlays.h"

#include <optional>
#include <utility>

#include "base/input/editing/text_input_client.h"
#include "base/input/lsp/context_menu.h"
#include "base/input/state/state.h"
#include "base/theme/theme.h"
#include "ui/element/anchored.h"
#include "ui/element/div.h"
#include "ui/element/text.h"

namespace base::input::lsp {

namespace {

constexpr float POPOVER_MAX_WIDTH = 420;
constexpr ui::Pixels WINDOW_MARGIN = 8;

}  // namespace

std::vector<ui::AnyElement> language_overlays(const state::InputBaseState<kind::EditorMode>& editor, ui::Window& window,
                                              ui::Context<state::InputBaseState<kind::EditorMode>>& cx) {
  std::vector<ui::AnyElement> out;
  const kind::EditorExtras& extras = editor.extras;
  if (extras.hover_popover && !extras.hover_popover->hover.contents.value.empty()) {
    // A symbol range without bounds leaves the popover out of this list, but the hover state
    // itself is not touched.
    if (const std::optional<ui::Bounds> symbol = state::range_to_bounds(editor, extras.hover_popover->symbol_range)) {
      const theme_tokens::ColorTokens& colors = theme::Theme::global(cx.app()).tokens.colors;
      // The popover starts 2 pixels below the symbol: one at y 100 with height 18 puts it at y
      // 120.
      out.emplace_back(ui::anchored()
                           .position({symbol->origin.x, symbol->origin.y + symbol->size.height + 2})
                           .snap_to_window_with_margin(WINDOW_MARGIN)
                           .child(ui::div()
                                      .id("hover-popover")
                                      .max_w(ui::px(POPOVER_MAX_WIDTH))
                                      .padding({ui::px(4), ui::px(8), ui::px(4), ui::px(8)})
                                      .bg(colors.panel)
                                      .border(ui::Edges<ui::Pixels>::all(1), colors.line)
                                      .rounded(ui::px(6))
                                      .text([&](ui::TextStyleRefinement& t) { t.color = colors.panel_text; })
                                      .child(ui::text(extras.hover_popover->hover.contents.value))));
    }
  }
  if (extras.context_menu.any_open() && extras.context_menu_handler && editor.last_layout &&
      editor.last_layout->cursor_bounds) {
    const ui::Bounds caret = *editor.last_layout->cursor_bounds;
    const float scroll_y = editor.scroll_handle.offset().y;
    // The scroll offset is added to the caret bounds here. With a caret at y 300, height 20 and
    // offset -120, the anchor lies at y 202.
    const ui::Point anchor{caret.origin.x, caret.origin.y + scroll_y + caret.size.height + 2};
    if (std::optional<ui::AnyElement> menu =
            extras.context_menu_handler->render(editor, cx.entity(), anchor, window, cx.app())) {
      out.push_back(std::move(*menu));
    }
  }
  return out;
}

}  // namespace base::input::lsp
