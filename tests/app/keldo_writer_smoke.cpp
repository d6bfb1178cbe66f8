// Starts Keldo Writer's own start-up and main window in a real Qt window, types a sentence with a passive
// voice and a misspelt word plus a stray letter, erases the letter with Backspace, selects all and copies, waits
// past the spelling delay, saves a screenshot to argv[1] and quits. It prints what the clipboard then holds, which
// shows that editing keys reach the editor through the window.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>

#include "src/keldo_writer.h"
#include "src/spelling.h"
#include "src/startup.h"
#include "ui/qt/qt_platform.h"

// Leaks inside the system's font and D-Bus libraries, which Qt's desktop integration loads, are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so"; }

namespace {

constexpr const char* SENTENCE = "The report was written by the team. Teh end.";

void type(QWidget* target, const QString& text) {
    for (QChar c : text) {
        // Latin key codes are the upper-case characters.
        const int key = c.toUpper().unicode();
        const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keldo_writer_smoke <screenshot.png>\n");
        return 2;
    }
    const QString screenshot = QString::fromLocal8Bit(argv[1]);
    auto platform = std::make_shared<ui::QtPlatform>(argc, argv);
    ui::App app(platform);
    spelling::imp::answer_on_main_thread(app.foreground_executor().dispatcher());
    app.run([&](ui::App& app) {
        startup::start_app(app);
        const ui::WindowHandle window = startup::open_main_window(app);
        QTimer::singleShot(500, [&app, window, screenshot] {
            QWidget* target = QApplication::focusWidget();
            if (target == nullptr) target = QApplication::activeWindow();
            if (target == nullptr && !QApplication::topLevelWidgets().isEmpty()) {
                target = QApplication::topLevelWidgets().first();
            }
            std::printf("typing into: %s\n", target ? target->metaObject()->className() : "nothing");
            if (target) {
                type(target, QString::fromUtf8(SENTENCE) + "x");
                press(target, Qt::Key_Backspace);
                press(target, Qt::Key_A, Qt::ControlModifier);
                press(target, Qt::Key_C, Qt::ControlModifier);
                std::printf("clipboard: %s\n", QApplication::clipboard()->text().toUtf8().constData());
                press(target, Qt::Key_Down, Qt::ControlModifier);
            }
            QTimer::singleShot(1000, [&app, window, screenshot] {
                (void)window.update(app, [&](ui::Window& w, ui::App&) {
                    std::printf("window: %dx%d\n", static_cast<int>(w.viewport_size().width),
                                static_cast<int>(w.viewport_size().height));
                });
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible()) {
                        std::printf("title: %s\n", top->windowTitle().toUtf8().constData());
                        std::printf("saved: %s\n", top->grab().save(screenshot) ? "yes" : "no");
                    }
                }
                app.quit();
            });
        });
    });
    spelling::imp::answer_on_main_thread(nullptr);
    return 0;
}
