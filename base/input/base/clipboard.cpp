/*
 * Logs a failed clipboard read as a warning carrying the caller's error text.
 */
#include "base/input/base/clipboard.h"

#include <spdlog/spdlog.h>

namespace base::input::state::detail {

void warn_clipboard_read_failed(std::string_view error) {
  spdlog::warn("failed to read the clipboard for paste: {}", error);
}

}  // namespace base::input::state::detail
