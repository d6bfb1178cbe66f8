#pragma once
// The memory of one syntax tree: its nodes, texts and attributes are carved in order out of a few large blocks
// and released together with them, never one by one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "lib/markdown/node.h"

namespace markdown {

class Arena {
 public:
  struct Block {
    std::unique_ptr<char[]> memory;
    std::size_t size = 0;
  };

  // `expected_bytes` sizes the first block; later blocks double. Blocks that trees freed earlier on the thread are
  // taken first, and a freed arena leaves its blocks to the next.
  explicit Arena(std::size_t expected_bytes);
  ~Arena();
  // Lets go of the blocks the trees freed on this thread left to the next.
  static void free_spare_blocks();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Room for `count` nodes, none made yet: the caller makes each in place before the tree is read.
  Node* node_slots(std::size_t count) { return static_cast<Node*>(allocate(count * sizeof(Node), alignof(Node))); }
  // Attributes at their defaults.
  Attributes& attributes() { return *new (allocate(sizeof(Attributes), alignof(Attributes))) Attributes(); }
  std::string_view copy(std::string_view text) {
    if (text.empty()) return {};
    auto* out = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(out, text.data(), text.size());
    return {out, text.size()};
  }
  std::span<const Align> copy(std::span<const Align> align) {
    if (align.empty()) return {};
    auto* out = static_cast<Align*>(allocate(align.size() * sizeof(Align), alignof(Align)));
    std::copy(align.begin(), align.end(), out);
    return {out, align.size()};
  }

 private:
  void* allocate(std::size_t size, std::size_t alignment) {
    std::size_t padding = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
    if (size + padding > static_cast<std::size_t>(limit_ - next_)) return allocate_in_new_block(size, alignment);
    char* out = next_ + padding;
    next_ = out + size;
    return out;
  }
  void* allocate_in_new_block(std::size_t size, std::size_t alignment);

  std::vector<Block> blocks_;
  std::size_t next_block_size_;
  char* next_ = nullptr;
  char* limit_ = nullptr;
};

}  // namespace markdown
