#pragma once

// What the input's pointer handling hands its owner: the facts a right-click menu is built from, and the hook
// through which the owner builds it.

#include <functional>
#include <vector>

#include "ui/geometry.h"
#include "ui/menu.h"

namespace ui {
class App;
class Window;
}  // namespace ui

namespace base::input::state {

// The input as a right-click found it.
struct RightClickInfo {
  bool disabled = false;
  bool read_only = false;
  bool editor = false;  // the document editor rather than a one-line input
  bool has_selection = false;
  bool masked = false;
  bool can_go_to_definition = false;
  bool has_code_actions = false;
  bool operator==(const RightClickInfo&) const = default;
};

// The owner's right-click hook: the press position, the facts, a list of menu items that starts empty, and
// where it runs.
using RightClickHook =
    std::function<void(ui::Point, const RightClickInfo&, std::vector<ui::MenuItem>&, ui::Window&, ui::App&)>;

}  // namespace base::input::state
