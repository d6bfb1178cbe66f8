/*
 * Skips UTF-8 continuation bytes (10xxxxxx), so "é", two bytes long, adds one bullet.
 */
#include "base/input/mask/masked_text.h"

#include <cstddef>

namespace base::input::element {

std::string bullets_for(std::string_view text) {
  std::string bullets;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) bullets += "•";
  }
  return bullets;
}

}  // namespace base::input::element
