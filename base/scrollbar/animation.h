#pragma once

// The scrollbar's tweens: opacity and slide of a bar's visibility, and the thumb's animated thickness.

#include "ui/clock.h"

namespace base::scrollbar {

struct Tween {
  ui::Instant start{};
  ui::Duration duration{};
  float from = 0;
  float to = 0;

  // Whether it changes at all: from ≠ to over a duration.
  bool moves() const { return from != to && duration > ui::Duration::zero(); }
  // Elapsed time over duration at `now`, from 0 on (only for a tween that moves).
  float progress(ui::Instant now) const;
  // A tween that holds `value` from `now` on.
  static Tween hold(ui::Instant now, float value) { return {now, {}, value, value}; }
};

struct TweenSample {
  float value = 0;
  bool animating = false;
};

// The value of `tween` at `now` with the easing `ease`.
template <class Ease>
TweenSample sample_tween(const Tween& tween, ui::Instant now, Ease ease) {
  if (!tween.moves()) return {tween.to, false};
  const float t = tween.progress(now);
  if (t >= 1) return {tween.to, false};
  return {tween.from + (tween.to - tween.from) * ease(t), true};
}

struct VisibilitySample {
  float opacity = 0;
  float slide = 0;
  bool animating = false;
};

struct VisibilityAnimation {
  Tween opacity;
  Tween slide;  // 1 in place, 0 moved outward by one track thickness

  // Growing animations ease opacity linearly and the slide out-cubically; shrinking ones ease both in-cubically.
  VisibilitySample sample(ui::Instant now) const;
};

struct ThicknessTween {
  Tween tween;
  bool initialised = false;

  // Eased out-cubically.
  TweenSample sample(ui::Instant now) const;
};

}  // namespace base::scrollbar
