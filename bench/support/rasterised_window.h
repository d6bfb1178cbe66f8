#pragma once
// The root window whose frames are also painted into pixels, kept from frame to frame as the window's backing store
// keeps them: where the benchmarks that time a keystroke to the screen start. A benchmark's fixture derives from it
// and keeps the member names.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRect>
#include <QRegion>
#include <ctime>
#include <utility>

#include "bench/support/root_window.h"
#include "ui/qt/scene_painter.h"
#include "ui/scene/scene.h"
#include "ui/scene/scene_damage.h"

namespace bench_support {

struct RasterisedWindow : RootWindow {
  explicit RasterisedWindow(ui::Size size)
      : RootWindow(size), whole(0, 0, static_cast<int>(size.width), static_cast<int>(size.height)) {
    image.fill(Qt::white);
  }

  // The last drawn frame's pixels, as the window's paint event paints them: the frame is handed over as a copy,
  // compared with the one shown, and painted where it differs (or everywhere). Returns the region painted.
  QRegion rasterise() {
    ui::Scene next = renderer->scene();
    const QRegion region = damaged ? ui::damage_region(ui::scene_damage(shown, next), whole, 1.0F) : QRegion(whole);
    painter.repaint(image, next, region, BACKGROUND);
    benchmark::DoNotOptimize(image.constBits());
    shown = std::move(next);
    return region;
  }

  static constexpr ui::Hsla BACKGROUND{0, 0, 1, 1};

  QRect whole;
  ui::ScenePainter painter{*text_system};
  // Whether only what changed is repainted.
  bool damaged = true;
  ui::Scene shown;
  QImage image{whole.size(), QImage::Format_ARGB32_Premultiplied};
};

// The processor time on `clock` (the thread's or the process's), in milliseconds.
inline double cpu_ms(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace bench_support
