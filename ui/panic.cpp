/*
 * Prints the text by its length, since a string_view may lack a terminator, then aborts.
 */
#include "ui/panic.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

void panic(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace ui
