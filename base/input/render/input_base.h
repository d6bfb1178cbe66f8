#pragma once

// The styled frame owners put around an input: a container with an id, its own style, two extra styles that
// apply while their flags are set, children and an accessibility role.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/element/div.h"
#include "ui/element/element.h"
#include "ui/style/style.h"

namespace base::input::frame {

// An accessibility role as the platform's accessibility interface numbers them.
using A11yRole = std::uint8_t;
// The role a frame reports when its owner set none.
inline constexpr A11yRole DEFAULT_A11Y_ROLE = 17;

struct InputStyles {
  ui::StyleRefinement first;
  ui::StyleRefinement second;
};

class InputBase {
 public:
  // The frame itself; owners attach pointer listeners to it through `with_base`.
  ui::Div base;
  ui::StyleRefinement style;
  InputStyles styles;
  std::vector<ui::AnyElement> children;
  bool first_enabled = false;
  bool second_enabled = false;
  std::optional<A11yRole> a11y_role;

  explicit InputBase(ui::ElementId id);

  // f(ui::StyleRefinement&) sets properties of the frame's own style.
  template <class F>
  InputBase&& refine(F f) && {
    f(style);
    return std::move(*this);
  }
  template <ui::IntoElement C>
  InputBase&& child(C c) && {
    children.emplace_back(std::move(c));
    return std::move(*this);
  }
  // f(ui::Div&&) -> ui::Div&& builds on the container, for example its listeners.
  template <class F>
  InputBase&& with_base(F f) && {
    (void)f(std::move(base));
    return std::move(*this);
  }

  // The role the frame reports.
  A11yRole role() const { return a11y_role.value_or(DEFAULT_A11Y_ROLE); }

  // The container with the children appended and the styles laid over whatever the owner set on it: the own
  // style first, then each extra style whose flag is set; later ones win.
  operator ui::AnyElement() &&;
};

}  // namespace base::input::frame
