#pragma once
// The application's side of the system on-device model: availability and generation through the bridge's C
// interface.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/keldo_bridge.h"
#include "src/models/cancellation.h"

namespace apple {

// The bridge's generation entry points; tests put a scripted bridge in place of the system's.
struct Bridge {
  char* (*unavailable)();
  char* (*stream)(uint64_t, const char*, const char*, void*, keldo_apple_text_callback, bool, bool*);
  void (*cancel)(uint64_t);
};
const Bridge& system_bridge();

// None when the system model can be used; otherwise the reason sentence.
std::optional<std::string> unavailable(const Bridge& bridge = system_bridge());

// The structured writing review: the JSON text of the answer, or an error sentence.
std::expected<std::string, std::string> review(std::string_view instructions, std::string_view prompt,
                                               const rewrite::Cancellation& cancellation,
                                               const Bridge& bridge = system_bridge());

namespace imp {

using OnText = std::function<void(const std::string&)>;

// Copies a string the bridge handed out (invalid UTF-8 replaced by U+FFFD) and frees it. Never given NULL.
std::string take(char* text);

// Runs one generation, blocking; `on_text` receives each text so far, on the bridge's thread.
std::expected<std::string, std::string> stream(std::string_view instructions, std::string_view prompt,
                                               const rewrite::Cancellation& cancellation, const OnText& on_text,
                                               bool structured, const Bridge& bridge = system_bridge());

// The callback handed to the bridge; `context` is the call's snapshot context. False once cancelled.
bool snapshot(const char* text, void* context) noexcept;

}  // namespace imp
}  // namespace apple
