#include "lib/markdown/node.h"

#include <algorithm>

#include "lib/markdown/arena.h"

namespace markdown {

const Attributes& Node::attributes() const {
  static const Attributes none;
  return extra ? *extra : none;
}

void ArenaDeleter::operator()(Arena* arena) const noexcept { delete arena; }

Arena::Arena(std::size_t expected_bytes) : next_block_size_(std::max<std::size_t>(expected_bytes, 4096)) {}

void* Arena::allocate_in_new_block(std::size_t size, std::size_t alignment) {
  const std::size_t block_size = std::max(next_block_size_, size + alignment);
  next_block_size_ = 2 * block_size;
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_size));
  next_ = blocks_.back().get();
  limit_ = next_ + block_size;
  return allocate(size, alignment);
}

}  // namespace markdown
