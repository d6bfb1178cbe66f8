#pragma once
// A tiny GGUF language model of the llama architecture, so that tests can run real llama.cpp without
// downloading anything. Its vocabulary is the 256 byte tokens plus a few specials, so any text tokenizes;
// its weights are seeded pseudo-random numbers, so a given seed always makes the same file.

#include <cstdint>
#include <expected>
#include <string>

namespace tiny_gguf {

struct Options {
    uint32_t seed = 1;
    uint32_t layers = 2;
    uint32_t embedding = 32;
    uint32_t heads = 4;
    uint32_t kv_heads = 2;
    uint32_t feed_forward = 64;
    uint32_t context = 512;
};

// Token ids of the specials; byte b is token BYTE_BASE + b.
inline constexpr int32_t UNK = 0;
inline constexpr int32_t BOS = 1;
inline constexpr int32_t EOS = 2;
inline constexpr int32_t IM_START = 3;
inline constexpr int32_t IM_END = 4;
inline constexpr int32_t BYTE_BASE = 5;
inline constexpr int32_t VOCAB_SIZE = BYTE_BASE + 256;

// Writes the model to `path`; the error names what failed.
std::expected<void, std::string> write(const std::string& path, const Options& options = {});

}  // namespace tiny_gguf
