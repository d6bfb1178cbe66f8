// A tiny demo in a real Qt window: a box that turns green when clicked, a line naming the last key and a text
// input that records what the input method asks of it. Once it has drawn, it sends itself a key, a click and a
// composition, saves a screenshot to the path in argv[1], maximises the window and prints what it saw.

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>

#include "ui/qt/qt_platform.h"
#include "ui/text/text_system.h"

namespace {

struct DemoQuit {
    static constexpr const char* action_name = "smoke_demo::Quit";
    bool operator==(const DemoQuit&) const = default;
};
KELDO_UI_REGISTER_ACTION(DemoQuit);

constexpr ui::Bounds kButton{{40, 40}, {120, 80}};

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
    void replace_text_in_range(std::optional<ui::Utf16Range>, std::string_view text, ui::Window&,
                               ui::App&) override {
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

struct DemoState {
    std::string last_key = "none";
    bool clicked = false;
    int frames = 0;
    ui::FocusHandle focus;
    std::shared_ptr<RecordingInput> input = std::make_shared<RecordingInput>();
};

ui::Scene draw_demo(DemoState& state, ui::TextSystem& text, ui::Window& window) {
    window.handle_input(state.focus, state.input);
    window.on_window_event<ui::MouseDownEvent>(
        [&state](const ui::MouseDownEvent& event, ui::DispatchPhase phase, ui::Window& window, ui::App&) {
            if (phase != ui::DispatchPhase::Bubble || !kButton.contains(event.position)) return;
            state.clicked = true;
            window.invalidate();
        });
    window.present_frame();
    ++state.frames;

    ui::Scene scene;
    ui::Size size = window.viewport_size();
    scene.insert(ui::Quad{{{0, 0}, size}, ui::rgb(0xFFFFFF), {}, {}, {}});
    scene.insert(ui::Quad{kButton, ui::rgb(state.clicked ? 0x00C000 : 0x808080), ui::Edges<ui::Pixels>::all(2),
                          ui::rgb(0x000000), ui::Corners<ui::Pixels>::all(8)});
    std::string label = "Key: " + state.last_key;
    ui::TextRun run;
    run.len = label.size();
    run.font = ui::Font::named(ui::SYSTEM_UI_FONT_FAMILY);
    run.color = ui::black();
    text.shape_line(label, 18, std::span(&run, 1)).paint(scene, {40, 150}, 24);
    return scene;
}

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
    ui::TextSystem text(platform->text_system());
    DemoState state{.focus = app.new_focus_handle()};
    bool saved = false;
    auto quit_hook = app.on_app_quit([](ui::App&) { std::printf("quit hook ran\n"); });

    std::vector<ui::KeyBinding> bindings;
    bindings.emplace_back("cmd-q", DemoQuit{});
    app.bind_keys(std::move(bindings));
    app.set_menus({ui::Menu{"Demo", {ui::MenuItem::action("Quit Demo", DemoQuit{}), ui::MenuItem::separator()}}});
    auto interceptor = app.intercept_keystrokes([&state](const ui::KeystrokeEvent& event, ui::Window& window, ui::App&) {
        state.last_key = event.keystroke.to_string();
        window.invalidate();
    });

    app.run([&](ui::App& app) {
        ui::QtTopLevel* top = nullptr;
        app.open_window({"Keldo smoke demo", {360, 220}}, [&](ui::Window& window, ui::App&) {
            ui::attach_qt_window(window,
                                 [&](ui::Window& window, ui::App&) { return draw_demo(state, text, window); });
            top = dynamic_cast<ui::QtPlatformWindow&>(window.platform_window()).top_level();
            window.focus(state.focus);
        });
        QWidget* canvas = &top->canvas();
        QTimer::singleShot(500, canvas, [canvas] {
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
        });
        QTimer::singleShot(1000, top, [&, top] {
            saved = top->grab().save(screenshot);
            std::printf("key: %s\nclicked: %s\nframes: %d\nmenu: %s\nime: %s\n", state.last_key.c_str(),
                        state.clicked ? "yes" : "no", state.frames, menu_rows(*top->menuBar()).toStdString().c_str(),
                        state.input->log.c_str());
            if (ui::Window* window = app.window(app.window_ids().front())) window->perform_titlebar_double_click();
            std::printf("maximised: %s\n", top->isMaximized() ? "yes" : "no");
            std::fflush(stdout);
            app.quit();
        });
    });
    return saved ? 0 : 1;
}
