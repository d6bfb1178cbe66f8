#pragma once
// The process entry of Keldo Writer: the command-line switch and the start of the application.

#include <span>
#include <string_view>

namespace startup {

inline constexpr std::string_view EXECUTABLE_NAME = "keldo-writer";
// The version the updater compares release versions against.
inline constexpr std::string_view VERSION = "0.1.5";

// True when the first argument after the program path is exactly "--version"; every other argument is ignored.
bool asks_for_version(std::span<const char* const> args);

// Runs the program for the given process arguments and returns the exit status.
int run(std::span<const char* const> args);

}  // namespace startup
