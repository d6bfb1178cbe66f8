// Starts Keldo Writer's own start-up and main window in a real Qt window and uses it as a writer would: types a
// sentence with a passive voice and a misspelt word plus a stray letter, erases the letter with Backspace,
// selects all and copies, drags a selection with the mouse and copies it, pastes at the end and undoes the paste.
// It prints what the clipboard holds after each step, waits until the misspelling is underlined (the check runs
// on its own thread, however long a loaded machine makes it) and saves a screenshot to argv[1]. Then it writes a
// sentence with a finding that has a fix, clicks the marked word, clicks the fix on the card that opens (screenshot
// argv[1]-card.png), undoes the fix, opens the preview (screenshot argv[1]-preview.png), closes it, opens the
// settings with their key (screenshot argv[1]-settings.png), clicks the zoom's "+" (screenshot
// argv[1]-settings-zoomed.png), closes the settings with Escape and quits.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/settings/settings.h"
#include "src/shell/startup.h"
#include "src/spelling/spelling.h"
#include "src/window/keldo_writer.h"
#include "src/window/theme.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/qt_root_window.h"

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

// Whether a picture of a visible window holds the red of a misspelling's wavy underline.
bool shows_a_misspelling() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    const QImage image = top->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        red += c.red() - std::max(c.green(), c.blue()) > 60;
      }
    }
    if (red > 10) return true;
  }
  return false;
}

// Runs `then` once a window underlines a misspelling, or after half a minute, looking every 100 ms.
void once_spelling_is_shown(std::function<void()> then, int tries_left = 300) {
  if (tries_left == 0 || shows_a_misspelling()) {
    then();
    return;
  }
  QTimer::singleShot(100, [then = std::move(then), tries_left] { once_spelling_is_shown(then, tries_left - 1); });
}

// The first line of text below the titlebar, found in a picture of the window: the vertical middle of its band of
// dark pixels and the band's leftmost and rightmost dark pixel.
struct TextLine {
  int y = -1, top = -1, bottom = -1, left = -1, right = -1;
};

TextLine first_text_line(const QImage& image) {
  constexpr int TITLEBAR = 40;
  auto dark = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 100; };
  TextLine line;
  int& top = line.top;
  int& bottom = line.bottom;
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

// The middle of word `n` (from 0) of `line`: words are runs of columns with dark pixels in the line's band, apart
// by gaps wider than letters leave.
QPointF word_middle(const QImage& image, const TextLine& line, int n) {
  constexpr int WORD_GAP = 5;
  auto dark_column = [&](int x) {
    for (int y = line.top; y <= line.bottom; ++y) {
      if (image.pixelColor(x, y).lightness() < 100) return true;
    }
    return false;
  };
  int word = -1, start = -1, last_dark = -WORD_GAP - 1;
  for (int x = line.left; x <= line.right + WORD_GAP + 1 && x < image.width(); ++x) {
    if (!dark_column(x)) {
      if (start >= 0 && x - last_dark > WORD_GAP) {
        if (word == n) return {(start + last_dark) / 2.0, static_cast<double>(line.y)};
        start = -1;
      }
      continue;
    }
    if (start < 0) {
      start = x;
      ++word;
    }
    last_dark = x;
  }
  return {-1, -1};
}

// The middle of the first run of `color` wider than a dot below `below`: on a card, its first link-coloured label.
QPointF first_label_in(const QImage& image, ui::Hsla color, int below) {
  const ui::Rgba want = ui::to_rgba(color);
  auto near = [&](int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.redF() - want.r) + std::abs(c.greenF() - want.g) + std::abs(c.blueF() - want.b) < 0.25;
  };
  constexpr int MIN_WIDTH = 20, LABEL_HEIGHT = 12;
  auto row_has_color = [&](int y) {
    for (int x = 0; x < image.width(); ++x) {
      if (near(x, y)) return true;
    }
    return false;
  };
  for (int y = below; y < image.height(); ++y) {
    if (!row_has_color(y)) continue;
    int left = image.width(), right = -1;
    const int end = std::min(y + LABEL_HEIGHT, image.height());
    for (int yy = y; yy < end; ++yy) {
      for (int x = 0; x < image.width(); ++x) {
        if (near(x, yy)) left = std::min(left, x), right = std::max(right, x);
      }
    }
    if (right - left >= MIN_WIDTH) return {(left + right) / 2.0, (y + end) / 2.0};
    y = end;  // a dot or a caret: look further down
  }
  return {-1, -1};
}

void click(QWidget* target, QPointF at) {
  mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
  mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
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

// Writes a sentence whose second word has a fix, opens its card with a click, applies the fix, undoes it and
// opens the preview, saving the card and the preview next to `screenshot`.
void fix_a_finding_and_preview(QWidget* target, const QString& screenshot) {
  press(target, Qt::Key_A, Qt::ControlModifier);
  type(target, "We utilized the tool.");
  const QImage written = target->grab().toImage();
  const QPointF word = word_middle(written, first_text_line(written), 1);
  click(target, word);
  const QImage card = target->grab().toImage();
  card.save(screenshot + "-card.png");
  const theme::Theme light = theme::Theme::for_appearance(ui::WindowAppearance::Light);
  const QPointF fix = first_label_in(card, light.accent, static_cast<int>(word.y()) + 16);
  std::printf("fix label at: %d,%d\n", static_cast<int>(fix.x()), static_cast<int>(fix.y()));
  click(target, fix);
  copy_all(target);
  std::printf("after fix: %s\n", clipboard_text().c_str());
  press(target, Qt::Key_Z, Qt::ControlModifier);
  copy_all(target);
  std::printf("after fix undo: %s\n", clipboard_text().c_str());
  press(target, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  std::printf("preview saved: %s\n", target->grab().save(screenshot + "-preview.png") ? "yes" : "no");
}

// Where the window's current frame puts the element whose own id is `id`, from a frame drawn aside; the
// window's own frame is painted again before the caller sends events to it.
std::optional<ui::Bounds> element_bounds(ui::App& app, ui::WindowHandle window, const ui::Entity<KeldoWriter>& root,
                                         const ui::ElementId& id) {
  std::optional<ui::Bounds> found;
  (void)window.update(app, [&](ui::Window& w, ui::App&) {
    auto& platform = dynamic_cast<ui::QtPlatform&>(app.platform());
    ui::WindowRenderer aside = ui::WindowRenderer::for_view(w, platform.text_system(), root);
    aside.draw();
    for (const auto& [path, bounds] : aside.element_bounds()) {
      if (path.back() == id) found = bounds;
    }
  });
  return found;
}

// Opens the settings with their key, steps the zoom up with the panel's own "+" and closes the panel with
// Escape, saving the panel next to `screenshot` before and after the step.
void settings_round(QWidget* target, ui::App& app, ui::WindowHandle window, const ui::Entity<KeldoWriter>& root,
                    const QString& screenshot) {
  press(target, Qt::Key_Comma, Qt::ControlModifier);
  std::printf("settings open: %s\n", root.read(app).settings ? "yes" : "no");
  target->grab().save(screenshot + "-settings.png");
  const std::optional<ui::Bounds> plus = element_bounds(app, window, root, "zoom-plus");
  target->repaint();
  if (plus) click(target, QPointF(plus->origin.x + plus->size.width / 2, plus->origin.y + plus->size.height / 2));
  std::printf("zoom in force: %.1f, stored: %.1f\n", settings::ZOOM, settings::load().zoom);
  target->grab().save(screenshot + "-settings-zoomed.png");
  press(target, Qt::Key_Escape);
  std::printf("settings after escape: %s\n", root.read(app).settings ? "open" : "closed");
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
  std::optional<ui::Entity<KeldoWriter>> root;
  app.run([&](ui::App& app) {
    startup::start_app(app);
    // The main window as the program opens it, keeping a handle of its root view for the settings round.
    const ui::WindowHandle window =
        ui::open_qt_root_window<KeldoWriter>(app, startup::window_options(), [&](ui::Window& window, ui::App& app) {
          root.emplace(KeldoWriter::create(window, app, platform->text_system()->all_font_names()));
          return *root;
        });
    QTimer::singleShot(500, [&app, window, screenshot, &root] {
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
      once_spelling_is_shown([&app, window, screenshot, &root] {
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
        if (QWidget* target = QApplication::focusWidget()) {
          fix_a_finding_and_preview(target, screenshot);
          press(target, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
          settings_round(target, app, window, *root, screenshot);
        }
        root.reset();
        app.quit();
      });
    });
  });
  spelling::imp::answer_on_main_thread(nullptr);
  return 0;
}
