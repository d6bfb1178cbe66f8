#include "base/scrollbar/animation.h"

#include <chrono>

namespace base::scrollbar {

namespace {

float ease_out_cubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
float ease_in_cubic(float t) { return t * t * t; }
float linear(float t) { return t; }

}  // namespace

float Tween::progress(ui::Instant now) const {
  using Seconds = std::chrono::duration<float>;
  const ui::Duration elapsed = now > start ? now - start : ui::Duration::zero();
  return std::chrono::duration_cast<Seconds>(elapsed).count() / std::chrono::duration_cast<Seconds>(duration).count();
}

VisibilitySample VisibilityAnimation::sample(ui::Instant now) const {
  const bool growing = opacity.to > opacity.from || slide.to > slide.from;
  const TweenSample o = growing ? sample_tween(opacity, now, linear) : sample_tween(opacity, now, ease_in_cubic);
  const TweenSample s = growing ? sample_tween(slide, now, ease_out_cubic) : sample_tween(slide, now, ease_in_cubic);
  return {o.value, s.value, o.animating || s.animating};
}

TweenSample ThicknessTween::sample(ui::Instant now) const { return sample_tween(tween, now, ease_out_cubic); }

}  // namespace base::scrollbar
