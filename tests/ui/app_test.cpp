/*
 * Drives ui::App and its windows on the test platform and checks closing, deferred calls, frame
 * and blink requests, quit hooks, menus and the clipboard. Callbacks write into a shared trace
 * where their order matters; elsewhere the tests read what the platform recorded, such as the
 * number of frames requested. Delayed work gets its turn when a test advances the clock or runs
 * the executor until it is parked.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/test_platform/test_app_context.h"

namespace {

using namespace std::chrono_literals;
using Trace = std::shared_ptr<std::vector<std::string>>;

struct View {
  int renders = 0;
};

TEST(Windows, HandlesFailCleanlyOnceTheWindowHasClosed) {
  ui::TestAppContext cx;
  auto trace = std::make_shared<std::vector<std::string>>();
  ui::Window& window = cx.open_window();
  const ui::WindowHandle handle = window.handle();
  auto view = cx.app().new_entity<View>([](ui::Context<View>&) { return View{}; });
  auto closed_hook = cx.app().on_window_closed(
      [trace](ui::App& app) { trace->push_back("closed, windows left: " + std::to_string(app.window_ids().size())); });

  // A window task and a deferred call queued in the same update as the close both end quietly.
  auto task = window.spawn([trace, weak = view.downgrade()](ui::AsyncWindowContext acx) -> ui::Task<void> {
    co_await acx.app.timer(10ms);
    auto result = weak.update_in(acx.app, acx.window, [](View& v, ui::Window&, ui::Context<View>&) { ++v.renders; });
    trace->push_back(result ? "updated" : result.error());
  });
  cx.app().update([&](ui::App& app) {
    // Queued before the close, but its turn comes after it; the trace must not contain "deferred
    // ran".
    window.defer([trace](ui::Window&, ui::App&) { trace->push_back("deferred ran"); });
    app.close_window(handle.id());
  });
  // Exactly the timer's 10 ms, which lets the task resume after the window has gone.
  cx.advance_clock(10ms);

  // A count of 0 shows that the window had already left the list when the hook ran.
  EXPECT_EQ(*trace, (std::vector<std::string>{"closed, windows left: 0", "window not found"}));
  // The handle outlives the window and reports its loss as an error, so the test uses it here
  // instead of the `window` reference.
  auto update = handle.update(cx.app(), [](ui::Window&, ui::App&) { return 1; });
  ASSERT_FALSE(update.has_value());
  EXPECT_EQ(update.error(), "window not found");
}

TEST(Windows, AListenerMayCloseItsOwnWindow) {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  const ui::WindowId id = window.id();
  window.on_window_event<ui::MouseDownEvent>(
      [id](const ui::MouseDownEvent&, ui::DispatchPhase, ui::Window& w, ui::App& app) {
        // The listener does not look at the phase, so it may run again in the bubble phase for an
        // id that is already closed.
        app.close_window(id);
        w.prevent_default();  // the window is still alive until the dispatch has ended
      });
  window.present_frame();
  cx.simulate_event(window, ui::MouseDownEvent{});
  EXPECT_TRUE(cx.app().window_ids().empty());
}

TEST(Windows, DeferredCallRunsAfterTheCurrentDispatchNotInsideIt) {
  ui::TestAppContext cx;
  auto trace = std::make_shared<std::vector<std::string>>();
  ui::Window& window = cx.open_window();
  window.on_window_event<ui::MouseDownEvent>(
      [trace](const ui::MouseDownEvent&, ui::DispatchPhase phase, ui::Window& w, ui::App&) {
        // Listeners are called in both phases; without this check each entry would be traced
        // twice.
        if (phase != ui::DispatchPhase::Bubble) return;
        // Deferred before the push below, yet expected second in the trace: the call waits for the
        // dispatch to end.
        w.defer([trace](ui::Window&, ui::App&) { trace->push_back("context menu built"); });
        trace->push_back("mouse down handled");
      });
  window.present_frame();
  cx.simulate_event(window, ui::MouseDownEvent{});
  EXPECT_EQ(*trace, (std::vector<std::string>{"mouse down handled", "context menu built"}));
}

TEST(Windows, NotifyAsksForAFrameOnlyFromWindowsThatDrewTheView) {
  ui::TestAppContext cx;
  ui::Window& drawing = cx.open_window();
  ui::Window& other = cx.open_window();
  auto view = cx.app().new_entity<View>([](ui::Context<View>&) { return View{}; });
  // Both windows start with a frame drawn, so a need for a frame found later comes from the
  // notifications.
  for (ui::Window* w : {&drawing, &other}) w->present_frame();
  // The mark counts for the frame presented next, so it has to come before present_frame.
  drawing.mark_view_rendered(view.entity_id());
  drawing.present_frame();

  view.update(cx.app(), [](View&, ui::Context<View>& vcx) { vcx.notify(); });
  // Repeated on purpose: a second notification before the frame is drawn must not add a second
  // request.
  view.update(cx.app(), [](View&, ui::Context<View>& vcx) { vcx.notify(); });
  EXPECT_TRUE(drawing.needs_frame());
  EXPECT_FALSE(other.needs_frame());
  EXPECT_EQ(cx.platform().windows()[0]->frames_requested, 1) << "one request until the frame is drawn";
  EXPECT_EQ(cx.platform().windows()[1]->frames_requested, 0);
}

TEST(Windows, ABlinkAsksForARepaintOnlyFromWindowsThatDrewItAndANewFrameForgetsIt) {
  ui::TestAppContext cx;
  ui::Window& drawing = cx.open_window();
  ui::Window& other = cx.open_window();
  for (ui::Window* w : {&drawing, &other}) w->present_frame();
  const ui::EntityId caret{7};
  drawing.mark_blink_drawn(caret);
  drawing.present_frame();
  // Taken as a baseline, since the frames above may already have been requested; the check below
  // counts from here.
  const int requested = cx.platform().windows()[0]->frames_requested;

  // Two changes to caret 7 cost one request, and only the last value is kept, giving {7: true}.
  // Neither window drew entity 8, so it leaves no trace.
  cx.app().set_blink_shown(caret, false);
  cx.app().set_blink_shown(caret, true);
  cx.app().set_blink_shown(ui::EntityId{8}, false);
  // A blink asks for a repaint of its own and must not mark the whole frame as needed.
  EXPECT_FALSE(drawing.needs_frame());
  EXPECT_FALSE(other.needs_blink());
  EXPECT_EQ(cx.platform().windows()[0]->frames_requested, requested + 1) << "one request until it is repainted";
  EXPECT_EQ(cx.platform().windows()[1]->frames_requested, 0);
  EXPECT_EQ(drawing.take_blink_changes(), (std::map<ui::EntityId, bool>{{caret, true}})) << "as it is now";
  // Taking the changes also empties them.
  EXPECT_FALSE(drawing.needs_blink());

  // Leaves a change pending, which the next frame settles by drawing the caret in its current
  // state.
  cx.app().set_blink_shown(caret, false);
  drawing.mark_blink_drawn(caret);
  drawing.present_frame();
  EXPECT_FALSE(drawing.needs_blink()) << "the new frame drew the caret as it is";
  // No mark precedes this frame, so the window forgets the caret and the change that follows asks
  // for nothing.
  drawing.present_frame();
  cx.app().set_blink_shown(caret, true);
  EXPECT_FALSE(drawing.needs_blink()) << "a frame that did not draw the caret";
}

TEST(AppServices, QuitHooksRunOnceAndPlatformRequestsAreRecorded) {
  ui::TestAppContext cx;
  int hook_runs = 0;
  auto hook = cx.app().on_app_quit([&](ui::App&) { ++hook_runs; });
  cx.app().quit();
  // The second call must neither run the hook again nor reach the platform.
  cx.app().quit();
  EXPECT_EQ(hook_runs, 1);
  EXPECT_EQ(cx.platform().quit_requests(), 1);

  cx.app().open_url("https://example.com/a b");
  // The space stays as it is: the address is handed on without escaping.
  EXPECT_EQ(cx.platform().opened_urls(), (std::vector<std::string>{"https://example.com/a b"}));
  ui::Window& window = cx.open_window();
  window.show_character_palette();
  EXPECT_EQ(cx.platform().windows()[0]->character_palettes_shown, 1);
}

// An action type brings its registered name and an equality; with no fields, two values are always
// equal.
struct OpenSettings {
  static constexpr std::string_view action_name = "keldo_writer::OpenSettings";
  bool operator==(const OpenSettings&) const = default;
};
struct Quit {
  static constexpr std::string_view action_name = "keldo_writer::Quit";
  bool operator==(const Quit&) const = default;
};

TEST(AppServices, MenuRowsShowTheKeyBoundToTheirAction) {
  ui::TestAppContext cx;
  // Quit has two bindings, the first limited to the context "Editing"; its menu row is expected to
  // show cmd-q.
  cx.app().bind_keys({{"cmd-,", OpenSettings{}}, {"cmd-q", Quit{}, "Editing"}, {"secondary-q", Quit{}}});
  cx.app().set_menus({{"Keldo Writer",
                       {ui::MenuItem::action("Settings", OpenSettings{}), ui::MenuItem::separator(),
                        ui::MenuItem::action("Quit Keldo Writer", Quit{})}}});
  // Each row is the menu's title, a slash and the item, with the key after a tab; a separator
  // shows as "-".
  EXPECT_EQ(cx.platform().menu_rows(), (std::vector<std::string>{"Keldo Writer/Settings\tcmd-,", "Keldo Writer/-",
                                                                 "Keldo Writer/Quit Keldo Writer\tcmd-q"}));
}

TEST(AppServices, ReduceMotionStartsFromTheOsPreference) {
  // Built by hand because the preference has to be on the platform before the App is constructed
  // with it.
  auto platform = std::make_shared<ui::TestPlatform>();
  platform->set_reduce_motion(true);
  ui::App app(platform);
  EXPECT_TRUE(app.reduce_motion());
  app.set_reduce_motion(false);
  EXPECT_FALSE(app.reduce_motion());
}

TEST(Clipboard, ItemTextJoinsTextEntriesAndIsAbsentForImagesOnly) {
  const ui::ClipboardImage image{"image/png", {1, 2}};
  EXPECT_EQ(ui::ClipboardItem::new_string("a").text(), "a");
  // The image between the two texts adds nothing, not even a separator.
  EXPECT_EQ(ui::ClipboardItem({std::string("a"), image, std::string("b")}).text(), "ab");
  // Absent and not empty, so a caller can tell an image from an empty text.
  EXPECT_EQ(ui::ClipboardItem({image}).text(), std::nullopt);
}

TEST(Clipboard, SynchronousAndAsynchronousReads) {
  ui::TestAppContext cx;
  EXPECT_FALSE(cx.app().read_from_clipboard().has_value());
  cx.app().write_to_clipboard(ui::ClipboardItem::new_string("copied"));
  EXPECT_EQ(cx.app().read_from_clipboard()->text(), "copied");

  auto read = cx.app().read_from_clipboard_async();
  EXPECT_FALSE(read.is_finished()) << "the answer comes on a later turn";
  cx.run_until_parked();
  auto result = read.take_result();
  // Two layers are checked here, the finished task and the successful read; value() on the next
  // line then opens the third, the item itself.
  ASSERT_TRUE(result && result->has_value());
  EXPECT_EQ((*result)->value().text(), "copied");

  cx.clipboard().fail_async_reads("no access");
  auto failing = cx.app().read_from_clipboard_async();
  cx.run_until_parked();
  EXPECT_EQ(failing.take_result()->error(), "no access");
}

}  // namespace
