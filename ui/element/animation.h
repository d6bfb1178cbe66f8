#pragma once
// Animations keyed by element id. `with_animation(id, element, animation, animate)` draws, every frame,
// `animate(element, progress)` with the eased progress in [0, 1]. The start time is kept by id across frames, so
// a new id (for example one that names the state being animated into) starts the animation again. While an
// animation runs, the window draws frame after frame; a repeating one runs as long as it is drawn.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ui/clock.h"
#include "ui/element/element.h"
#include "ui/element/element_id.h"

namespace ui {

// Progress curves: from the share of the duration passed to the share of the change shown.
float linear(float t);
// Quadratic ease-in-out: 2t² for t < 0.5, else 1 − (2 − 2t)² / 2.
float ease_in_out(float t);

struct Animation {
  Duration duration;
  bool repeat = false;
  std::function<float(float)> easing = linear;
};

// Where an animation stands `elapsed` after its start: the eased progress, and whether it still runs.
struct AnimationProgress {
  float value = 1;
  bool running = false;
};
AnimationProgress animation_progress(const Animation& animation, Duration elapsed);

class AnimationElement : public Element {
 public:
  using Build = std::move_only_function<AnyElement(float)>;
  AnimationElement(ElementId id, Animation animation, Build build)
      : id_(std::move(id)), animation_(std::move(animation)), build_(std::move(build)) {}

  LayoutId request_layout(Frame& frame) override;
  void prepaint(Bounds, Frame& frame) override { child_->prepaint(frame); }
  void paint(Bounds, Frame& frame) override { child_->paint(frame); }

  struct State {
    std::optional<Instant> start;
  };

 private:
  ElementId id_;
  Animation animation_;
  Build build_;
  std::optional<AnyElement> child_;
};

// `animate(E, float) -> an element`.
template <class E, class F>
AnimationElement with_animation(ElementId id, E element, Animation animation, F animate) {
  return AnimationElement(std::move(id), std::move(animation),
                          [element = std::move(element), animate = std::move(animate)](float t) mutable {
                            return AnyElement(animate(std::move(element), t));
                          });
}

}  // namespace ui
