/*
 * Folds a frame's own style, its enabled extra styles, its role and its children into a single
 * element.
 */
#include "base/input/render/input_base.h"

#include <utility>

namespace base::input::frame {

InputBase::InputBase(ui::ElementId id) : base(ui::div().id(std::move(id))) {}

// Needs an expiring frame, because the container and the children are moved out of it.
InputBase::operator ui::AnyElement() && {
  ui::StyleRefinement refinement;
  refinement.refine(style);
  if (first_enabled) refinement.refine(styles.first);
  if (second_enabled) refinement.refine(styles.second);
  return ui::AnyElement(std::move(base)
                            .a11y_role(static_cast<ui::A11yRole>(role()))
                            .children(std::move(children))
                            .style([&](ui::Style& s) { s.refine(refinement); }));
}

}  // namespace base::input::frame
