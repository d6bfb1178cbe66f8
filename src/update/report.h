#pragma once
// The updater's diagnostics: one line on standard error that begins with the executable's name, such as
// "keldo-writer: update check: <cause>".

#include <string_view>

namespace update {

// Prints "keldo-writer: <text>" and a line feed to standard error.
void report(std::string_view text);

}  // namespace update
