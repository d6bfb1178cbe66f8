#include "src/shell/startup.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/init.h"
#include "bridge/data_folder.h"
#include "src/models/local_llm.h"
#include "src/models/local_models_download.h"
#include "src/settings_view/assets.h"
#include "src/settings_view/font_letters.h"
#include "src/shell/app_actions.h"
#include "src/shell/updater_source.h"
#include "src/spelling/spelling.h"
#include "src/update/checker.h"
#include "src/update/swap.h"
#include "src/window/keldo_writer.h"
#include "ui/qt/font_letters.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/qt_root_window.h"
#include "ui/window.h"

namespace shell {

namespace {

using window::KeldoWriter;

// The hooks live as long as the application.
struct AppHooks {
  ui::Subscription quit;
  ui::Subscription window_closed;
};

// Blocks at least this large are mapped for themselves and go back to the system when freed. glibc otherwise raises
// the limit to the size of each large block freed, so that the whole-text copies an edit makes (hundreds of
// kilobytes in a long document) come from the heap from then on and leave it fragmented: tens of megabytes more
// after a minute of typing in a 5,000-line document.
constexpr int MMAP_THRESHOLD = 128 * 1024;
// Free memory at the top of the heap beyond this is given back to the system.
constexpr int TRIM_THRESHOLD = 1024 * 1024;

void print_version() {
  std::printf("%.*s %.*s\n", static_cast<int>(program::EXECUTABLE_NAME.size()), program::EXECUTABLE_NAME.data(),
              static_cast<int>(program::VERSION.size()), program::VERSION.data());
}

}  // namespace

bool asks_for_version(std::span<const char* const> args) {
  return args.size() >= 2 && args[1] != nullptr && std::string_view(args[1]) == "--version";
}

ui::WindowOptions window_options() {
  ui::WindowOptions options;
  options.title = std::string(WINDOW_TITLE);
  options.size = ui::Size{980, 760};
  options.focus = true;
  options.show = true;
  return options;
}

void start_app(ui::App& app) {
  app.set_asset_source(std::make_shared<settings_view::Assets>());
  app.set_global(updater_source());
  // Asked for every name the open font list draws, on every frame: each answer is kept.
  app.set_global(settings_view::FontLetters{[known = std::make_shared<std::map<std::string, bool, std::less<>>>()](
                                                std::string_view family, std::string_view text) {
    const std::string key = std::string(family) + '\n' + std::string(text);
    const auto found = known->find(key);
    if (found != known->end()) return found->second;
    return known->emplace(key, ui::family_draws_letters(family, text)).first->second;
  }});
  base::init(app);
  app.bind_keys(shell::key_table());
  app.set_menus({shell::app_menu()});
  app.on_action<window::Quit>([](const window::Quit&, ui::App& app) { app.quit(); });
  AppHooks hooks;
  // Whatever ends the application: a generation, a model download and an update check still running stop first
  // (a download keeps its partial file for later), then a ready update is put in place.
  hooks.quit = app.on_app_quit([](ui::App&) {
    models::shutdown();
    models::stop_downloads();
    update::stop();
    update::apply();
  });
  hooks.window_closed = app.on_window_closed([](ui::App& app) {
    if (app.window_ids().empty()) app.quit();
  });
  app.set_global(std::make_shared<AppHooks>(std::move(hooks)));
}

ui::WindowHandle open_main_window(ui::App& app) {
  auto& platform = dynamic_cast<ui::QtPlatform&>(app.platform());
  const ui::WindowHandle window =
      ui::open_qt_root_window<KeldoWriter>(app, window_options(), [&](ui::Window& window, ui::App& app) {
        return KeldoWriter::create(window, app, platform.text_system()->all_font_names());
      });
  if (app.window(window.id()) == nullptr) {
    std::fprintf(stderr, "failed to open the Keldo Writer window\n");
    std::abort();
  }
  return window;
}

int run(int argc, char** argv) {
  if (asks_for_version({const_cast<const char* const*>(argv), static_cast<std::size_t>(argc)})) {
    print_version();
    return 0;
  }
  ::mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
  ::mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
  // The data of an earlier build moves to this computer's data folder before anything reads it.
  if (auto moved = keldo_bridge::move_old_data_folder(); !moved) {
    std::fprintf(stderr, "keldo-writer: %s\n", moved.error().c_str());
  }
  // A staged update is swapped in before anything else; when its copy is being started, this one ends here.
  if (update::apply_on_startup()) return 0;
  update::after_update();
  update::start();
  auto platform = std::make_shared<ui::QtPlatform>(argc, argv);
  ui::App app(platform);
  spelling::answer_on_main_thread(app.foreground_executor().dispatcher());
  app.run([&](ui::App& app) {
    start_app(app);
    open_main_window(app);
    app.activate();
  });
  spelling::answer_on_main_thread(nullptr);
  return 0;
}

}  // namespace shell
