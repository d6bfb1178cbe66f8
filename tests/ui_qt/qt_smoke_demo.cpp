// A tiny demo in a real Qt window: a box that turns green when clicked, a line naming the last key and a text
// input that records what the input method asks of it. Once it has drawn, it sends itself a key, a click and a
// composition, then opens its menu with a click on the menu's title, closes it with Escape and types three letters
// and a shortcut through the window as the desktop hands keys to it; once it has drawn them, it saves a screenshot
// to the path in argv[1], maximises the window and prints what it saw.

#include <QApplication>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/qt_poll.h"
#include "ui/element/div.h"
#include "ui/element/text.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/qt_root_window.h"

// Leaks inside the system's font and D-Bus libraries, which Qt's desktop integration loads, are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so"; }

namespace {

struct DemoQuit {
  static constexpr const char* action_name = "smoke_demo::Quit";
  bool operator==(const DemoQuit&) const = default;
};
KELDO_UI_REGISTER_ACTION(DemoQuit);

// Records the input method's calls; a composition is marked from the start of the text.
class RecordingInput : public ui::InputHandler {
 public:
  std::string log;

  std::optional<std::string> text_for_range(ui::Utf16Range, std::optional<ui::Utf16Range>&, ui::Window&,
                                            ui::App&) override {
    return std::nullopt;
  }
  std::optional<ui::Utf16Selection> selected_text_range(bool, ui::Window&, ui::App&) override {
    return ui::Utf16Selection{{3, 3}, false};
  }
  std::optional<ui::Utf16Range> marked_text_range(ui::Window&, ui::App&) override { return marked_; }
  void unmark_text(ui::Window&, ui::App&) override { marked_.reset(); }
  void replace_text_in_range(std::optional<ui::Utf16Range>, std::string_view text, ui::Window&, ui::App&) override {
    log += "replace(" + std::string(text) + ");";
    marked_.reset();
  }
  void replace_and_mark_text_in_range(std::optional<ui::Utf16Range>, std::string_view text,
                                      std::optional<ui::Utf16Range> selected, ui::Window&, ui::App&) override {
    log += "mark(" + std::string(text) + "," + (selected ? std::to_string(selected->start) : "-") + ");";
    auto length = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).size();
    marked_ = ui::Utf16Range{0, static_cast<std::size_t>(length)};
  }
  std::optional<ui::Bounds> bounds_for_range(ui::Utf16Range range, ui::Window&, ui::App&) override {
    return ui::Bounds{{10.0f + 8.0f * static_cast<float>(range.start), 150}, {2, 20}};
  }
  std::optional<std::size_t> character_index_for_point(ui::Point, ui::Window&, ui::App&) override {
    return std::nullopt;
  }

 private:
  std::optional<ui::Utf16Range> marked_;
};

// A box that turns green when clicked, and a line naming the last key.
struct DemoView {
  std::string last_key = "none";
  std::vector<std::string> keys{};  // every keystroke the window took, in order
  bool clicked = false;
  int frames = 0;
  ui::FocusHandle focus;
  std::shared_ptr<RecordingInput> input = std::make_shared<RecordingInput>();

  ui::AnyElement render(ui::Window& window, ui::Context<DemoView>& cx) {
    ++frames;
    window.handle_input(focus, input);
    auto on_click = cx.listener([](DemoView& view, const ui::ClickEvent&, ui::Window&, ui::Context<DemoView>& cx) {
      view.clicked = true;
      cx.notify();
    });
    return ui::AnyElement(ui::div()
                              .id("root")
                              .size_full()
                              .bg(ui::rgb(0xFFFFFF))
                              .p(ui::px(40))
                              .flex_col()
                              .gap(ui::px(20))
                              .child(ui::div()
                                         .id("button")
                                         .w(ui::px(120))
                                         .h(ui::px(80))
                                         .rounded(ui::px(8))
                                         .bg(ui::rgb(clicked ? 0x00C000 : 0x808080))
                                         .border(ui::Edges<ui::Pixels>::all(2), ui::black())
                                         .cursor(ui::CursorStyle::PointingHand)
                                         .on_click(std::move(on_click)))
                              .child(ui::text("Key: " + last_key)));
  }
};

QString menu_rows(QMenuBar& bar) {
  QString rows;
  for (QAction* menu_action : bar.actions()) {
    for (QAction* row : menu_action->menu()->actions()) {
      rows += menu_action->text() + "/" + (row->isSeparator() ? "-" : row->text()) + ";";
    }
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qt_smoke_demo <screenshot.png>\n");
    return 2;
  }
  const QString screenshot = QString::fromLocal8Bit(argv[1]);
  auto platform = std::make_shared<ui::QtPlatform>(argc, argv);
  ui::App app(platform);
  bool saved = false;
  auto quit_hook = app.on_app_quit([](ui::App&) { std::printf("quit hook ran\n"); });

  std::vector<ui::KeyBinding> bindings;
  bindings.emplace_back("cmd-q", DemoQuit{});
  app.bind_keys(std::move(bindings));
  app.set_menus({ui::Menu{"Demo", {ui::MenuItem::action("Quit Demo", DemoQuit{}), ui::MenuItem::separator()}}});
  std::optional<ui::Entity<DemoView>> root;
  auto interceptor = app.intercept_keystrokes([&root](const ui::KeystrokeEvent& event, ui::Window&, ui::App& app) {
    root->update(app, [&](DemoView& view, ui::Context<DemoView>& cx) {
      view.last_key = event.keystroke.to_string();
      view.keys.push_back(view.last_key);
      cx.notify();
    });
  });

  app.run([&](ui::App& app) {
    ui::QtTopLevel* top = nullptr;
    ui::open_qt_root_window<DemoView>(app, {"Keldo smoke demo", {360, 220}}, [&](ui::Window& window, ui::App& app) {
      root = app.new_entity<DemoView>([](ui::Context<DemoView>& cx) { return DemoView{.focus = cx.focus_handle()}; });
      top = dynamic_cast<ui::QtPlatformWindow&>(window.platform_window()).top_level();
      window.focus(root->read(app).focus);
      return *root;
    });
    QWidget* canvas = &top->canvas();
    auto give_up = [&app] {
      std::printf("timed out\n");
      app.quit();
    };
    // The click finds its box in the frame on screen, so the events wait for the first frame; the report waits for
    // the frame drawn after them, which also sets the cursor under the pointer.
    test_support::poll(
        [&app, &root, &saved, &screenshot, top, canvas, give_up] {
          if (root->read(app).frames == 0) return false;
          // The menu opened by a click and closed with Escape gives the keyboard back to the window.
          QMenuBar& bar = *top->menuBar();
          QWindow* handle = top->windowHandle();
          // The menu grabs the pointer, and its end gives the window an enter at the real pointer's place, at a time
          // of the X server's choosing: put the real pointer where the click below goes, over the box, so that the
          // cursor the last frame shows is the box's whenever that enter arrives.
          QCursor::setPos(canvas->mapToGlobal(QPoint(100, 80)));
          QTest::mouseClick(handle, Qt::LeftButton, {},
                            bar.mapTo(top, bar.actionGeometry(bar.actions().front()).center()));
          std::printf("menu opened: %s\n", QApplication::activePopupWidget() != nullptr ? "yes" : "no");
          QTest::keyClick(handle, Qt::Key_Escape);
          std::printf("menu after escape: %s\n", QApplication::activePopupWidget() != nullptr ? "open" : "closed");
          const std::size_t typed = root->read(app).keys.size();
          for (char letter : {'a', 'b', 'c'}) QTest::keyClick(handle, letter);
          QTest::keyClick(handle, Qt::Key_Comma, Qt::ControlModifier);
          std::string after_menu;
          for (std::size_t i = typed; i < root->read(app).keys.size(); ++i) after_menu += " " + root->read(app).keys[i];
          std::printf("keys after the menu:%s\n", after_menu.c_str());
          // Ctrl+Shift+= on a US keyboard: Qt reports the plus key.
          QKeyEvent press(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+");
          QApplication::sendEvent(canvas, &press);
          QPointF at(100, 80);
          QMouseEvent down(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
          QApplication::sendEvent(canvas, &down);
          QMouseEvent up(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
          QApplication::sendEvent(canvas, &up);

          QInputMethodEvent preedit("ka", {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 2, 1)});
          QApplication::sendEvent(canvas, &preedit);
          QRectF caret = canvas->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
          std::printf("ime caret: %g,%g\n", caret.x(), caret.y());
          QInputMethodEvent commit;
          commit.setCommitString(QString::fromUtf8("\u304B"));
          QApplication::sendEvent(canvas, &commit);
          const int before = root->read(app).frames;
          test_support::poll(
              [&app, &root, &saved, &screenshot, top, before] {
                if (root->read(app).frames == before) return false;
                saved = top->grab().save(screenshot);
                const DemoView& view = root->read(app);
                std::printf("key: %s\nclicked: %s\nframes: %d\nmenu: %s\nime: %s\ncursor: %s\n", view.last_key.c_str(),
                            view.clicked ? "yes" : "no", view.frames, menu_rows(*top->menuBar()).toStdString().c_str(),
                            view.input->log.c_str(),
                            top->canvas().cursor().shape() == Qt::PointingHandCursor ? "hand" : "other");
                if (ui::Window* window = app.window(app.window_ids().front())) window->perform_titlebar_double_click();
                std::printf("maximised: %s\n", top->isMaximized() ? "yes" : "no");
                std::fflush(stdout);
                app.quit();
                return true;
              },
              give_up);
          return true;
        },
        give_up);
  });
  return saved ? 0 : 1;
}
