#include "src/models/apple.h"

#include <cstdlib>
#include <cstring>

#include "bridge/keldo_bridge.h"
#include "lib/unicode/utf8.h"
#include "src/models/local_llm_prompt.h"

namespace apple {
namespace {

// What the bridge's callback needs of the call; valid while the call blocks.
struct SnapshotContext {
  const rewrite::Cancellation& cancellation;
  const imp::OnText& on_text;
};

}  // namespace

std::optional<std::string> unavailable() {
  char* reason = keldo_apple_unavailable();
  if (reason == nullptr) return std::nullopt;
  return imp::take(reason);
}

std::expected<std::string, std::string> review(std::string_view instructions, std::string_view prompt,
                                               const rewrite::Cancellation& cancellation) {
  return imp::stream(
      instructions, prompt, cancellation, [](const std::string&) {}, true);
}

namespace imp {

std::string take(char* text) {
  std::string owned = unicode::valid_utf8(text);
  std::free(text);
  return owned;
}

std::expected<std::string, std::string> stream(std::string_view instructions, std::string_view prompt,
                                               const rewrite::Cancellation& cancellation, const OnText& on_text,
                                               bool structured) {
  for (std::string_view text : {instructions, prompt}) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
      return std::unexpected(local_llm::nul_byte_error(nul));
    }
  }
  const std::string instructions_copy(instructions), prompt_copy(prompt);
  SnapshotContext context{cancellation, on_text};
  bool failed = false;
  char* result = keldo_apple_stream(cancellation.id(), instructions_copy.c_str(), prompt_copy.c_str(), &context,
                                    snapshot, structured, &failed);
  std::string text = take(result);
  if (failed) return std::unexpected(std::move(text));
  return text;
}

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
}  // namespace apple
