/*
 * Builds an App on a shared TestPlatform and feeds it input. Each window opened or key sent drains
 * the queued work before the call returns, so a test sees settled state. Timers still wait for the
 * clock to be advanced.
 */
#include "ui/test_platform/test_app_context.h"

#include "ui/panic.h"

namespace ui {

TestAppContext::TestAppContext()
    : platform_(std::make_shared<TestPlatform>()), app_(std::make_unique<App>(platform_)) {}

TestAppContext::~TestAppContext() { app_.reset(); }

Window& TestAppContext::open_window(std::function<void(Window&, App&)> build) {
  WindowHandle handle = app_->open_window(WindowOptions{}, std::move(build));
  run_until_parked();
  // Looked up only after the queues drain, so the window must still be open then.
  return *app_->window(handle.id());
}

void TestAppContext::simulate_keystrokes(Window& window, std::string_view keystrokes) {
  std::size_t pos = 0;
  while (pos < keystrokes.size()) {
    // The last key has no space after it, so npos is clamped to the size; doubled spaces give end
    // == pos and are skipped.
    const std::size_t end = std::min(keystrokes.find(' ', pos), keystrokes.size());
    if (end > pos) {
      auto keystroke = parse_keystroke(keystrokes.substr(pos, end - pos));
      if (!keystroke) panic("simulate_keystrokes: " + keystroke.error());
      window.dispatch_keystroke(*keystroke);
      run_until_parked();
    }
    pos = end + 1;
  }
}

void TestAppContext::simulate_input(Window& window, std::string_view text) {
  app_->update([&](App& app) {
    // Without an input handler the text is dropped.
    if (InputHandler* handler = window.input_handler()) {
      handler->replace_text_in_range(std::nullopt, text, window, app);
    }
  });
  run_until_parked();
}

bool TestAppContext::simulate_event(Window& window, const WindowEvent& event) {
  const bool handled = window.dispatch_window_event(event);
  run_until_parked();
  return handled;
}

}  // namespace ui
