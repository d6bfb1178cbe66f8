#pragma once
// Tooltips of elements. Once the pointer has rested on an element for the tooltip delay, the element's builder
// makes a new view and it is shown as an overlay just below the pointer, kept inside the window; it goes when
// the pointer leaves the element or presses a button.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "ui/element/anchored.h"
#include "ui/element/hitbox.h"
#include "ui/element/view.h"
#include "ui/task.h"

namespace ui {

inline constexpr Duration TOOLTIP_DELAY = std::chrono::milliseconds(500);
// How far below the pointer the tooltip's top edge sits, and how far inside the window it stays.
inline constexpr Pixels TOOLTIP_OFFSET = 20;
inline constexpr Pixels TOOLTIP_MARGIN = 8;

using TooltipBuilder = std::function<AnyView(Window&, App&)>;

// What a tooltip keeps across frames, under its element's id.
struct TooltipState {
  std::optional<Task<void>> pending;  // the wait before showing
  std::optional<AnyView> view;        // while shown
  Point at;                           // where the pointer rested
};

// Called in the element's paint: the listeners that show and hide the tooltip over `hitbox`.
void register_tooltip(Frame& frame, HitboxId hitbox, const std::shared_ptr<TooltipState>& state, TooltipBuilder build);

// The overlay of a shown tooltip, for the element to prepaint (which defers it above the tree) and paint.
std::optional<Anchored> tooltip_overlay(const TooltipState& state);

}  // namespace ui
