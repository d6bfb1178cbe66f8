// The changelog dialect on any text, as the release check fetches it: parsing never fails, and every image it
// keeps has an https address.

#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "src/update/changelog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  for (const update::notes::Note& note : update::notes::parse(text)) {
    KELDO_FUZZ_CHECK(note.version.size() + note.date.size() <= text.size());
    for (const update::notes::Item& item : note.items) {
      for (const update::notes::Media& media : item.media) {
        KELDO_FUZZ_CHECK(media.source.starts_with("https://") && media.width == 0 && media.height == 0);
      }
    }
  }
  return 0;
}
