#pragma once
// Time as the UI layer sees it. Every reading goes through the platform's dispatcher, so that the test platform
// can substitute a manual clock.

#include <chrono>

namespace ui {

using Instant = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

}  // namespace ui
