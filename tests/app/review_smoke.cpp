// Starts Keldo Writer's own start-up and main window in a real Qt window with a scripted writing check, types a
// sentence once the window has drawn, waits until the review's issue is shown and saves a screenshot of the shaded
// issue to argv[1]; then moves the caret into the issue and, once the issue's card is drawn, saves the window to
// argv[1]-card.png. The settings file in KELDO_WRITER_HOME is written first, so that no first-run setup holds the
// checks back.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "src/feedback_view/review_task.h"
#include "src/models/cancellation.h"
#include "src/review/review.h"
#include "src/shell/startup.h"
#include "src/spelling/spelling.h"
#include "tests/app/smoke_window.h"
#include "tests/support/qt_poll.h"
#include "ui/qt/qt_platform.h"

// Leaks inside the system's font and D-Bus libraries, which Qt's desktop integration loads, are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so"; }

namespace {

constexpr const char* SENTENCE = "Its a long way to the harbour, and we walked it anyway.";

void key(QWidget* target, int code, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

// Reports "Its" as a grammar issue wherever it stands.
feedback_view::CheckResult scripted_check(const review::Snapshot& snapshot, const models::Cancellation&) {
  std::vector<review::Issue> issues;
  if (const std::size_t at = snapshot.text.find("Its "); at != std::string::npos) {
    issues.push_back({"\u201cIts\u201d is possessive; here the sentence needs \u201cIt\u2019s\u201d (it is).",
                      {at, at + 3},
                      {1},
                      review::Category::Grammar});
  }
  std::printf("checked: %zu issue(s)\n", issues.size());
  return issues;
}

QWidget* save(const QString& path) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible()) {
      std::printf("saved %s: %s\n", path.toUtf8().constData(), top->grab().save(path) ? "yes" : "no");
      return top;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const char* home = std::getenv("KELDO_WRITER_HOME");
  if (argc < 2 || home == nullptr) {
    std::fprintf(stderr, "usage: KELDO_WRITER_HOME=<folder> review_smoke <screenshot.png>\n");
    return 2;
  }
  std::ofstream(std::string(home) + "/settings.json") << R"({"onboarding_complete": true})";
  const QString screenshot = QString::fromLocal8Bit(argv[1]);
  auto platform = std::make_shared<ui::QtPlatform>(argc, argv);
  ui::App app(platform);
  spelling::answer_on_main_thread(app.foreground_executor().dispatcher());
  smoke::MainWindow main_window;
  app.run([&](ui::App& app) {
    app.set_global(feedback_view::Checker{scripted_check});
    shell::start_app(app);
    main_window = smoke::open_main_window(app);
    auto give_up = [&app](const char* waiting_for) {
      std::printf("timed out waiting for %s\n", waiting_for);
      app.quit();
    };
    // Keys find their way along the frame on screen: the typing waits for the window's first frame.
    test_support::poll(
        [&app, &main_window, screenshot, give_up] {
          if (main_window.frames->element_bounds().empty()) return false;
          QWidget* target = main_window.canvas;
          for (QChar c : QString::fromUtf8(SENTENCE)) key(target, c.toUpper().unicode(), QString(c));
          // The check runs after the review's pause, on its own thread; its issue is shaded once it is shown.
          test_support::poll(
              [&app, &main_window, screenshot, target, give_up] {
                if (main_window.root->read(app).review->issues.empty()) return false;
                save(screenshot);
                key(target, Qt::Key_Home);
                key(target, Qt::Key_Right);
                test_support::poll(
                    [&app, &main_window, screenshot] {
                      if (!main_window.root->read(app).card_drawn()) return false;
                      save(screenshot + "-card.png");
                      app.quit();
                      return true;
                    },
                    [give_up] { give_up("the card"); });
                return true;
              },
              [give_up] { give_up("the issue"); });
          return true;
        },
        [give_up] { give_up("the first frame"); });
  });
  main_window = {};
  spelling::answer_on_main_thread(nullptr);
  return 0;
}
