#pragma once
// A tiny GGUF language model of the llama architecture, so that tests can run real llama.cpp without
// downloading anything. Its vocabulary is the 256 byte tokens plus a few specials (the ChatML markers and the
// turn and channel markers of the Gemma turn format), so any text tokenizes.
//
// By default its weights are seeded pseudo-random numbers, so a given seed always makes the same file. A model
// with a `Successors` table is constructed instead: each token's embedding is a one-hot vector and the output
// layer maps it to the logits of its successor, while the layers only add tiny noise. Such a model picks its
// next token from the current one alone, deterministically, yet costs as much to run as a random one.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tiny_gguf {

// Token ids of the specials; byte b is token BYTE_BASE + b.
inline constexpr int32_t UNK = 0;
inline constexpr int32_t BOS = 1;
inline constexpr int32_t EOS = 2;
inline constexpr int32_t IM_START = 3;
inline constexpr int32_t IM_END = 4;
inline constexpr int32_t TURN_OPEN = 5;      // "<|turn>"
inline constexpr int32_t TURN_CLOSE = 6;     // "<turn|>"
inline constexpr int32_t CHANNEL_OPEN = 7;   // "<|channel>"
inline constexpr int32_t CHANNEL_CLOSE = 8;  // "<channel|>"
inline constexpr int32_t BYTE_BASE = 9;
inline constexpr int32_t VOCAB_SIZE = BYTE_BASE + 256;

constexpr int32_t byte_token(unsigned char b) { return BYTE_BASE + b; }

// The next token after each token: `after` lists exceptions, every other token is followed by `otherwise`.
struct Successors {
  int32_t otherwise = EOS;
  std::vector<std::pair<int32_t, int32_t>> after{};

  // A model that writes `tokens` one after another and then ends. The tokens must be distinct, since the
  // successor depends on the current token only; the first follows every token not in the chain.
  static Successors chain(const std::vector<int32_t>& tokens, int32_t end = IM_END);
  // The byte tokens of a text, for `chain`.
  static std::vector<int32_t> bytes(std::string_view text);
};

struct Options {
  uint32_t seed = 1;
  uint32_t layers = 2;
  uint32_t embedding = 32;  // raised to at least the vocabulary size for a constructed model
  uint32_t heads = 4;
  uint32_t kv_heads = 2;
  uint32_t feed_forward = 64;
  uint32_t context = 512;
  std::optional<Successors> successors{};
  bool chat_template = true;  // false leaves the model without a chat template
};

// Writes the model to `path`; the error names what failed.
std::expected<void, std::string> write(const std::string& path, const Options& options = {});

}  // namespace tiny_gguf
