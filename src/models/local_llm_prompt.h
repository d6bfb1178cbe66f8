#pragma once
// How a catalogue model is prompted and how a Gemma answer is cleaned before anybody sees it.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "src/models/local_models.h"

struct llama_model;

namespace models {

// One stretch of a prompt. The template's own text may hold turn markers that must become control tokens; the
// writer's system and user texts are tokenized as plain text, so markers typed into them stay text.
struct PromptPiece {
  std::string text;
  bool special = false;
  bool operator==(const PromptPiece&) const = default;
};

struct Prompt {
  std::vector<PromptPiece> pieces;
  std::string text() const;
};

inline constexpr std::string_view NO_THOUGHT_SUFFIX = "<|channel>thought\n<channel|>";

// Builds the prompt by the row's style: the Gemma turn template, or the model's own chat template (which needs
// `model`; the other styles ignore it).
std::expected<Prompt, std::string> prompt(const llama_model* model, const LocalModel& entry, std::string_view system,
                                          std::string_view user);

// The answer inside the raw text of a Gemma row: thought-channel blocks dropped, a marker that is still arriving
// held back while `finished` is false, a stray control marker refused.
std::expected<std::string, std::string> gemma_answer(std::string_view text, bool finished);

// The error text for a NUL character inside a text that must cross a C interface.
std::string nul_byte_error(size_t position);

}  // namespace models
