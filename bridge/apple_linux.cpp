// The system-model half of the bridge on Linux, where no on-device system model exists: it is never available,
// and a generation fails at once with the same sentence, without calling back.
#include "bridge/keldo_bridge.h"

#include <cstring>

namespace {
constexpr const char* UNAVAILABLE = "The system's on-device model is not available on Linux.";
}

extern "C" {

char* keldo_apple_unavailable(void) { return strdup(UNAVAILABLE); }

char* keldo_apple_stream(uint64_t, const char*, const char*, void*, keldo_apple_text_callback, bool, bool* failed) {
  if (failed != nullptr) *failed = true;
  return strdup(UNAVAILABLE);
}

void keldo_apple_cancel(uint64_t) {}
}
