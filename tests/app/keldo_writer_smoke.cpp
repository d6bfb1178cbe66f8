// Starts Keldo Writer's own start-up and main window in a real Qt window on an empty home and uses it as a writer
// would. The first-run onboarding comes first: its main button downloads the recommended model, a tiny generated
// model served from a model hub on 127.0.0.1 through a catalogue row pointed at it (screenshot
// argv[1]-onboarding.png while the hub holds the download halfway, argv[1]-onboarding-ready.png once it is
// verified), and "Start writing" leads to the editor. Then it types a
// sentence with a passive voice and a misspelt word plus a stray letter, erases the letter with Backspace,
// selects all and copies, drags a selection with the mouse and copies it, pastes at the end and undoes the paste.
// It prints what the clipboard holds after each step, waits until the misspelling is underlined (the check runs
// on its own thread, however long a loaded machine makes it) and saves a screenshot to argv[1]. Then it writes a
// sentence with a finding that has a fix, clicks the marked word, clicks the fix on the card that opens (screenshot
// argv[1]-card.png), undoes the fix, opens the preview (screenshot argv[1]-preview.png), closes it, opens the
// settings with their key (screenshot argv[1]-settings.png), clicks the zoom's "+" (screenshot
// argv[1]-settings-zoomed.png), opens the Updates section (screenshot argv[1]-updates.png) and closes the settings
// with Escape. Last it edits with the downloaded model: real llama.cpp runs the tiny model, which always answers
// "Hi world.". It selects the first sentence, opens the editing menu with its key (screenshot
// argv[1]-menu.png), clicks "Polish", waits for the streaming suggestion (screenshot argv[1]-streaming.png), waits
// for the finished one, accepts it with Enter (screenshot argv[1]-accepted.png). Then it asks again and quits while
// that answer streams, printing how long the call held the exit.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "src/editing_view/editing_view.h"
#include "src/models/local_models.h"
#include "src/models/local_models_download.h"
#include "src/rewrite/suggest.h"
#include "src/settings/settings.h"
#include "src/settings_view/model_source.h"
#include "src/settings_view/settings_view.h"
#include "src/shell/startup.h"
#include "src/spelling/spelling.h"
#include "src/theme/theme.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "tests/app/smoke_window.h"
#include "tests/support/model_hub.h"
#include "tests/support/qt_poll.h"
#include "tests/support/wait.h"
#include "tools/tiny_gguf.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/platform.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/qt_window.h"
#include "ui/window.h"

// Leaks inside the system's font and D-Bus libraries, which Qt's desktop integration loads, are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so"; }

namespace {

using smoke::MainWindow;
using smoke::open_main_window;
using test_support::poll;
using window::KeldoWriter;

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

// Opens the settings with their key, steps the zoom up with the panel's own "+" and closes the panel with
// Escape, saving the panel next to `screenshot` before and after the step.
void settings_round(QWidget* target, ui::App& app, const MainWindow& opened, const QString& screenshot) {
  press(target, Qt::Key_Comma, Qt::ControlModifier);
  std::printf("settings open: %s\n", opened.root->read(app).settings ? "yes" : "no");
  target->repaint();
  target->grab().save(screenshot + "-settings.png");
  if (const auto plus = opened.centre_of(ui::ElementId("zoom-plus"))) click(target, *plus);
  std::printf("zoom in force: %.1f, stored: %.1f\n", settings::ZOOM, settings::load().zoom);
  target->grab().save(screenshot + "-settings-zoomed.png");
  if (const auto updates = opened.centre_of(ui::ElementId("Updates"))) click(target, *updates);
  target->repaint();
  std::printf("updates saved: %s\n", target->grab().save(screenshot + "-updates.png") ? "yes" : "no");
  press(target, Qt::Key_Escape);
  std::printf("settings after escape: %s\n", opened.root->read(app).settings ? "open" : "closed");
}

// The answer the tiny model gives to any request, and the sentence it replaces.
constexpr const char* ANSWER = "Hi world.";
constexpr const char* EDITED = "Hello world. It is late.";
// llama.cpp runs this tiny model in a few milliseconds a token; each snapshot is held back this long on the
// generating thread, as a real model's pace would, so that the panel can be seen while the text streams.
constexpr auto MODEL_PACE = std::chrono::milliseconds(60);
// A loaded machine may keep the UI thread busy for longer than the whole answer takes, and the smoke looks at the
// panel from that thread: the generating thread holds the answer once it reaches this length, until the smoke has
// seen it streaming (`streaming_seen`) or the call is stopped.
constexpr std::size_t HELD_AT = 4;
std::atomic<bool> streaming_seen = false;

// The tiny model's file, as the model hub serves it.
std::string tiny_model_file() {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("keldo-smoke-model-" + std::to_string(::getpid()) + ".gguf")).string();
  tiny_gguf::Options options;
  options.successors = tiny_gguf::Successors::chain(tiny_gguf::Successors::bytes(ANSWER));
  if (auto written = tiny_gguf::write(path, options); !written) {
    std::printf("onboarding: no model: %s\n", written.error().c_str());
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  return content;
}

// The catalogue the panel offers: the tiny model as its first and recommended row, then the real rows after the
// first. The row names the file's digest and size, so the download is checked like any other.
settings_view::ModelSource tiny_catalogue(const std::string& content, const std::string& hub) {
  static std::string digest;
  static std::array<models::LocalModel, 4> rows;
  digest = models::sha256_hex(content);
  rows = {models::MODELS[0], models::MODELS[1], models::MODELS[2], models::MODELS[3]};
  models::LocalModel& tiny = rows[0];
  tiny.id = "tiny-smoke";
  tiny.name = "Tiny smoke model";
  tiny.description = "A tiny generated model that always answers \"Hi world.\"";
  tiny.size_label = "a few KB \u00b7 for any memory";
  tiny.file = "tiny-smoke.gguf";
  tiny.sha256 = digest;
  tiny.bytes = content.size();
  settings_view::ModelSource source;
  source.rows = rows;
  source.recommended = &rows[0];
  source.hub = hub;
  return source;
}

// When the smoke asked the application to quit.
std::optional<std::chrono::steady_clock::time_point> quit_at;

// Asks again for the whole text and quits as soon as the answer streams: the call must stop, not hold the exit.
// The answer stays held until then, so the quit always comes while it streams.
void quit_while_streaming(ui::App& app, const MainWindow& opened, QWidget* target) {
  streaming_seen = false;
  press(target, Qt::Key_A, Qt::ControlModifier);
  press(target, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  target->repaint();
  const auto polish = opened.centre_of(ui::ElementId("edit-Polish"));
  if (!polish) return app.quit();
  click(target, *polish);
  poll(
      [&app, &opened] {
        const editing_view::Rewrite* panel = opened.root->read(app).editing().read(app).rewrite.get();
        if (!panel || !panel->suggestion.streaming() || panel->suggestion.shown_text().empty()) return false;
        std::printf("edit: quitting while streaming: %s\n", panel->suggestion.shown_text().c_str());
        quit_at = std::chrono::steady_clock::now();
        app.quit();
        return true;
      },
      [&app] { app.quit(); });
}

// The edit with the model, from the selection to the accepted suggestion.
void edit_with_the_model(ui::App& app, const MainWindow& opened, QWidget* target, const QString& screenshot) {
  // The model the onboarding downloaded. The settings file names it by an id that only this run's catalogue knows,
  // so the record the zoom step read back from the file holds the machine's default instead.
  const models::LocalModel& model = *app.default_global<settings_view::ModelSource>().recommended;
  std::printf("edit: model: %s, installed: %s\n", std::string(model.name).c_str(), model.installed() ? "yes" : "no");
  if (!model.installed()) return app.quit();
  opened.root->update(app,
                      [&](KeldoWriter& view, KeldoWriter::Cx&) { view.person.model = settings::Model::local(model); });
  editing_view::Suggester paced;
  paced.suggest = [](const editing::Request& request, const models::Cancellation& cancellation,
                     const rewrite::OnText& on_text) {
    bool held = false;
    return rewrite::suggest(request, cancellation, [&](std::string_view text) {
      on_text(text);
      std::this_thread::sleep_for(MODEL_PACE);
      if (held || text.size() < HELD_AT) return;
      held = true;
      test_support::wait_until([&] { return streaming_seen.load() || cancellation.cancelled(); });
    });
  };
  app.set_global(std::move(paced));

  // Keys find their way along the frame on screen: the editor must be drawn again before it takes them.
  target->repaint();
  press(target, Qt::Key_A, Qt::ControlModifier);
  type(target, QString::fromUtf8(EDITED));
  target->repaint();
  press(target, Qt::Key_Home);
  for (int i = 0; i < 12; ++i) press(target, Qt::Key_Right, Qt::ShiftModifier);
  press(target, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  const editing_view::EditingView& edit = opened.root->read(app).editing().read(app);
  std::printf("edit: menu open: %s\n", edit.menu ? "yes" : "no");
  if (edit.menu) {
    std::printf("edit: selection %zu..%zu of %s\n", edit.menu->selection.start, edit.menu->selection.end,
                edit.menu->text.c_str());
  }
  std::printf("menu saved: %s\n", target->grab().save(screenshot + "-menu.png") ? "yes" : "no");
  const auto polish = opened.centre_of(ui::ElementId("edit-Polish"));
  if (!polish) {
    std::printf("edit: no Polish button\n");
    return app.quit();
  }
  click(target, *polish);
  std::printf("edit: panel open: %s\n", edit.rewrite ? "yes" : "no");
  auto give_up = [&app, &opened] {
    const auto* panel = opened.root->read(app).editing().read(app).rewrite.get();
    std::printf("edit: timed out: %s\n", panel ? panel->suggestion.shown_text().c_str() : "no panel");
    app.quit();
  };
  poll(
      [&app, &opened, target, screenshot, give_up] {
        const editing_view::Rewrite* panel = opened.root->read(app).editing().read(app).rewrite.get();
        if (!panel || !panel->suggestion.streaming() || panel->suggestion.shown_text().size() < HELD_AT) return false;
        std::printf("edit: streaming: %s\n", panel->suggestion.shown_text().c_str());
        std::printf("streaming saved: %s\n", target->grab().save(screenshot + "-streaming.png") ? "yes" : "no");
        streaming_seen = true;
        poll(
            [&app, &opened, target, screenshot] {
              const editing_view::Rewrite* panel = opened.root->read(app).editing().read(app).rewrite.get();
              if (!panel || panel->suggestion.streaming()) return false;
              std::printf("edit: finished: %s\n", panel->suggestion.shown_text().c_str());
              target->grab().save(screenshot + "-finished.png");
              press(target, Qt::Key_Return);
              copy_all(target);
              std::printf("edit: accepted: %s\n", clipboard_text().c_str());
              press(target, Qt::Key_End);
              std::printf("accepted saved: %s\n", target->grab().save(screenshot + "-accepted.png") ? "yes" : "no");
              quit_while_streaming(app, opened, target);
              return true;
            },
            give_up);
        return true;
      },
      give_up);
}

// Whether the settings panel still runs the loop that redraws it while downloads run.
bool follows_downloads(ui::App& app, const MainWindow& opened) {
  const auto& panel = opened.root->read(app).settings.view;
  return panel && panel->read(app).editing_model.downloads.has_value();
}

// The first run: the onboarding's main button downloads the recommended model, which the hub holds halfway until
// the panel has been seen with its progress; once the model is verified, "Start writing" opens the editor. Then
// `then` runs.
void onboard(ui::App& app, const MainWindow& opened, test_support::ModelHub& hub, const QString& screenshot,
             std::function<void()> then) {
  QWidget* target = opened.canvas;
  const KeldoWriter& view = opened.root->read(app);
  std::printf("onboarding shown: %s\n", view.settings.onboarding && view.settings ? "yes" : "no");
  if (target == nullptr || !view.settings) return app.quit();
  target->repaint();
  const auto start = opened.centre_of(ui::ElementId("setup-start"));
  if (!start) {
    std::printf("onboarding: no main button\n");
    return app.quit();
  }
  click(target, *start);
  const models::LocalModel& model = *app.default_global<settings_view::ModelSource>().recommended;
  auto give_up = [&app, &model] {
    const auto record = models::download_of(model);
    std::printf("onboarding: timed out: %s\n", record && record->error() ? record->error()->c_str() : "no error");
    app.quit();
  };
  auto finish = [&app, &opened, &model, target, screenshot, then] {
    target->repaint();
    target->grab().save(screenshot + "-onboarding-ready.png");
    const auto start = opened.centre_of(ui::ElementId("setup-start"));
    if (start) click(target, *start);
    const KeldoWriter& view = opened.root->read(app);
    std::printf("onboarding finished: %s, stored: %s\n", !view.settings.onboarding && !view.settings ? "yes" : "no",
                settings::load().onboarding_complete ? "yes" : "no");
    then();
  };
  auto halfway = [&app, &opened, &hub, &model, target, screenshot, finish, give_up] {
    const auto record = models::download_of(model);
    // The panel redraws on its own every 300 ms while the model downloads; the picture asks for its frame now.
    opened.root->update(app, [](KeldoWriter&, KeldoWriter::Cx& cx) { cx.notify(); });
    target->repaint();
    std::printf("onboarding progress: %s\n",
                settings_view::download_progress(record ? record->downloaded.load() : 0, model.bytes).c_str());
    std::printf("onboarding saved: %s\n", target->grab().save(screenshot + "-onboarding.png") ? "yes" : "no");
    hub.release();
    // The main button offers to start writing from the frame the panel's download loop asks for at its last turn.
    poll(
        [&app, &opened, &model, finish] {
          if (!model.installed() || models::download_of(model) || follows_downloads(app, opened)) return false;
          finish();
          return true;
        },
        give_up);
  };
  poll(
      [&hub, &model, halfway] {
        const auto record = models::download_of(model);
        if (!record || record->downloaded.load() < hub.content().size() / 2) return false;
        halfway();
        return true;
      },
      give_up);
}

// The writer's round in the editor, from typing a sentence to the edit with the model.
void writer_round(ui::App& app, MainWindow& main_window, const QString& screenshot) {
  const ui::WindowHandle window = main_window.window;
  QWidget* target = main_window.canvas;
  std::printf("typing into: %s\n", target ? target->metaObject()->className() : "nothing");
  if (target) {
    type(target, QString::fromUtf8(SENTENCE) + "x");
    press(target, Qt::Key_Backspace);
    copy_all(target);
    std::printf("clipboard: %s\n", clipboard_text().c_str());
    drag_select_and_copy(target);
    QApplication::clipboard()->setText(" Added.");
    press(target, Qt::Key_End, Qt::ControlModifier);
    press(target, Qt::Key_V, Qt::ControlModifier);
    copy_all(target);
    std::printf("after paste: %s\n", clipboard_text().c_str());
    press(target, Qt::Key_Z, Qt::ControlModifier);
    copy_all(target);
    std::printf("after undo: %s\n", clipboard_text().c_str());
    press(target, Qt::Key_End, Qt::ControlModifier);
  }
  // The check runs a moment after the typing pauses, on its own thread, with a dictionary it may still be loading:
  // the screenshot waits until the misspelling is underlined on screen, however long that takes.
  auto screenshot_and_go_on = [&app, window, screenshot, &main_window] {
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
    QWidget* target = main_window.canvas;
    if (target == nullptr) return app.quit();
    fix_a_finding_and_preview(target, screenshot);
    press(target, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);  // the preview closes
    settings_round(target, app, main_window, screenshot);
    edit_with_the_model(app, main_window, target, screenshot);
  };
  poll(
      [&app, &main_window, screenshot_and_go_on] {
        // The marks come first; only then is a picture of the window worth its time.
        const window::KeldoWriter& view = main_window.root->read(app);
        if (view.marks().held_spelling_marks(view.editor.read(app)).empty() || !shows_a_misspelling()) return false;
        screenshot_and_go_on();
        return true;
      },
      [screenshot_and_go_on] {
        std::printf("spelling: no misspelling shown\n");
        screenshot_and_go_on();
      });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: keldo_writer_smoke <screenshot.png>\n");
    return 2;
  }
  const QString screenshot = QString::fromLocal8Bit(argv[1]);
  const std::string model = tiny_model_file();
  if (model.empty()) return 1;
  test_support::ModelHub hub(model);
  hub.hold_at(model.size() / 2);
  auto platform = std::make_shared<ui::QtPlatform>(argc, argv);
  ui::App app(platform);
  MainWindow main_window;
  spelling::answer_on_main_thread(app.foreground_executor().dispatcher());
  app.run([&](ui::App& app) {
    shell::start_app(app);
    app.set_global(tiny_catalogue(model, hub.address()));
    main_window = open_main_window(app);
    // The onboarding begins once the window has drawn its main button, however long a loaded machine takes to
    // show it.
    poll(
        [&app, &main_window, &hub, screenshot] {
          if (!main_window.centre_of(ui::ElementId("setup-start"))) return false;
          onboard(app, main_window, hub, screenshot,
                  [&app, &main_window, screenshot] { writer_round(app, main_window, screenshot); });
          return true;
        },
        [&app] {
          std::printf("onboarding: no main button\n");
          app.quit();
        });
  });
  spelling::answer_on_main_thread(nullptr);
  main_window = {};
  if (quit_at) {
    const auto ended =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *quit_at);
    std::printf("edit: ended %lld ms after quitting\n", static_cast<long long>(ended.count()));
  }
  return 0;
}
