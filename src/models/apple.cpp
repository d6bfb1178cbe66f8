/*
 * Wraps the bridge's blocking C calls in C++ results. A generation goes from `system_model_stream`
 * into the bridge, which calls `imp::snapshot` with the text so far; that callback polls the
 * cancellation and passes the text to the receiver. Strings the bridge returns go through
 * `take_bridge_text`, so no caller here frees them itself. The review is the same stream, with
 * structured output and a receiver that ignores the partial texts.
 */
#include "src/models/apple.h"

#include <cstdlib>
#include <cstring>

#include "bridge/keldo_bridge.h"
#include "lib/unicode/utf8.h"
#include "src/models/local_llm_prompt.h"

namespace models {
namespace {

// What the bridge's callback needs of the call; valid while the call blocks.
struct SnapshotContext {
  const models::Cancellation& cancellation;
  const OnText& on_text;
};

}  // namespace

std::optional<std::string> system_model_unavailable() {
  char* reason = keldo_apple_unavailable();
  if (reason == nullptr) return std::nullopt;
  return take_bridge_text(reason);
}

std::expected<std::string, std::string> system_model_review(std::string_view instructions, std::string_view prompt,
                                                            const models::Cancellation& cancellation) {
  return system_model_stream(
      instructions, prompt, cancellation, [](const std::string&) {}, true);
}

std::string take_bridge_text(char* text) {
  std::string owned = unicode::valid_utf8(text);
  std::free(text);
  return owned;
}

std::expected<std::string, std::string> system_model_stream(std::string_view instructions, std::string_view prompt,
                                                            const models::Cancellation& cancellation,
                                                            const OnText& on_text, bool structured) {
  // The bridge takes C strings, which end at the first NUL, so a text holding one would arrive cut
  // short; it is refused instead.
  for (std::string_view text : {instructions, prompt}) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
      return std::unexpected(nul_byte_error(nul));
    }
  }
  // A string_view need not end in a NUL, so `c_str()` is taken from copies that live until the
  // blocking call returns.
  const std::string instructions_copy(instructions), prompt_copy(prompt);
  SnapshotContext context{cancellation, on_text};
  bool failed = false;
  char* result = keldo_apple_stream(cancellation.id(), instructions_copy.c_str(), prompt_copy.c_str(), &context,
                                    imp::snapshot, structured, &failed);
  std::string text = take_bridge_text(result);
  // One returned string carries either the answer or the error sentence, and `failed` tells which.
  if (failed) return std::unexpected(std::move(text));
  return text;
}

namespace imp {

bool snapshot(const char* text, void* context) noexcept {
  const auto& call = *static_cast<const SnapshotContext*>(context);
  if (call.cancellation.cancelled()) return false;
  try {
    call.on_text(unicode::valid_utf8(text));
    return true;
  } catch (...) {
    // Nothing may unwind into the bridge; a failing receiver ends the generation instead.
    return false;
  }
}

}  // namespace imp
}  // namespace models
