// The settings reader on any file content: it never fails, and a record the program would keep (its zoom in
// range) is written to a text that reads back as the same record, an infinite text size as not set (JSON has
// no infinities), and that text is written back unchanged.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "src/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fixed machine, so that the default model does not depend on the one the fuzzer runs on.
  const settings::Machine machine{.system_model_usable = false, .memory_gb = 16};
  const auto person = settings::from_text(fuzz::text_of(data, size), machine);
  if (!person) return 0;
  // Loading refuses a record with its zoom out of range, so such a record is never written.
  if (!(person->zoom >= settings::MIN_ZOOM && person->zoom <= settings::MAX_ZOOM)) return 0;
  settings::Person expected = *person;
  if (expected.font_size && !std::isfinite(*expected.font_size)) expected.font_size.reset();
  const auto again = settings::from_text(settings::to_text(*person, machine), machine);
  KELDO_FUZZ_CHECK(again.has_value() && *again == expected);
  const std::string written = settings::to_text(*again, machine);
  const auto third = settings::from_text(written, machine);
  KELDO_FUZZ_CHECK(third.has_value() && settings::to_text(*third, machine) == written);
  return 0;
}
