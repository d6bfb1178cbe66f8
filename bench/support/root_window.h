#pragma once
// The root view in a test window of a given size, drawn with the real Qt text system, in a home of its own, with
// the program's key bindings (without them a key such as Backspace does nothing): where the benchmarks of the whole
// window start. A benchmark's fixture derives from it and keeps the member names.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "base/init.h"
#include "base/input/state/state.h"
#include "bench/support/text_page.h"
#include "bench/support/writer_home.h"
#include "src/shell/app_actions.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/window.h"

namespace bench_support {

struct RootWindow {
  explicit RootWindow(ui::Size size) {
    ensure_qt_app();
    base::init(cx.app());
    cx.app().bind_keys(shell::key_table());
    window.set_viewport_size(size);
    root.emplace(window::KeldoWriter::create(window, cx.app(), {}));
    renderer.emplace(ui::WindowRenderer::for_view(window, text_system, *root));
  }
  ~RootWindow() {
    renderer.reset();
    root.reset();
  }
  RootWindow(const RootWindow&) = delete;
  RootWindow& operator=(const RootWindow&) = delete;

  // The document in the editor, with the bytes from `start` to `end` selected.
  void set_document(std::string_view document, std::size_t start, std::size_t end) {
    root->read(cx.app()).editor.update(cx.app(),
                                       [&](window::KeldoWriter::Editor& e, window::KeldoWriter::Editor::Cx& c) {
                                         e.replace_text_in_ranges({{{0, 0}, std::string(document)}}, window, c);
                                         e.set_selected_range({start, end}, c);
                                       });
  }

  WriterHome home;
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  std::shared_ptr<ui::QtTextSystem> text_system = std::make_shared<ui::QtTextSystem>();
  std::optional<ui::Entity<window::KeldoWriter>> root;
  std::optional<ui::WindowRenderer> renderer;
};

}  // namespace bench_support
