/*
 * Checks what the library's `init` leaves in an app's globals, once on an app that has none of its
 * own and once on an app whose owner set them first.
 */
#include <gtest/gtest.h>

#include "base/init.h"
#include "base/theme/theme.h"
#include "base/widgets/focus_trap.h"
#include "base/widgets/global_state.h"
#include "base/widgets/reduce_motion.h"
#include "ui/test_platform/test_app_context.h"

namespace base {
namespace {

TEST(LibraryInit, InstallsTheGlobalsAndAppliesTheSystemReduceMotion) {
  ui::TestAppContext cx;
  // The preference has to be in place before `init`, which reads it once and copies it to the
  // app's flag.
  cx.platform().set_reduce_motion(true);
  EXPECT_FALSE(cx.app().has_global<theme::Theme>());
  init(cx.app());
  EXPECT_TRUE(cx.app().has_global<theme::Theme>());
  EXPECT_TRUE(cx.app().has_global<global_state::GlobalState>());
  EXPECT_TRUE(cx.app().has_global<focus_trap::FocusTrapManager>());
  EXPECT_TRUE(cx.app().global<reduce_motion::ReduceMotionRecord>().initialised);
  EXPECT_TRUE(cx.app().reduce_motion());
}

// An owner's theme and global record survive a later init, and so does the second init itself; the focus-trap
// registry is replaced by an empty one each time.
TEST(LibraryInit, KeepsAnOwnersThemeAndRecordButReplacesTheFocusTrapRegistry) {
  ui::TestAppContext cx;
  theme::Theme own;
  // The flag here and the counter of 7 below mark the owner's objects, so a default replacement
  // would show.
  own.high_contrast = true;
  cx.app().set_global(own);
  global_state::GlobalState record;
  record.counter = 7;
  cx.app().set_global(std::move(record));
  focus_trap::FocusTrapManager traps;
  traps.traps[{ui::ElementId("dialog")}] = ui::WeakFocusHandle{};
  cx.app().set_global(std::move(traps));

  for (int round = 0; round < 2; ++round) {
    init(cx.app());
    EXPECT_TRUE(cx.app().global<theme::Theme>().high_contrast) << round;
    EXPECT_EQ(cx.app().global<global_state::GlobalState>().counter, 7u) << round;
    EXPECT_TRUE(cx.app().global<focus_trap::FocusTrapManager>().traps.empty()) << round;
    // Puts an entry back so that the second round also has something to lose; otherwise an
    // untouched registry would look the same as a replaced one.
    cx.app().global<focus_trap::FocusTrapManager>().traps[{ui::ElementId("dialog")}] = ui::WeakFocusHandle{};
  }
}

}  // namespace
}  // namespace base
