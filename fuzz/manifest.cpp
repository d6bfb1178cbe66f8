// The release manifest and the staged release's manifest on any text: reading never fails, and the version
// either names is written into a staged manifest that names it again.

#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "src/update/manifest.h"

namespace {

void check_staged_round_trip(const std::string& version) {
  const std::optional<std::string> named = update::staged_manifest_version(update::staged_manifest(version));
  KELDO_FUZZ_CHECK(named == version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  if (const auto release = update::read_manifest(text)) {
    check_staged_round_trip(release->version);
  } else {
    KELDO_FUZZ_CHECK(release.error().starts_with(update::MANIFEST));
  }
  if (const auto version = update::staged_manifest_version(text)) check_staged_round_trip(*version);
  return 0;
}
