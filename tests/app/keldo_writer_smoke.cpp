// Starts Keldo Writer's own start-up and main window in a real Qt window and uses it as a writer would: types a
// sentence with a passive voice and a misspelt word plus a stray letter, erases the letter with Backspace,
// selects all and copies, drags a selection with the mouse and copies it, pastes at the end and undoes the paste.
// It prints what the clipboard holds after each step, waits past the spelling delay, saves a screenshot to argv[1]
// and quits.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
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

void mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The first line of text below the titlebar, found in a picture of the window: the vertical middle of its band of
// dark pixels and the band's leftmost and rightmost dark pixel.
struct TextLine {
    int y = -1, left = -1, right = -1;
};

TextLine first_text_line(const QImage& image) {
    constexpr int TITLEBAR = 40;
    auto dark = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 100; };
    TextLine line;
    int top = -1, bottom = -1;
    for (int y = TITLEBAR; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width(); ++x) {
            if (!dark(x, y)) continue;
            any = true;
            line.left = line.left < 0 ? x : std::min(line.left, x);
            line.right = std::max(line.right, x);
        }
        if (any && top < 0) top = y;
        if (any) bottom = y;
        if (!any && top >= 0) break;
    }
    if (top >= 0) line.y = (top + bottom) / 2;
    return line;
}

std::string clipboard_text() { return QApplication::clipboard()->text().toStdString(); }

void copy_all(QWidget* target) {
    press(target, Qt::Key_A, Qt::ControlModifier);
    press(target, Qt::Key_C, Qt::ControlModifier);
}

// Drags from the left end of the first text line to its middle and copies what the drag selected.
void drag_select_and_copy(QWidget* target) {
    const TextLine line = first_text_line(target->grab().toImage());
    if (line.y < 0) {
        std::printf("mouse selection: no text line found\n");
        return;
    }
    const QPointF from(line.left - 1, line.y), to((line.left + line.right) / 2.0, line.y);
    mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(target, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, to, Qt::NoButton);
    press(target, Qt::Key_C, Qt::ControlModifier);
    std::printf("mouse selection: %s\n", clipboard_text().c_str());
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
                copy_all(target);
                std::printf("clipboard: %s\n", clipboard_text().c_str());
                drag_select_and_copy(target);
                QApplication::clipboard()->setText(" Added.");
                press(target, Qt::Key_Down, Qt::ControlModifier);
                press(target, Qt::Key_V, Qt::ControlModifier);
                copy_all(target);
                std::printf("after paste: %s\n", clipboard_text().c_str());
                press(target, Qt::Key_Z, Qt::ControlModifier);
                copy_all(target);
                std::printf("after undo: %s\n", clipboard_text().c_str());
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
