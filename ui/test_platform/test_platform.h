#pragma once
// The headless platform for tests: a manual clock and deterministic queues (TestDispatcher), an in-memory
// clipboard with a primary selection, a recorder of opened URLs and of window requests, and a settable OS reduce-motion
// preference.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform.h"
#include "ui/test_platform/test_dispatcher.h"

namespace ui {

class TestClipboard : public Clipboard {
 public:
  explicit TestClipboard(std::shared_ptr<PlatformDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}

  void write(ClipboardItem item) override { item_ = std::move(item); }
  std::optional<ClipboardItem> read() override { return item_; }
  void read_async(std::move_only_function<void(ClipboardReadResult)> done) override;
  // An in-memory primary selection, as an X11 desktop keeps one beside the clipboard.
  void write_primary(std::string text) override { primary_ = std::move(text); }
  std::optional<std::string> read_primary() override { return primary_; }

  // The next asynchronous reads fail with `error` while it is set.
  void fail_async_reads(std::optional<std::string> error) { async_error_ = std::move(error); }

 private:
  std::shared_ptr<PlatformDispatcher> dispatcher_;
  std::optional<ClipboardItem> item_;
  std::optional<std::string> primary_;
  std::optional<std::string> async_error_;
};

// What a test window was asked to do.
struct TestWindowRecord {
  WindowOptions options;
  int frames_requested = 0;
  int character_palettes_shown = 0;
  int window_drags = 0;
  int titlebar_double_clicks = 0;
  CursorStyle cursor = CursorStyle::Arrow;
};

class TestPlatform : public Platform {
 public:
  TestPlatform();

  std::shared_ptr<PlatformDispatcher> dispatcher() override { return dispatcher_; }
  void run(std::move_only_function<void()> on_launch) override { on_launch(); }
  void quit() override { ++quit_requests_; }
  void activate() override {}
  Clipboard& clipboard() override { return *clipboard_; }
  void open_url(std::string_view url) override { opened_urls_.emplace_back(url); }
  bool reduce_motion() const override { return reduce_motion_; }
  std::unique_ptr<PlatformWindow> open_window(const WindowOptions& options) override;
  void set_menus(const std::vector<Menu>& menus, const Keymap& keymap) override;

  TestDispatcher& test_dispatcher() { return *dispatcher_; }
  TestClipboard& test_clipboard() { return *clipboard_; }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  int quit_requests() const { return quit_requests_; }
  // The menus last set, one line a row: "Menu/Row<TAB>shortcut" ("Menu/-" for a separator).
  const std::vector<std::string>& menu_rows() const { return menu_rows_; }
  void set_reduce_motion(bool value) { reduce_motion_ = value; }
  // One record per window opened, in order; records outlive their windows.
  const std::vector<std::shared_ptr<TestWindowRecord>>& windows() const { return windows_; }

 private:
  std::shared_ptr<TestDispatcher> dispatcher_ = std::make_shared<TestDispatcher>();
  std::unique_ptr<TestClipboard> clipboard_;
  std::vector<std::string> opened_urls_;
  std::vector<std::string> menu_rows_;
  std::vector<std::shared_ptr<TestWindowRecord>> windows_;
  int quit_requests_ = 0;
  bool reduce_motion_ = false;
};

}  // namespace ui
