#pragma once
// Size builders shared by the leaf elements that draw a picture (svg, img): a box with no children whose size
// the owner sets. `Self` is the element deriving from it.

#include <utility>

#include "ui/style/style.h"

namespace ui {

template <class Self>
class LeafStyle {
 public:
  Self&& w(Length v) && {
    style_.width = v;
    return self();
  }
  Self&& h(Length v) && {
    style_.height = v;
    return self();
  }
  Self&& size(Length v) && {
    style_.width = v, style_.height = v;
    return self();
  }
  Self&& flex_none() && {
    style_.flex_none();
    return self();
  }
  // Anything else: f(Style&).
  template <class F>
  Self&& style(F f) && {
    f(style_);
    return self();
  }

 protected:
  Style style_;

 private:
  Self&& self() { return std::move(static_cast<Self&>(*this)); }
};

}  // namespace ui
