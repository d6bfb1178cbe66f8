#pragma once

// The caret blink of one input: a small entity whose `visible` flag the text element reads when it paints the
// caret, inside a blink of the frame named by this entity. A phase step or a pause only shows or hides that blink
// in the windows that drew it (App::set_blink_shown), so no view renders again; starting and stopping, which come
// with a change of focus or activation, also notify. Each phase bumps `epoch`, so a timer from an earlier phase
// finds a different epoch and does nothing.

#include <chrono>
#include <cstdint>
#include <optional>

#include "ui/context.h"
#include "ui/task.h"

namespace base::input::blink_cursor {

inline constexpr std::chrono::milliseconds BLINK_INTERVAL{500};
inline constexpr std::chrono::milliseconds PAUSE_DELAY{300};

class BlinkCursor {
 public:
  using Cx = ui::Context<BlinkCursor>;

  // Replacing or clearing it cancels the pending timer.
  std::optional<ui::Task<void>> task;
  // 0 while stopped (never started, or stopped by losing focus).
  std::uint64_t epoch = 0;
  bool visible = false;
  // A solid caret after recent activity.
  bool paused = false;

  // (Re)starts the cycle: the caret shows at once and blinks from now on. Unlike a phase step it never hides a
  // running caret, so a focus change and an owner that both restart the blink leave the caret visible.
  void start(Cx& cx);
  // One phase step, ignored unless `for_epoch` is current.
  void blink(std::uint64_t for_epoch, Cx& cx);
  // Shows the caret solid now and resumes blinking 300 ms after the last call; nothing while stopped.
  void pause(Cx& cx);
  // Hides the caret and forgets every timer.
  void stop(Cx& cx);
};

}  // namespace base::input::blink_cursor
