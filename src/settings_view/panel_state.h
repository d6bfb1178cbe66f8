#pragma once
// The settings view's state, one small type per section: what each section keeps between frames beyond the
// settings record itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/input/state/state.h"
#include "base/shared_string.h"
#include "ui/clock.h"
#include "ui/entity.h"
#include "ui/focus.h"
#include "ui/geometry.h"
#include "ui/layout/scroll_handle.h"
#include "ui/task.h"

namespace settings_view {

// Which font list is open.
inline constexpr std::uint8_t TEXT_FONT_MENU = 0;
inline constexpr std::uint8_t INTERFACE_FONT_MENU = 1;
inline constexpr std::uint8_t NO_FONT_MENU = 2;

// The Look section's font rows and their lists.
struct FontLists {
  FontLists(ui::Entity<base::input::state::TextInput> search_field, base::SharedString default_font,
            std::vector<std::string> font_names)
      : search(std::move(search_field)), default_family(std::move(default_font)), families(std::move(font_names)) {}

  std::uint8_t open = NO_FONT_MENU;
  // The open list's search field and what it holds.
  ui::Entity<base::input::state::TextInput> search;
  std::string query;
  // Where the open list is scrolled to.
  ui::ScrollHandle scroll;
  // A list just opened: the body scrolls it into view in the next frame.
  bool reveal = false;
  // The rows' select buttons' own focus (text, interface): a font chosen from a list leaves the keyboard on the
  // button that opened it.
  std::vector<ui::FocusHandle> row_focus;
  // The document's default family (SYSTEM_FONT when none is installed) and the text system's families.
  base::SharedString default_family;
  std::vector<std::string> families;
};

// The Look section's zoom stepper: where the last frame drew it and, after a click on its "−" or "+", the point of
// the clicked button that stays under the pointer while the zoom grows or shrinks everything round it, until the
// pointer leaves the stepper.
struct ZoomStepper {
  struct Held {
    ui::Point pointer;   // in the window
    ui::Point fraction;  // where in the clicked button, as fractions of its width and height
    int step;            // -1 for "−", +1 for "+"
  };
  std::shared_ptr<ui::Bounds> drawn = std::make_shared<ui::Bounds>();
  std::optional<Held> held;
};

// The Editing model section: whether the model list is unfolded, why the system model cannot run (asked each time
// the section opens), and the loop that redraws the view while catalogue downloads run.
struct ModelChoice {
  bool list_open = false;
  std::optional<std::string> apple_unavailable;
  std::optional<ui::Task<void>> downloads;
};

// The first-run onboarding: whether the view is in that mode, and why its setup could not be stored.
struct Setup {
  bool onboarding = false;
  std::optional<std::string> error;
};

// The Updates section: the loop that redraws it while it is shown, and when "Check now" was clicked, moved
// forward while the check runs.
struct UpdateCheck {
  std::optional<ui::Task<void>> refresh;
  std::optional<ui::Instant> check_started;
};

}  // namespace settings_view
