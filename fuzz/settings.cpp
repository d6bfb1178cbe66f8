// The settings reader on any file content: it never fails, and a record it reads is written back to a text that
// reads as the same record and is itself written back unchanged.

#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "src/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fixed machine, so that the default model does not depend on the one the fuzzer runs on.
  const settings::Machine machine{.system_model_usable = false, .memory_gb = 16};
  const auto person = settings::from_text(fuzz::text_of(data, size), machine);
  if (!person) return 0;
  const std::string written = settings::to_text(*person, machine);
  const auto again = settings::from_text(written, machine);
  KELDO_FUZZ_CHECK(again.has_value() && *again == *person);
  KELDO_FUZZ_CHECK(settings::to_text(*again, machine) == written);
  return 0;
}
