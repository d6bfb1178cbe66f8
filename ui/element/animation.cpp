/*
 * Turns the time since an animation's start into eased progress and rebuilds the child from it on
 * every layout, asking for another frame while the animation runs.
 */
#include "ui/element/animation.h"

#include <algorithm>
#include <cmath>

#include "ui/element/frame.h"
#include "ui/window.h"

namespace ui {

float linear(float t) { return t; }

float ease_in_out(float t) {
  if (t < 0.5f) return 2 * t * t;
  float rest = 2 - 2 * t;
  return 1 - rest * rest / 2;
}

AnimationProgress animation_progress(const Animation& animation, Duration elapsed) {
  // Returning here also keeps a zero duration out of the division below.
  if (animation.duration <= Duration::zero()) return {animation.easing(1), animation.repeat};
  double t = std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(animation.duration);
  // Only the fraction counts: 2.25 durations in, the curve is read at 0.25.
  if (animation.repeat) return {animation.easing(static_cast<float>(t - std::floor(t))), true};
  if (t >= 1) return {animation.easing(1), false};
  return {animation.easing(static_cast<float>(std::max(t, 0.0))), true};
}

LayoutId AnimationElement::request_layout(Frame& frame) {
  frame.push_id(id_);
  auto state = frame.element_state<State>(frame.current_global_id());
  frame.pop_id();
  Instant now = frame.app().now();
  // Set on the first frame with this id; later frames measure from it.
  if (!state->start) state->start = now;
  AnimationProgress progress = animation_progress(animation_, now - *state->start);
  if (progress.running) frame.request_animation_frame();
  child_.emplace(build_(progress.value));
  return child_->request_layout(frame);
}

}  // namespace ui
