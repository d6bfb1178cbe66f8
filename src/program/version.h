#pragma once
// The program's name and version, compiled in: what "--version" prints and what the updater compares releases
// against.

#include <string_view>

namespace program {

inline constexpr std::string_view EXECUTABLE_NAME = "keldo-writer";
// The version the updater compares release versions against.
inline constexpr std::string_view VERSION = "0.1.5";

}  // namespace program
