#pragma once
// The application's side of the system on-device model: availability and generation through the bridge's C
// interface (bridge/keldo_bridge.h).

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/models/cancellation.h"

namespace models {

// The system model's name wherever the writer sees it; no vendor's name, since the desktop's is not known.
inline constexpr std::string_view SYSTEM_MODEL_NAME = "On-device system model";

// None when the system model can be used; otherwise the reason sentence.
std::optional<std::string> system_model_unavailable();

// The structured writing review: the JSON text of the answer, or an error sentence.
std::expected<std::string, std::string> system_model_review(std::string_view instructions, std::string_view prompt,
                                                            const models::Cancellation& cancellation);

using OnText = std::function<void(const std::string&)>;

// Runs one generation, blocking; `on_text` receives each text so far, on the bridge's thread. To stop it, set the
// cancellation's flag and then call keldo_apple_cancel with its identifier: the flag ends the generation at its
// next callback even before the bridge has registered it, the call interrupts the model while it computes.
std::expected<std::string, std::string> system_model_stream(std::string_view instructions, std::string_view prompt,
                                                            const models::Cancellation& cancellation,
                                                            const OnText& on_text, bool structured);

// Copies a string the bridge handed out (invalid UTF-8 replaced by U+FFFD) and frees it. Never given NULL.
std::string take_bridge_text(char* text);

namespace imp {

// The callback handed to the bridge; `context` is the call's snapshot context. False once cancelled.
bool snapshot(const char* text, void* context) noexcept;

}  // namespace imp
}  // namespace models
