#pragma once
// The rasterised root window with the editor focused and its first frame drawn: where the benchmarks that paste
// into the empty root view and type in it start, each key timed to the frame's pixels.

#include <chrono>
#include <cstddef>
#include <ctime>
#include <utility>

#include "bench/support/rasterised_window.h"
#include "ui/keystroke.h"

namespace bench_support {

struct TypingWindow : RasterisedWindow {
  explicit TypingWindow(ui::Size size) : RasterisedWindow(size) {
    root->read(cx.app()).focus_editor(window, cx.app());
    cx.run_until_parked();
    renderer->draw();
    rasterise();
  }

  // One keystroke and its frame to the pixels: the time on the clock, and the process's processor time, in
  // milliseconds.
  std::pair<double, double> press(const ui::Keystroke& keystroke) {
    using Ms = std::chrono::duration<double, std::milli>;
    const double cpu_start = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    window.dispatch_keystroke(keystroke);
    cx.run_until_parked();
    renderer->draw();
    rasterise();
    return {Ms(std::chrono::steady_clock::now() - start).count(), cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - cpu_start};
  }

  std::size_t length() { return root->read(cx.app()).editor.read(cx.app()).text.len(); }
};

}  // namespace bench_support
