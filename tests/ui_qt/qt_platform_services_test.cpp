// The Qt platform's services that need a Qt application but no window: the dispatcher on the Qt event loop,
// the system clipboard and the appearance read from a palette.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QPalette>
#include <atomic>
#include <string>
#include <thread>

#include "tests/support/wait.h"
#include "tests/ui_qt/qt_app.h"
#include "ui/qt/qt_appearance.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_dispatcher.h"

namespace {

using namespace std::chrono_literals;

// Turns the Qt event loop until `done` holds or the time a test waits has passed.
template <class Done>
bool spin_until(Done done) {
  return test_support::wait_until(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

TEST(QtDispatcher, RunsWorkInOrderOnTheUiThreadAndTimersByDueTimeThenSetOrder) {
  ensure_qt_app();
  auto dispatcher = std::make_shared<ui::QtDispatcher>();
  std::string log;
  const auto ui_thread = std::this_thread::get_id();
  // Set in reverse due order, with a tie at 40 ms.
  const ui::Instant set_at = dispatcher->now();
  ui::Instant ran_at{};
  dispatcher->dispatch_after(60ms, [&] {
    log += "T60 ";
    ran_at = dispatcher->now();
  });
  dispatcher->dispatch_after(40ms, [&] {
    log += "T40a ";
    // Work a timer queues runs before the next due timer.
    dispatcher->dispatch_on_main_thread([&] { log += "after-T40a "; });
  });
  dispatcher->dispatch_after(40ms, [&] { log += "T40b "; });
  dispatcher->dispatch_on_main_thread([&] { log += "F1 "; });
  dispatcher->dispatch_on_main_thread([&] { log += "F2 "; });
  std::atomic<bool> background_elsewhere = false;
  dispatcher->dispatch_background([&, dispatcher] {
    background_elsewhere = std::this_thread::get_id() != ui_thread;
    dispatcher->dispatch_on_main_thread([&] { log += "B "; });
  });
  ASSERT_TRUE(spin_until([&] { return log.find("T60") != std::string::npos; })) << log;
  EXPECT_GE(ran_at - set_at, 60ms);  // never early
  EXPECT_TRUE(background_elsewhere);
  // The background job's reply lands somewhere after F1 and F2 but before the timers.
  std::string without_background = log;
  without_background.erase(without_background.find("B "), 2);
  EXPECT_EQ(without_background, "F1 F2 T40a after-T40a T40b T60 ");
  EXPECT_LT(log.find("B "), log.find("T40a"));
}

TEST(QtClipboard, WritesAndReadsTextAndImagesAndReadsAsynchronouslyLater) {
  ensure_qt_app();
  auto dispatcher = std::make_shared<ui::QtDispatcher>();
  ui::QtClipboard clipboard(dispatcher);
  const ui::ClipboardImage png{"image/png", {0x89, 'P', 'N', 'G'}};
  clipboard.write(ui::ClipboardItem({std::string("héllo"), png}));
  auto read = clipboard.read();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text(), "héllo");
  EXPECT_EQ(read->entries().back(), ui::ClipboardItem::Entry(png));

  clipboard.write(ui::ClipboardItem::new_string("second"));
  std::optional<ui::ClipboardReadResult> async;
  clipboard.read_async([&](ui::ClipboardReadResult result) { async = std::move(result); });
  EXPECT_FALSE(async.has_value());  // never inside the call
  ASSERT_TRUE(spin_until([&] { return async.has_value(); }));
  ASSERT_TRUE(async->has_value() && async->value().has_value());
  EXPECT_EQ(async->value()->text(), "second");
}

TEST(QtAppearance, DarkWhenTheWindowIsDarkerThanItsText) {
  ensure_qt_app();
  QPalette light(Qt::black, QColor(240, 240, 240));  // window text, window
  QPalette dark(QColor(230, 230, 230), QColor(40, 40, 40));
  EXPECT_EQ(ui::appearance_from_palette(light), ui::WindowAppearance::Light);
  EXPECT_EQ(ui::appearance_from_palette(dark), ui::WindowAppearance::Dark);
}

}  // namespace
