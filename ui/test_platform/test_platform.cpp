/*
 * Stands in for a desktop by recording requests instead of carrying them out. Each opened window
 * writes to a record that the platform also holds, so tests can read it later. Clipboard reads
 * answer through the dispatcher's foreground queue, and menus are flattened to text rows.
 */
#include "ui/test_platform/test_platform.h"

namespace ui {

namespace {

class TestPlatformWindow : public PlatformWindow {
 public:
  explicit TestPlatformWindow(std::shared_ptr<TestWindowRecord> record) : record_(std::move(record)) {}
  void request_frame() override { ++record_->frames_requested; }
  void show_character_palette() override { ++record_->character_palettes_shown; }
  void begin_window_drag() override { ++record_->window_drags; }
  void perform_titlebar_double_click() override { ++record_->titlebar_double_clicks; }
  void set_cursor_style(CursorStyle style) override { record_->cursor = style; }

 private:
  std::shared_ptr<TestWindowRecord> record_;
};

}  // namespace

void TestClipboard::read_async(std::move_only_function<void(ClipboardReadResult)> done) {
  // Settled at the time of the call: a write or an error set before `done` runs does not change
  // what it receives.
  ClipboardReadResult result =
      async_error_ ? ClipboardReadResult(std::unexpected(*async_error_)) : ClipboardReadResult(item_);
  dispatcher_->dispatch_on_main_thread(
      [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
}

// The clipboard shares the dispatcher, which is ready here because it is declared before
// clipboard_.
TestPlatform::TestPlatform() : clipboard_(std::make_unique<TestClipboard>(dispatcher_)) {}

std::unique_ptr<PlatformWindow> TestPlatform::open_window(const WindowOptions& options) {
  auto record = std::make_shared<TestWindowRecord>();
  record->options = options;
  // Must copy the pointer before the move below, which leaves `record` null.
  windows_.push_back(record);
  return std::make_unique<TestPlatformWindow>(std::move(record));
}

void TestPlatform::set_menus(const std::vector<Menu>& menus, const Keymap& keymap) {
  menu_rows_.clear();
  for (const Menu& menu : menus) {
    for (const MenuItem& item : menu.items) {
      if (item.is_separator()) {
        menu_rows_.push_back(menu.name + "/-");
        continue;
      }
      const KeyBinding* binding = keymap.binding_for_action(*item.action());
      // An item with no binding still gets the tab, with nothing after it.
      menu_rows_.push_back(menu.name + "/" + item.name() + "\t" +
                           (binding ? binding->keystroke().to_string() : std::string()));
    }
  }
}

}  // namespace ui
