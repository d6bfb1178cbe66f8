#pragma once
// The process entry of Keldo Writer: the command-line switch, the start of the application and its one window.

#include <span>
#include <string_view>
#include <vector>

#include "src/program/version.h"
#include "ui/app.h"
#include "ui/platform.h"
#include "ui/window.h"

namespace shell {

inline constexpr std::string_view WINDOW_TITLE = "Keldo Writer";

// True when the first argument after the program path is exactly "--version"; every other argument is ignored.
bool asks_for_version(std::span<const char* const> args);

// The main window: 980 × 760, titled "Keldo Writer", focused and shown.
ui::WindowOptions window_options();

// Sets the application up once it has launched: the embedded icons, the component library, the key table, the
// menu, the quit handler and hooks. The window is opened by the platform's own code (open_main_window).
void start_app(ui::App& app);

// Opens the main window on the Qt platform with the root view; aborts when it cannot be opened.
ui::WindowHandle open_main_window(ui::App& app);

// Runs the program for the given process arguments and returns the exit status.
int run(int argc, char** argv);

}  // namespace shell
