#pragma once
// InstalledFonts: the text system's font families as the root view chooses the document font from them: the
// family a record names, while it is installed, else the first installed of the preferred families.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/shared_string.h"

namespace window {

struct InstalledFonts {
  // `families` are the text system's names; the preferred default is looked up once, here.
  explicit InstalledFonts(std::vector<std::string> families);

  // `family` while it is installed (names compare exactly).
  std::optional<base::SharedString> find(std::string_view family) const;

  std::vector<std::string> families;
  // The first installed of Charter, Iowan Old Style and Georgia; none when none is.
  std::optional<base::SharedString> preferred;
};

}  // namespace window
